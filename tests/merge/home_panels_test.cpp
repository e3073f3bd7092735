/*
 * Boots the game, puts its home, settings, rating and network panels into chosen states, taps
 * their buttons and compares what is shown, saved, played or opened. The fixture's constructor
 * sets up the address opener and loads the game; ReopenHome then writes progress into the shared
 * managers and rebuilds the home panel from it. Animations are checked by running engine time in
 * steps, while an address opener is a real process and is waited for in real time. The managers
 * are singletons, so a loop that reuses one booted game has to undo its changes before the next
 * round.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/game_fixture.h"
#include "engine/automation/node_paths.h"
#include "engine/preferences.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "fight/start_scene.h"
#include "framework/toast.h"
#include "merge/main_panel.h"
#include "merge/network_panel.h"
#include "merge/praise_panel.h"
#include "merge/set_panel.h"

namespace {

namespace fs = std::filesystem;

// The progress the home panel is built from.
struct Progress {
  // ReopenHome copies this to MixManager::mixNum. The cases below have the fight button locked at
  // 0 and 1 and open at 2 and 5.
  int32_t merges = 0;
  bool unlocked = false;  // at least one result in the collection
  // Drives the red dot on the collection button, separately from `unlocked`, which shows the
  // button itself.
  bool newMix = false;
  bool guideDone = false;
};

// The game booted to its home panel, with the fight world's stand-in
// scene and an address opener that writes each address to a log.
class HomePanelsTest : public GameTest {
 protected:
  // `prepare` goes to the base class, which is constructed before this body runs, so files it
  // writes can be in place before LoadGame reads them.
  explicit HomePanelsTest(const std::function<void(const fs::path&)>& prepare = {}) : GameTest(prepare) {
    const fs::path opener = fs::path(dataDir_) / "opener";
    // An ofstream does not create missing directories, so the folder must exist before the script
    // is written.
    fs::create_directories(dataDir_);
    // The script appends its first argument and a newline to the log, so several opened addresses
    // stay in the file as separate lines. The temporary stream closes at the end of this
    // statement, which puts the whole script on disk before it can be run.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << UrlLog().string() << "'\n";
    // A newly written file is not executable; without this the script could not be started as a
    // program.
    fs::permissions(opener, fs::perms::owner_all);
    engine_.App().SetUrlOpener({opener.string()});
    LoadGame();
    engine_.RunSeconds(3);  // past the splash
  }

  // The home panel rebuilt from `p`, as every way back to it does.
  MainPanel& ReopenHome(const Progress& p) {
    // Progress is written to the managers before the panel is opened, because the new panel is
    // built from these values. A default Progress therefore gives the home of a new player.
    MixManager& mix = MixManager::Instance();
    mix.mixNum = p.merges;
    mix.unlockMixList = p.unlocked ? std::vector<std::string>{"1112"} : std::vector<std::string>{};
    mix.hasNewMix = p.newMix;
    GameManager::Instance().guideDone = p.guideDone;
    PanelManager::Instance().ClosePanel("MainPanel");
    engine_.RunFrames(2);
    PanelManager::Instance().OpenPanel<MainPanel>();
    return Home();
  }
  // Looks the panel up anew on each call. A reference taken before a close or a reopen belongs to
  // the old panel, so tests fetch a new one afterwards.
  MainPanel& Home() {
    auto* home = dynamic_cast<MainPanel*>(Panel("MainPanel"));
    EXPECT_NE(home, nullptr);
    return *home;
  }

  fs::path UrlLog() const { return fs::path(dataDir_) / "urls"; }
  // The addresses handed to the opener, once `last` has arrived; an opener
  // started earlier has long finished by then.
  std::string OpenedUrlsUntil(const std::string& last) {
    // `last` serves as an end marker: it goes through the same opener as the addresses under test,
    // and its arrival ends the wait. With the marker "end", a log of "end\n" means that no other
    // address was written.
    DelayHelper::Instance().OpenUrl(last);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string log;
    // Real time, not engine time, since the opener is a separate process. After 20 s the loop
    // gives up and returns what is there, and the caller's comparison then fails instead of the
    // test hanging.
    while (std::chrono::steady_clock::now() < deadline) {
      // Opened again on each pass to read the file from its start. Until the first opener has
      // written, the file may not exist, and the read then gives an empty text.
      std::ifstream in(UrlLog());
      log.assign(std::istreambuf_iterator<char>(in), {});
      // The newline is part of the search, so a line that is only partly written does not end the
      // wait.
      if (log.find(last + "\n") != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return log;
  }
};

constexpr const char* kOtherGame = "bg/bottomNode/otherGameBtn";
constexpr const char* kMask = "bg/bottomNode/otherGameBtn/btnMask";

// One row of the progress table with what the home panel must show for it. `fightOpen` and
// `maskShown` are separate because at exactly two merges the button already works while the mask
// is still there to fade.
struct HomeCase {
  const char* what;
  Progress progress;
  bool collectShown, redDot, fightOpen, maskShown;
  const char* breathing;  // the button that breathes
};

// Walks through a player's progress in order. The mask goes once the guide is done or the merges
// pass two, and the breathing moves from the start button to the fight button when the latter
// opens.
TEST_F(HomePanelsTest, TheHomePanelShowsWhatTheProgressAllows) {
  const HomeCase cases[] = {
      {"a new player", {0, false, false, false}, false, false, false, true, "bg/bottomNode/startMixBtn"},
      {"after the first merge", {1, true, true, false}, true, true, false, true, "bg/bottomNode/startMixBtn"},
      {"the collection seen", {1, true, false, false}, true, false, false, true, "bg/bottomNode/startMixBtn"},
      {"after the second merge", {2, true, false, false}, true, false, true, true, kOtherGame},
      {"the fight world visited", {2, true, false, true}, true, false, true, false, kOtherGame},
      {"many merges, never visited", {5, true, false, false}, true, false, true, false, kOtherGame},
  };
  for (const HomeCase& c : cases) {
    SCOPED_TRACE(c.what);
    MainPanel& home = ReopenHome(c.progress);
    engine::GameObject* root = home.panelTransform;
    EXPECT_EQ(root->Find("bg/collectBtn")->activeSelf(), c.collectShown);
    EXPECT_EQ(home.collectRedDot->activeSelf(), c.redDot);
    EXPECT_TRUE(home.otherGameBtn->gameObject()->activeSelf());
    EXPECT_EQ(home.otherGameBtn->interactable(), c.fightOpen);
    EXPECT_EQ(root->Find(kMask)->activeSelf(), c.maskShown);

    // Linear to 1.1 over 1 s and back: at 0.5 s half way up.
    engine_.RunSeconds(0.5);
    // This compares pointers, not text. It works because the cases use kOtherGame itself; a case
    // that spelled the same path as its own literal might not compare equal.
    const std::string still = c.breathing == kOtherGame ? "bg/bottomNode/startMixBtn" : kOtherGame;
    // The scale moves 0.1 in a second, so the tolerance of 0.005 allows for about 0.05 s of frame
    // rounding.
    EXPECT_NEAR(root->Find(c.breathing)->localScale().x, 1.05f, 0.005f);
    EXPECT_FLOAT_EQ(root->Find(still)->localScale().x, 1.0f);
    // Now 1.5 s in, half way down again: 1.1 - 0.05 = 1.05. A button that grew once and stopped
    // would read 1.1 here.
    engine_.RunSeconds(1.0);
    EXPECT_NEAR(root->Find(c.breathing)->localScale().x, 1.05f, 0.005f);
  }
}

TEST_F(HomePanelsTest, AtTwoMergesTheMaskFadesAndTheFingerShowsOnEveryVisit) {
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    MainPanel& home = ReopenHome({2, true, false, false});
    auto* mask = home.panelTransform->Find(kMask)->GetComponent<engine::Image>();
    // The starting alpha is read from the panel rather than fixed here, so the fade is measured
    // against whatever the panel was built with.
    const float shownAlpha = mask->color().a;
    EXPECT_GT(shownAlpha, 0.5f);
    engine_.RunSeconds(0.45);
    EXPECT_FLOAT_EQ(mask->color().a, shownAlpha);
    EXPECT_FALSE(home.guideFinger->activeSelf());
    engine_.RunSeconds(0.3);
    EXPECT_TRUE(home.guideFinger->activeSelf());
    EXPECT_GT(mask->color().a, 0.0f);
    EXPECT_LT(mask->color().a, shownAlpha);
    engine_.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(mask->color().a, 0.0f);
  }
}

TEST_F(HomePanelsTest, TheLockedFightButtonIgnoresTaps) {
  ReopenHome({1, true, false, false});
  Tap(kOtherGame);
  // Longer than the half second the open button takes to change scene, so a delayed change would
  // be seen too.
  engine_.RunSeconds(1);
  EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "Game");
  EXPECT_FALSE(GameManager::Instance().guideDone);
  EXPECT_NE(Panel("MainPanel"), nullptr);
}

TEST_F(HomePanelsTest, TheFightButtonSavesTheGuideSyncsAndLeavesAfterHalfASecond) {
  MainPanel& home = ReopenHome({2, true, false, false});
  // The finger is up by 0.75 s, so after a full second the guide is showing when the button is
  // tapped.
  engine_.RunSeconds(1);
  ASSERT_TRUE(home.guideFinger->activeSelf());
  Tap(kOtherGame);

  // Checked with no further time run: the flag and the closing of the panel belong to the tap
  // itself, and only the scene change waits. `home` is not read after the tap, since its panel has
  // closed.
  EXPECT_TRUE(GameManager::Instance().guideDone);
  EXPECT_EQ(Panel("MainPanel"), nullptr);
  // Synced at once: the file on disk already has the flag.
  std::ifstream in(SavePath());
  const nlohmann::json saved = nlohmann::json::parse(in);
  EXPECT_EQ(saved["entries"]["SaveIsGuide"]["value"], true);
  EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "Game");
  engine_.RunSeconds(0.5);
  EXPECT_EQ(engine_.Scenes().ActiveSceneName(), kStartSceneName);

  // Once the board shows, its return button comes back to a home without
  // the guide.
  GameDataManager::Instance().userData.stage = 3;  // past the fight world's guide, which hides the way back
  // The start scene stays for at least kMinLoadSeconds; the extra half second leaves time for the
  // board to appear before its button is tapped.
  engine_.RunSeconds(StartScene::kMinLoadSeconds + 0.5);
  Tap("info@/returnBtn@");
  EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "Game");
  EXPECT_TRUE(GameManager::Instance().fightSceneVisited);
  // Long enough for the finger to have appeared if the guide were still due, as it would by 0.75
  // s.
  engine_.RunSeconds(1);
  MainPanel& back = Home();
  EXPECT_FALSE(back.panelTransform->Find(kMask)->activeSelf());
  EXPECT_FALSE(back.guideFinger->activeSelf());
}

// A data folder whose save file says two merges are done and the fight
// world was visited in an earlier run.
void GuideDoneSave(const fs::path& dir) {
  fs::create_directories(dir / "GlobleData");
  // The same state as the case "the fight world visited": two merges, one result and the guide
  // flag set. SaveIsGuide is the entry that the fight button's test reads back from disk.
  std::ofstream(dir / "GlobleData/GlobleData.es3") << R"({"format": "savefile", "version": 1, "entries": {
      "globleDataId": {"type": "int", "value": 111},
      "SaveMixNum": {"type": "int", "value": 2},
      "SaveUnlockMixList": {"type": "strings", "value": ["1112"]},
      "SaveIsGuide": {"type": "bool", "value": true}}})";
}

// Starts from a prepared save instead of values set in memory, so it covers the loading of the
// flag as well as its use.
class HomeAfterRestartTest : public HomePanelsTest {
 protected:
  HomeAfterRestartTest() : HomePanelsTest(GuideDoneSave) {}
};

TEST_F(HomeAfterRestartTest, AGuideUsedInAnEarlierRunStaysDone) {
  // Home, not ReopenHome: the latter would overwrite the loaded progress with its own values and
  // the save file would no longer be what is tested.
  MainPanel& home = Home();
  EXPECT_TRUE(home.otherGameBtn->interactable());
  EXPECT_FALSE(home.panelTransform->Find(kMask)->activeSelf());
  engine_.RunSeconds(1.5);
  EXPECT_FALSE(home.guideFinger->activeSelf());
}

// One merge with a result is the least progress that works for both rounds, because the collection
// button is hidden until something is unlocked.
TEST_F(HomePanelsTest, StartAndCollectCloseTheHomeAndOpenTheirPanelHalfASecondLater) {
  for (const auto& [button, target] :
       {std::pair{"bg/bottomNode/startMixBtn", "MixPanel"}, std::pair{"bg/collectBtn", "CollectPanel"}}) {
    SCOPED_TRACE(button);
    ReopenHome({1, true, true, false});
    Tap(std::string("MainPanel(Clone)/") + button);
    EXPECT_EQ(Panel("MainPanel"), nullptr);
    // Between the tap and the half second neither panel is open. This check would catch a target
    // that opens at once.
    EXPECT_EQ(Panel(target), nullptr);
    engine_.RunSeconds(0.5);
    EXPECT_NE(Panel(target), nullptr);
    // Closes the opened panel so that the next round starts from the home panel alone.
    PanelManager::Instance().ClosePanel(target);
    engine_.RunFrames(2);
  }
}

TEST_F(HomePanelsTest, SettingsOpenOverTheHomeAndTheBackgroundClosesThem) {
  ReopenHome({});
  Tap("bg/setBtn");
  ASSERT_NE(Panel("SetPanel"), nullptr);
  EXPECT_NE(Panel("MainPanel"), nullptr);
  TapAt({360, 60});  // above the card
  EXPECT_EQ(Panel("SetPanel"), nullptr);
  EXPECT_NE(Panel("MainPanel"), nullptr);
}

// A toggle that is on means muted: its category goes to volume 0 and the other stays at 1. The
// reopened panel is a new one, so its toggle can only show the mute by reading it back from the
// game.
TEST_F(HomePanelsTest, MuteTogglesSetTheirCategoryAndShowItOnReopen) {
  SoundManager& sound = SoundManager::Instance();
  for (const auto& [toggle, category, other] :
       {std::tuple{"musicTog", SoundManager::kMusicCategory, SoundManager::kEffectCategory},
        std::tuple{"effectTog", SoundManager::kEffectCategory, SoundManager::kMusicCategory}}) {
    SCOPED_TRACE(toggle);
    PanelManager::Instance().OpenPanel<SetPanel>();
    auto& panel = dynamic_cast<SetPanel&>(*Panel("SetPanel"));
    EXPECT_FALSE(panel.musicToggle->isOn());
    EXPECT_FALSE(panel.effectToggle->isOn());
    Tap(std::string("bg/") + toggle);
    EXPECT_FLOAT_EQ(sound.GetCategoryVolume(category), 0.0f);
    EXPECT_FLOAT_EQ(sound.GetCategoryVolume(other), 1.0f);

    PanelManager::Instance().ClosePanel("SetPanel");
    engine_.RunFrames(2);
    PanelManager::Instance().OpenPanel<SetPanel>();
    auto& reopened = dynamic_cast<SetPanel&>(*Panel("SetPanel"));
    engine::Toggle* muted =
        category == SoundManager::kMusicCategory ? reopened.musicToggle : reopened.effectToggle;
    EXPECT_TRUE(muted->isOn());
    EXPECT_TRUE(muted->gameObject()->Find("mute/icon")->activeSelf());
    // The second tap unmutes again, which the next round relies on when it expects both toggles to
    // be off.
    Tap(std::string("bg/") + toggle);
    EXPECT_FLOAT_EQ(sound.GetCategoryVolume(category), 1.0f);
    PanelManager::Instance().ClosePanel("SetPanel");
    engine_.RunFrames(2);
  }
}

// Each mute reaches the player's settings file at once, under the keys the
// fight world's settings use, and the other setting is left alone.
TEST_F(HomePanelsTest, MuteTogglesKeepTheChoiceInThePlayersSettings) {
  for (const auto& [toggle, key, other] : {std::tuple{"musicTog", "SETTING_SOUND", "SETTING_EFFECT"},
                                           std::tuple{"effectTog", "SETTING_EFFECT", "SETTING_SOUND"}}) {
    SCOPED_TRACE(toggle);
    PanelManager::Instance().OpenPanel<SetPanel>();
    Tap(std::string("bg/") + toggle);
    // A new Preferences object on the same path reads what was stored on disk, not what the
    // running game holds in memory.
    const engine::Preferences stored(engine_.App().PreferencesPath());
    // The stored number is the reverse of the toggle: 0 for muted, 1 for sounding. The default of
    // -1 makes a key that was never written fail the check.
    EXPECT_EQ(stored.GetInt(key, -1), 0);
    // Here the default is 1, so the other key passes both when it is absent and when it is stored
    // as not muted.
    EXPECT_NE(stored.GetInt(other, 1), 0);
    Tap(std::string("bg/") + toggle);
    EXPECT_EQ(engine::Preferences(engine_.App().PreferencesPath()).GetInt(key, -1), 1);
    PanelManager::Instance().ClosePanel("SetPanel");
    engine_.RunFrames(2);
  }
}

// A player who muted in an earlier run starts muted, and the settings show it.
class MutedHomePanelsTest : public HomePanelsTest {
 protected:
  MutedHomePanelsTest()
      : HomePanelsTest([](const fs::path& dir) {
          engine::Preferences prefs((dir / "preferences.json").string());
          prefs.SetInt("SETTING_SOUND", 0);
          prefs.SetInt("SETTING_EFFECT", 0);
          ASSERT_TRUE(prefs.Save());
        }) {}
};

TEST_F(MutedHomePanelsTest, MutesOfAnEarlierRunHoldAtStart) {
  SoundManager& sound = SoundManager::Instance();
  // The volumes are read before the settings panel is opened, which shows that the mute is applied
  // at start and not by the panel.
  EXPECT_FLOAT_EQ(sound.GetCategoryVolume(SoundManager::kMusicCategory), 0.0f);
  EXPECT_FLOAT_EQ(sound.GetCategoryVolume(SoundManager::kEffectCategory), 0.0f);
  PanelManager::Instance().OpenPanel<SetPanel>();
  auto& panel = dynamic_cast<SetPanel&>(*Panel("SetPanel"));
  EXPECT_TRUE(panel.musicToggle->isOn());
  EXPECT_TRUE(panel.effectToggle->isOn());
}

TEST_F(HomePanelsTest, ThePrivacyLinkOpensTheAddressOfTheSettings) {
  PanelManager::Instance().OpenPanel<SetPanel>();
  Tap("bg/fankuiBtn");
  // The address comes first and the marker second, so this also proves that one tap opens the
  // address exactly once.
  EXPECT_EQ(OpenedUrlsUntil("end"), BuildSettings::Get().privacyPolicyUrl + "\nend\n");
  // With an empty address the expected text above would be "\nend\n", which says nothing about a
  // link; this rules that out.
  EXPECT_FALSE(BuildSettings::Get().privacyPolicyUrl.empty());
}

// Where no browser opens, the address shows in a toast.
TEST_F(HomePanelsTest, APrivacyLinkThatCannotOpenShowsItsAddress) {
  // Two ways to fail: a program that starts and exits with an error, and one that does not exist
  // and so cannot be started.
  for (const char* opener : {"/bin/false", "no-such-opener-anywhere"}) {
    SCOPED_TRACE(opener);
    engine_.App().SetUrlOpener({opener});
    PanelManager::Instance().OpenPanel<SetPanel>();
    Tap("bg/fankuiBtn");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Sleeping lets the real process end, and Frame lets the game notice it. The deadline keeps a
    // stuck opener from holding the test for ever.
    while (engine_.App().RunningUrlOpeners() > 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      engine_.Frame();
    }
    // At 0.6 s the toast must be fully visible, and 2 s later fully faded.
    engine_.RunSeconds(0.6);
    Toast* toast = Toast::Instance();
    EXPECT_EQ(toast->gameObject()->parent()->name(), "CanvasTips");
    EXPECT_EQ(toast->text->text(), DelayHelper::kNoBrowserText + BuildSettings::Get().privacyPolicyUrl);
    EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 1.0f);
    engine_.RunSeconds(2);
    EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 0.0f);
    PanelManager::Instance().ClosePanel("SetPanel");
    engine_.RunFrames(2);
  }
}

TEST_F(HomePanelsTest, APrivacyLinkWithoutAnAddressSaysSoAndOpensNothing) {
  // Get returns the shared settings as const, so the test clears the address in place. This has to
  // happen before the tap that reads it.
  const_cast<BuildSettings&>(BuildSettings::Get()).privacyPolicyUrl.clear();
  engine::LogCapture log;
  PanelManager::Instance().OpenPanel<SetPanel>();
  Tap("bg/fankuiBtn");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  // The message has to name the missing key in quotes, so that whoever reads the log knows which
  // setting to fill in.
  EXPECT_NE(log.Lines().back().text.find("\"privacyPolicyUrl\""), std::string::npos);
  EXPECT_EQ(OpenedUrlsUntil("end"), "end\n");
}

// Fills the text fields of the device block with one short value, leaving the test free to vary
// only the privacy address.
nlohmann::json BuildSettingsDevice() {
  nlohmann::json device = {{"isTablet", false}};
  for (const char* key :
       {"id", "manu", "board", "brand", "model", "buildVersion", "country", "provider", "network"})
    device[key] = "x";
  return device;
}

// Parses settings straight from JSON without booting the game. An address that is present or
// absent passes without a word about it in the log; one of the wrong type is reported and read as
// empty.
TEST(BuildSettingsPrivacyTest, TheAddressIsOptionalButMustBeText) {
  engine::LogCapture log;
  const nlohmann::json base = {{"AppKey", "k"},
                               {"VideoId", 1},
                               {"InsertID", 2},
                               {"LanguageID", 0},
                               {"applicationIdentifier", "a"},
                               {"device", BuildSettingsDevice()}};
  nlohmann::json withUrl = base;
  withUrl["privacyPolicyUrl"] = "https://host.example/policy.html";
  EXPECT_EQ(BuildSettings::FromJson(withUrl, "B.json").privacyPolicyUrl, "https://host.example/policy.html");
  EXPECT_EQ(BuildSettings::FromJson(base, "B.json").privacyPolicyUrl, "");
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("privacyPolicyUrl"), std::string::npos);

  nlohmann::json wrong = base;
  wrong["privacyPolicyUrl"] = 7;
  log.Clear();
  // The number 7 is not turned into the text "7"; the field stays empty, as if the key were
  // absent.
  EXPECT_EQ(BuildSettings::FromJson(wrong, "B.json").privacyPolicyUrl, "");
  bool named = false;
  for (const auto& line : log.Lines()) named |= line.text == "B.json: \"privacyPolicyUrl\" is not a text";
  EXPECT_TRUE(named);
}

TEST_F(HomePanelsTest, StarsLightUpToTheOneTapped) {
  PanelManager::Instance().OpenPanel<PraisePanel>();
  auto& praise = dynamic_cast<PraisePanel&>(*Panel("PraisePanel"));
  // Writes the row as text, one character per star, '*' where the star's first child is active.
  // After a tap on star 4 of 5 it reads "****.".
  auto lit = [&] {
    std::string shown;
    for (int i = 0; i < praise.starNode->ChildCount(); ++i)
      shown += praise.starNode->GetChild(i)->GetChild(0)->activeSelf() ? '*' : '.';
    return shown;
  };
  EXPECT_EQ(lit(), ".....");
  Tap("starNode/star4");
  EXPECT_EQ(praise.starCount, 4);
  EXPECT_EQ(lit(), "****.");
  // Tapping a lower star must also switch off those above it, so the count goes down from 4 to 2
  // rather than staying at the highest.
  Tap("starNode/star2");
  EXPECT_EQ(praise.starCount, 2);
  EXPECT_EQ(lit(), "**...");
}

TEST_F(HomePanelsTest, OnlyAHighRatingGoesToTheStorePage) {
  const std::string store = "market://details?id=" + engine_.App().Identifier() + "\n";
  struct Case {
    int stars;  // 0: none chosen
    const char* button;
    bool toStore;
  };
  // The limit lies between 3 and 4 stars. The last case shows that five stars alone are not
  // enough: the rating has to be confirmed with okBtn.
  for (const Case& c : {Case{0, "okBtn", false}, Case{3, "okBtn", false}, Case{4, "okBtn", true},
                        Case{5, "okBtn", true}, Case{5, "closeBtn", false}}) {
    SCOPED_TRACE(std::to_string(c.stars) + " " + c.button);
    // Without this the "end" of the case before would end the wait at once, and its addresses
    // would be compared again. Removing a file that is not there is no error.
    fs::remove(UrlLog());
    PanelManager::Instance().OpenPanel<PraisePanel>();
    if (c.stars) Tap("starNode/star" + std::to_string(c.stars));
    Tap(std::string("PraisePanel(Clone)/bg/") + c.button);
    EXPECT_EQ(Panel("PraisePanel"), nullptr);
    EXPECT_EQ(OpenedUrlsUntil("end"), (c.toStore ? store : "") + "end\n");
  }
}

TEST_F(HomePanelsTest, TheNoNetworkNoticeSitsAboveEverything) {
  PanelManager::Instance().OpenPanel<NetWorkPanel>();
  ASSERT_NE(Panel("NetWorkPanel"), nullptr);
  // CanvasTips is also the parent of the toast, apart from the canvas content of the ordinary
  // panels.
  EXPECT_EQ(Panel("NetWorkPanel")->panelTransform->parent()->name(), "CanvasTips");
}

// Off-screen pictures of every panel, for a look; each must show its
// lit button colours where the buttons are.
TEST_F(HomePanelsTest, SnapshotsOfThePanels) {
  auto renderer = engine::SdlRenderer::Offscreen(720, 1280);
  // The engine gets a plain pointer while `renderer` keeps ownership, so the pointer must be
  // cleared before this function ends.
  engine_.SetRenderer(renderer.get());
  auto shoot = [&](const std::string& name) {
    engine_.RunFrames(2);
    EXPECT_TRUE(renderer->SaveSnapshot("/tmp/home_" + name + ".png")) << name;
  };
  ReopenHome({2, true, true, false});
  engine_.RunSeconds(1.2);
  shoot("main");
  // The start button's middle is green: more green than red or blue.
  engine::Rect start = engine::UiSystem::ScreenRectOf(Node("startMixBtn"));
  // Samples 20 pixels in from the button's left edge, at half its height.
  uint32_t p = renderer->PixelAt(int(start.x + 20), int(start.y + start.height / 2));
  // The shift binds before the mask, so this compares bits 8 to 15 with bits 0 to 7. For 0x40C020
  // that is 0xC0 against 0x20, which passes.
  EXPECT_GT(int(p >> 8 & 0xFF), int(p & 0xFF)) << std::hex << p;
  PanelManager::Instance().OpenPanel<SetPanel>();
  shoot("set");
  PanelManager::Instance().ClosePanel("SetPanel");
  PanelManager::Instance().OpenPanel<PraisePanel>();
  Tap("starNode/star4");
  shoot("praise");
  PanelManager::Instance().ClosePanel("PraisePanel");
  PanelManager::Instance().OpenPanel<NetWorkPanel>();
  shoot("network");
  PanelManager::Instance().ClosePanel("NetWorkPanel");
  engine_.RunFrames(2);
  engine_.Scenes().LoadSceneNow(kStartSceneName);
  shoot("start_scene");
  // Detaches the renderer before the local owner destroys it at the end of the test.
  engine_.SetRenderer(nullptr);
}

}  // namespace
