// The fight world's settings page on the headless game: the switches over
// the player's settings (shared with the merge world), their knobs, clicks
// and music, the two links, and close.
#include "fight/setting_page.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/game_fixture.h"
#include "content/game_data_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/preferences.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "fight/show_info_page.h"
#include "fight/start_scene.h"
#include "framework/always_ad_here.h"
#include "framework/message_center.h"
#include "framework/toast.h"
#include "framework/ui_manager.h"
#include "merge/set_panel.h"

namespace {

namespace fs = std::filesystem;

// The order must match the values of SettingKind: one test writes through SettingKind(k) and reads
// the result back through kKeys[k].
constexpr const char* kKeys[] = {"SETTING_SOUND", "SETTING_EFFECT", "SETTING_VIBRATE"};

// Hears "EffectSettingChange".
struct EffectListener {
  std::vector<int> heard;
  void OnChange(int v) { heard.push_back(v); }
};

// Each test starts in the fight world's start scene with the main page open and works the page
// mostly through real taps, so what lies on top matters. Checks then read the page's objects, the
// stored preferences and the journal of the audio device.
class SettingPageTest : public GameTest {
 protected:
  void SetUp() override {
    GameDataManager::Instance().userData.stage = 3;  // past the guide, so the page's buttons show
    engine_.Scenes().LoadSceneNow(kStartSceneName);
    // The main page may come up some frames after the scene is loaded, so frames run until it is
    // there, 225 at most. Two more let the page settle before the first tap.
    for (int i = 0; i < 45 * 5 && !UIManager::Instance().FindActivePage("ShowInfoPage"); ++i) engine_.Frame();
    engine_.RunFrames(2);
  }

  // Needs the main page uncovered, since a tap on the button does not get through an open settings
  // page. The page is looked up afresh, so the reference is good for this opening only.
  SettingPage& Open() {
    Tap("settingBtn@");
    SettingPage* page = UIManager::Instance().FindActiveOf<SettingPage>();
    EXPECT_NE(page, nullptr);
    return *page;
  }
  static engine::GameObject* Knob(const engine::Toggle* toggle) {
    return toggle->gameObject()->FindChild("Checkmark");
  }
  static float KnobX(const engine::Toggle* toggle) {
    return Knob(toggle)->rectTransform()->anchoredPosition().x;
  }
  static bool BackgroundShown(const engine::Toggle* toggle) {
    return toggle->gameObject()->FindChild("Background")->activeSelf();
  }
  // -1 stands for a key that was never saved, which keeps it apart from a saved 0, off.
  int Pref(const char* key) { return engine_.Prefs().GetInt(key, -1); }
  // Counts the clicks played since the journal began, so tests compare two readings. The cast
  // throws if the game runs on another audio device.
  size_t Clicks() {
    size_t n = 0;
    for (const auto& e : dynamic_cast<engine::RecordingDevice&>(engine_.Audio()).Journal())
      n += e.kind == engine::RecordingDevice::Event::Kind::Play && e.clip.find("click") != std::string::npos;
    return n;
  }
  // The switch flipped by a tap, and its slide run out.
  void Flip(engine::Toggle* toggle) {
    Tap(toggle->gameObject());
    // The knob moves over time, and the tenth of a second on top makes sure it has come to rest
    // before its place is compared.
    engine_.RunSeconds(SettingPage::kKnobSlideSeconds + 0.1);
  }
  // What the page shows for one switch: on means knob right, fill and on icon.
  static void ExpectShows(const engine::Toggle* toggle, const engine::GameObject* onIcon,
                          const engine::GameObject* offIcon, bool on) {
    EXPECT_EQ(toggle->isOn(), on);
    EXPECT_FLOAT_EQ(KnobX(toggle), on ? -10.2f : -129.4f);
    EXPECT_EQ(BackgroundShown(toggle), on);
    EXPECT_EQ(onIcon->activeSelf(), on);
    EXPECT_EQ(offIcon->activeSelf(), !on);
  }
};

TEST_F(SettingPageTest, DefaultSettingsOpenWithEverySwitchOnOncePerDoubleTap) {
  SettingPage& page = Open();
  Tap("settingBtn@");  // under the page's backdrop: the tap reaches nothing
  UIManager::Instance().PushPageOnce<SettingPage>();
  EXPECT_EQ(UIManager::Instance().ActivePages().size(), 2u) << "the main page and one settings page";
  ExpectShows(page.musicToggle, page.musicon, page.musicoff, true);
  ExpectShows(page.effectToggle, page.soundon, page.soundoff, true);
  ExpectShows(page.vibrateToggle, page.shakeon, page.shakeoff, true);
}

TEST_F(SettingPageTest, VibrationOffAndOnAgainKeepsItOnWithTwoClicks) {
  SettingPage& page = Open();
  const size_t before = Clicks();
  Flip(page.vibrateToggle);
  EXPECT_EQ(Pref("SETTING_VIBRATE"), 0);
  ExpectShows(page.vibrateToggle, page.shakeon, page.shakeoff, false);
  Flip(page.vibrateToggle);
  EXPECT_EQ(Pref("SETTING_VIBRATE"), 1);
  ExpectShows(page.vibrateToggle, page.shakeon, page.shakeoff, true);
  EXPECT_EQ(Clicks() - before, 2u);
}

// The click is played before the effect setting is saved.
TEST_F(SettingPageTest, EffectsOffClickOnceAndOnAgainSilentlyAndSayTheirValue) {
  // Registered before the page opens, so a message sent merely by opening would show up as an
  // extra value in the list.
  EffectListener listener;
  MessageCenter::Instance().AddListener("EffectSettingChange",
                                        engine::Delegate<int>(&listener, &EffectListener::OnChange), 0);
  SettingPage& page = Open();
  size_t clicks = Clicks();
  // Effects still count as on when the click is asked for, so it sounds. On the way back the
  // stored value is still 0 at that moment, and the click stays silent.
  Flip(page.effectToggle);
  EXPECT_EQ(Clicks() - clicks, 1u) << "switched off";
  EXPECT_EQ(Pref("SETTING_EFFECT"), 0);
  ExpectShows(page.effectToggle, page.soundon, page.soundoff, false);
  clicks = Clicks();
  Flip(page.effectToggle);
  EXPECT_EQ(Clicks() - clicks, 0u) << "switched on";
  EXPECT_EQ(Pref("SETTING_EFFECT"), 1);
  EXPECT_EQ(listener.heard, (std::vector<int>{0, 1}));
  // The delegate points at a local object and must be gone from the message center before the test
  // returns.
  MessageCenter::Instance().RemoveListener("EffectSettingChange",
                                           engine::Delegate<int>(&listener, &EffectListener::OnChange));
}

TEST_F(SettingPageTest, MusicOffPausesTheFightMusicAndOnAgainLeavesItPaused) {
  engine::AudioSource* music = AlwaysAdHere::GetInstance()->musicSource.Get();
  ASSERT_NE(music, nullptr);
  // Zeroed samples, far longer than the two flips take, so a false isPlaying cannot come from the
  // clip running out.
  music->clip = std::make_shared<engine::AudioClip>(std::vector<int16_t>(engine::AudioClip::kRate * 2 * 60));
  music->Play();
  ASSERT_TRUE(music->isPlaying());
  SettingPage& page = Open();
  SoundManager& sounds = SoundManager::Instance();
  Flip(page.musicToggle);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(Pref("SETTING_SOUND"), 0);
  EXPECT_FLOAT_EQ(sounds.GetCategoryVolume(SoundManager::kMusicCategory), 0) << "the merge world's music too";
  // Switching on saves 1 and restores the category volume, but does not start the paused source
  // again.
  Flip(page.musicToggle);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(Pref("SETTING_SOUND"), 1);
  EXPECT_FLOAT_EQ(sounds.GetCategoryVolume(SoundManager::kMusicCategory), 1);
}

TEST_F(SettingPageTest, MusicAndEffectsSwitchedOffHereAreOffInTheMergeWorld) {
  SettingPage& page = Open();
  Flip(page.musicToggle);
  Flip(page.effectToggle);
  page.OnCloseClicked();
  engine_.RunFrames(2);
  Tap("info@/returnBtn@");
  engine_.RunSeconds(3);
  ASSERT_EQ(engine_.Scenes().ActiveSceneName(), kGameSceneName);
  SoundManager& sounds = SoundManager::Instance();
  EXPECT_FLOAT_EQ(sounds.GetCategoryVolume(SoundManager::kMusicCategory), 0);
  EXPECT_FLOAT_EQ(sounds.GetCategoryVolume(SoundManager::kEffectCategory), 0);
  // The merge panel's switches run the other way: a stored 0 shows there as isOn true.
  PanelManager::Instance().OpenPanel<SetPanel>();
  engine_.RunFrames(2);
  auto& panel = dynamic_cast<SetPanel&>(*Panel("SetPanel"));
  EXPECT_TRUE(panel.musicToggle->isOn()) << "on means muted there";
  EXPECT_TRUE(panel.effectToggle->isOn());
}

TEST_F(SettingPageTest, MutesOfTheMergeWorldShowAsOffHere) {
  Tap("info@/returnBtn@");
  engine_.RunSeconds(3);
  ASSERT_EQ(engine_.Scenes().ActiveSceneName(), kGameSceneName);
  PanelManager::Instance().OpenPanel<SetPanel>();
  engine_.RunFrames(2);
  auto& panel = dynamic_cast<SetPanel&>(*Panel("SetPanel"));
  panel.effectToggle->SetIsOn(true);  // muted
  engine_.Scenes().LoadSceneNow(kStartSceneName);
  for (int i = 0; i < 45 * 5 && !UIManager::Instance().FindActivePage("ShowInfoPage"); ++i) engine_.Frame();
  engine_.RunFrames(2);
  SettingPage& page = Open();
  ExpectShows(page.musicToggle, page.musicon, page.musicoff, true);
  ExpectShows(page.effectToggle, page.soundon, page.soundoff, false);
}

TEST_F(SettingPageTest, ClosingDuringASlideKeepsTheSettingAndClosesAtOnce) {
  SettingPage& page = Open();
  // A bare tap without Flip, so that the slide is still under way.
  Tap(page.musicToggle->gameObject());
  EXPECT_GT(KnobX(page.musicToggle), -129.4f) << "still sliding";
  const size_t clicks = Clicks();
  Tap("closeBtn@");
  EXPECT_EQ(Clicks() - clicks, 1u);
  EXPECT_EQ(UIManager::Instance().FindActiveOf<SettingPage>(), nullptr);
  // Gives the cut-off slide time to show any late effect after its page has gone; the setting was
  // saved at the tap and must stay 0.
  engine_.RunSeconds(1);
  EXPECT_EQ(Pref("SETTING_SOUND"), 0);
  EXPECT_EQ(GameDataManager::GetSetting(SettingKind::Sound), 0);
}

TEST_F(SettingPageTest, TheSwitchesShowWhatIsStoredAndAreReadAgainAtEachOpening) {
  const bool cases[][3] = {
      {true, true, true}, {false, true, false}, {true, false, true}, {false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c[0]) + std::to_string(c[1]) + std::to_string(c[2]));
    // Stored before the page opens, because the switches are read at opening. For {false, true,
    // false} this saves 0, 1, 0, and the flips below turn it into 1, 0, 1.
    for (int k = 0; k < 3; ++k) GameDataManager::SetSetting(SettingKind(k), c[k] ? 1 : 0);
    SettingPage* page = &Open();
    ExpectShows(page->musicToggle, page->musicon, page->musicoff, c[0]);
    ExpectShows(page->effectToggle, page->soundon, page->soundoff, c[1]);
    ExpectShows(page->vibrateToggle, page->shakeon, page->shakeoff, c[2]);
    // Flipped here, each shows the other way at the next opening.
    for (engine::Toggle* toggle : {page->musicToggle, page->effectToggle, page->vibrateToggle}) Flip(toggle);
    page->OnCloseClicked();
    engine_.RunFrames(2);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Pref(kKeys[k]), c[k] ? 0 : 1) << kKeys[k];
    page = &Open();
    ExpectShows(page->musicToggle, page->musicon, page->musicoff, !c[0]);
    ExpectShows(page->effectToggle, page->soundon, page->soundoff, !c[1]);
    ExpectShows(page->vibrateToggle, page->shakeon, page->shakeoff, !c[2]);
    page->OnCloseClicked();
    engine_.RunFrames(2);
  }
}

TEST_F(SettingPageTest, ItsLabelsShowTheLanguageTableAndFollowALanguageChange) {
  Open();
  auto* label = Node("musicRow/label")->GetComponent<engine::Text>();
  EXPECT_EQ(label->text(), "音乐");
  EXPECT_EQ(Node("privacyBtn@/label")->GetComponent<engine::Text>()->text(), "隐私政策");
  // Changed while the page is open: the broadcast has to make the label read its row again.
  GameDataManager::Instance().languageTable[2100].SimplifiedChinese = "背景音乐";
  MessageCenter::Instance().Broadcast("LanguageChanged");
  EXPECT_EQ(label->text(), "背景音乐");
}

// An address opener that writes each address to a log.
class SettingLinksTest : public SettingPageTest {
 protected:
  void SetUp() override {
    SettingPageTest::SetUp();
    const fs::path opener = fs::path(dataDir_) / "opener";
    // The script appends its first argument as a line, so several links add up in order. The
    // temporary stream closes at the end of the statement, which gets the file written out before
    // anything runs it.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << UrlLog().string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    engine_.App().SetUrlOpener({opener.string()});
  }
  fs::path UrlLog() const { return fs::path(dataDir_) / "urls"; }
  // Frames run until every opener started has ended.
  void AwaitOpeners() {
    // Openers are separate processes that need real time, not game time, hence the sleep between
    // frames. The deadline keeps a stuck one from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (engine_.App().RunningUrlOpeners() > 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      engine_.Frame();
    }
  }
  std::string Opened() {
    // Reading earlier could miss a line still being written. If no opener ran, the file does not
    // exist and the result is empty.
    AwaitOpeners();
    std::ifstream in(UrlLog());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(SettingLinksTest, TheLinksOpenTheAddressesOfTheBuildSettings) {
  const BuildSettings& settings = BuildSettings::Get();
  ASSERT_TRUE(settings.privacyPolicyUrl.ends_with("/policy.html"));
  ASSERT_FALSE(settings.termsUrl.empty());
  Open();
  const size_t clicks = Clicks();
  Tap("privacyBtn@");
  EXPECT_EQ(Opened(), settings.privacyPolicyUrl + "\n");
  Tap("termBtn@");
  // The log grows, so the first address is still there ahead of the second.
  EXPECT_EQ(Opened(), settings.privacyPolicyUrl + "\n" + settings.termsUrl + "\n");
  EXPECT_EQ(Clicks() - clicks, 2u);
  EXPECT_NE(UIManager::Instance().FindActiveOf<SettingPage>(), nullptr) << "the page stays open";
}

TEST_F(SettingLinksTest, ALinkThatCannotOpenShowsItsAddressInAToast) {
  const BuildSettings& settings = BuildSettings::Get();
  // Replaces the script with a command that starts but ends in failure, so the failure is known
  // only once the process has ended.
  engine_.App().SetUrlOpener({"/bin/false"});
  Open();
  for (auto [button, url] :
       {std::pair{"privacyBtn@", settings.privacyPolicyUrl}, {"termBtn@", settings.termsUrl}}) {
    SCOPED_TRACE(button);
    Tap(button);
    AwaitOpeners();
    // Long enough for the toast to be fully shown. The wait has to come after the opener's end, as
    // its failure brings the toast up.
    engine_.RunSeconds(0.6);
    Toast* toast = Toast::Instance();
    EXPECT_EQ(toast->gameObject()->parent()->name(), "Canvas") << "the fight scene's own toast";
    EXPECT_EQ(toast->text->text(), DelayHelper::kNoBrowserText + url);
    EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 1.0f);
    engine_.RunSeconds(2);
  }
}

TEST_F(SettingLinksTest, ALinkWithoutAnAddressSaysSoAndOpensNothing) {
  BuildSettings settings = BuildSettings::Get();
  settings.termsUrl.clear();
  BuildSettings::Use(settings);
  engine::LogCapture log;
  Open();
  Tap("termBtn@");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "SettingPage: BuildSettings.json has no \"termsUrl\"; the link cannot open"));
  // The recording opener is in use here, so an empty log shows that nothing was opened.
  EXPECT_EQ(Opened(), "");
}

}  // namespace
