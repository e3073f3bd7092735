/*
 * Drives the desktop ad host through the Java-style calls a game makes and checks the callbacks
 * that come back. Tests install a host with an ad policy, request a video or an interstitial, run
 * engine frames, then compare the journal with a fixed sequence. Under the overlay policy the
 * answer waits for a click on a card in the scene, so those tests find nodes by path and press
 * them at their screen position. The fixture starts without a host, so one has to be installed
 * before a request is made. Further tests cover the network key, starting offline, vibration and
 * policy names.
 */
#include "host/desktop_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine_fixture.h"
#include "host/recording_callbacks.h"

namespace {

using engine::AndroidJavaClass;
using engine::GameObject;
using engine::JavaNames;
using host::AdOutcome;
using host::AdPolicy;

class DesktopHostTest : public EngineTest {
 protected:
  // Replaces the host in host_. The new host is built before the old one is released, so a test
  // that wants only one alive resets host_ first.
  void Install(AdPolicy policy) {
    host::DesktopHostOptions options;
    options.ads = policy;
    options.device.network = "wifi";
    host_ = host::InstallDesktopHost(engine_, options);
  }
  void RequestVideo() { Application().CallStatic("ShowVideoAds", 1, callback_); }
  void RequestInterstitial() { Application().CallStatic("ShowScreenAds", 2, callback_); }
  // Made anew for each request, so a test that swaps hosts holds no handle from an earlier one.
  static AndroidJavaClass Application() {
    return AndroidJavaClass(JavaNames::InPackage(JavaNames::kApplicationClass));
  }

  // Looks the overlay up afresh and gives null when none is open. TextOf and ClickOverlay use the
  // result unchecked, so call them only while an overlay is up.
  static GameObject* Overlay() { return GameObject::FindInScenes(host::AdOverlay::kRootName); }
  // Reads what the player could see: a missing node and a hidden one both give an empty string,
  // even if the hidden one still holds text.
  static std::string TextOf(const char* path) {
    GameObject* node = Overlay()->Find(path);
    return node && node->activeInHierarchy() ? node->GetComponent<engine::Text>()->text() : "";
  }
  // Presses in one frame and releases in the next, so two frames have run on return. The press
  // goes to a screen point, not to the node, so whatever covers the node there gets it instead.
  void Click(GameObject* node) {
    const engine::Vector2 at = engine::UiSystem::ScreenRectOf(node).center();
    engine_.GetInput().PressPointer(at);
    engine_.Frame();
    engine_.GetInput().ReleasePointer(at);
    engine_.Frame();
  }
  void ClickOverlay(const char* button) { Click(Overlay()->Find(std::string("card/buttons/") + button)); }

  // Declared before callback_, which keeps a reference to it. Members are destroyed in reverse, so
  // the journal also outlives the callback.
  std::vector<std::string> journal_;
  std::shared_ptr<RecordingAdCallback> callback_ = std::make_shared<RecordingAdCallback>(journal_);
  std::shared_ptr<host::DesktopHost> host_;
};

TEST_F(DesktopHostTest, AFixedPolicyAnswersAfterAFewFrames) {
  const struct {
    AdPolicy policy;
    std::vector<std::string> expected;
  } cases[] = {{AdPolicy::Auto, kWatchedVideo},
               {AdPolicy::Skip, kSkippedVideo},
               {AdPolicy::Fail, kFailedShow},
               {AdPolicy::None, {}}};
  for (const auto& c : cases) {
    journal_.clear();
    // Lets the previous round's host go before the next is installed.
    host_.reset();
    Install(c.policy);
    RequestVideo();
    // With a delay of N frames, N - 1 must bring nothing. The 60 after that leave ample room for
    // the answer, and for None to prove that it stays silent.
    engine_.RunFrames(host::DesktopHost::kAnswerDelayFrames - 1);
    EXPECT_TRUE(journal_.empty()) << int(c.policy);
    engine_.RunFrames(60);
    EXPECT_EQ(journal_, c.expected) << int(c.policy);
  }
}

TEST_F(DesktopHostTest, TheOverlayCountsDownThenTheChoiceAnswersTheVideo) {
  Install(AdPolicy::Overlay);
  RequestVideo();
  engine_.Frame();
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_EQ(TextOf("card/title"), "激励视频");
  EXPECT_EQ(TextOf("card/countdown"), "3");
  EXPECT_FALSE(Overlay()->Find("card/buttons")->activeSelf());

  engine_.RunSeconds(1.0);
  EXPECT_EQ(TextOf("card/countdown"), "2");
  engine_.RunSeconds(1.0);
  EXPECT_EQ(TextOf("card/countdown"), "1");
  // Brings the total to 3.1 seconds, clearly past the end of a count that began at 3.
  engine_.RunSeconds(1.1);
  EXPECT_EQ(TextOf("card/countdown"), "");
  EXPECT_TRUE(Overlay()->Find("card/buttons")->activeSelf());
  // The end of the countdown answers nothing by itself; only the player's choice does.
  EXPECT_TRUE(journal_.empty());

  ClickOverlay("watchBtn");
  engine_.Frame();
  EXPECT_EQ(journal_, kWatchedVideo);
  EXPECT_EQ(Overlay(), nullptr);
}

// One host serves all the rows, so each must leave no overlay behind for the next. For an
// interstitial, watching and skipping give the same journal.
TEST_F(DesktopHostTest, EachButtonGivesItsOutcome) {
  const struct {
    const char* button;
    bool rewarded;
    std::vector<std::string> expected;
    bool noRewardNote;
  } cases[] = {{"skipBtn", true, kSkippedVideo, true},
               {"failBtn", true, kFailedShow, true},
               {"watchBtn", false, kShownInterstitial, false},
               {"skipBtn", false, kShownInterstitial, false}};
  Install(AdPolicy::Overlay);
  for (const auto& c : cases) {
    journal_.clear();
    c.rewarded ? RequestVideo() : RequestInterstitial();
    // The buttons stay hidden until the countdown ends, so a click before that would find nothing
    // to press.
    engine_.RunSeconds(host::AdOverlay::kCountdownSeconds + 0.1);
    EXPECT_EQ(TextOf("card/title"), c.rewarded ? "激励视频" : "插屏广告");
    ClickOverlay(c.button);
    engine_.Frame();
    EXPECT_EQ(journal_, c.expected) << c.button;
    // After an unrewarded video the overlay stays up with a note. Left open, it would hold back
    // the next row's request.
    if (c.noRewardNote) Click(Overlay()->Find("card/note/okBtn"));
    EXPECT_EQ(Overlay(), nullptr) << c.button;
  }
}

// The game's frames go on under the overlay, but its buttons get no press.
TEST_F(DesktopHostTest, TheOverlayCoversTheGameWhichKeepsRunning) {
  class Ticker : public engine::Component {
   public:
    void Update() override { ++ticks; }
    int ticks = 0;
  };
  GameObject* canvas = GameObject::Create("GameCanvas");
  canvas->AddComponent<engine::Canvas>()->sortingOrder = 100;
  GameObject* button = GameObject::Create("play", canvas);
  engine::RectTransform* rt = button->AddRectTransform();
  // Anchors in opposite corners with no extra size make the button fill the canvas, so a click at
  // its centre presses it when nothing lies above.
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  button->AddComponent<engine::Image>();
  int presses = 0;
  button->AddComponent<engine::Button>()->onClick.AddListener(engine::Delegate<>([&presses] { ++presses; }));
  auto* ticker = canvas->AddComponent<Ticker>();

  Install(AdPolicy::Overlay);
  RequestVideo();
  engine_.RunSeconds(host::AdOverlay::kCountdownSeconds + 0.1);
  const int ticks = ticker->ticks;
  EXPECT_GT(ticks, 100);
  Click(button);
  EXPECT_EQ(presses, 0);

  ClickOverlay("watchBtn");
  engine_.Frame();
  // The same click as before, now with the overlay gone. It proves that the earlier one missed
  // because of the overlay, not because of its position.
  Click(button);
  EXPECT_EQ(presses, 1);
  EXPECT_GT(ticker->ticks, ticks);
}

// Both requests arrive before a frame runs. The video's overlay comes first, and its note has to
// be closed too before the interstitial appears. That one then starts at 3, so no time was counted
// while it waited.
TEST_F(DesktopHostTest, ALaterRequestWaitsForTheOverlayBeforeIt) {
  Install(AdPolicy::Overlay);
  RequestVideo();
  RequestInterstitial();
  engine_.RunSeconds(host::AdOverlay::kCountdownSeconds + 0.1);
  EXPECT_EQ(TextOf("card/title"), "激励视频");
  ClickOverlay("failBtn");
  engine_.Frame();
  Click(Overlay()->Find("card/note/okBtn"));
  engine_.Frame();
  EXPECT_EQ(TextOf("card/title"), "插屏广告");
  EXPECT_EQ(TextOf("card/countdown"), "3");
}

// The game hears of a skipped or failed video at once; the overlay stays
// to tell the player that no reward came, until they close it.
TEST_F(DesktopHostTest, AnUnwatchedVideoSaysThatNoRewardCame) {
  const struct {
    const char* button;
    std::vector<std::string> expected;
    const char* note;
  } cases[] = {{"skipBtn", kSkippedVideo, "视频没有看完，\n没有获得奖励"},
               {"failBtn", kFailedShow, "视频没能播放，\n没有获得奖励"}};
  Install(AdPolicy::Overlay);
  for (const auto& c : cases) {
    journal_.clear();
    RequestVideo();
    engine_.RunSeconds(host::AdOverlay::kCountdownSeconds + 0.1);
    ClickOverlay(c.button);
    engine_.Frame();
    EXPECT_EQ(journal_, c.expected) << c.button;
    EXPECT_EQ(TextOf("card/note/text"), c.note);
    // With the choices hidden, the player can't pick a second outcome while the note is up.
    EXPECT_FALSE(Overlay()->Find("card/buttons")->activeSelf());
    engine_.RunSeconds(5);
    ASSERT_NE(Overlay(), nullptr) << "the note waits for the player";
    Click(Overlay()->Find("card/note/okBtn"));
    engine_.Frame();
    EXPECT_EQ(Overlay(), nullptr);
    // Compares the whole journal again, so a callback repeated on closing the note would show.
    EXPECT_EQ(journal_, c.expected) << "answered once";
  }
}

TEST_F(DesktopHostTest, TheOverlayIsMarkedAsAnAdvertisement) {
  Install(AdPolicy::Overlay);
  RequestInterstitial();
  // One frame is enough: the mark is there while the countdown runs, not just at its end.
  engine_.Frame();
  EXPECT_EQ(TextOf("card/badge/label"), "广告");
}

// Being offline overrides the configured network type, so "wifi" turns into "notReachable" until
// the key is pressed again.
TEST_F(DesktopHostTest, TheNetworkKeyTogglesTheConnection) {
  Install(AdPolicy::Auto);
  const AndroidJavaClass native(JavaNames::InPackage(JavaNames::kNativeCallClass));
  EXPECT_EQ(native.CallStatic<std::string>("GetNetwork"), "wifi");
  engine_.GetInput().PressKey(std::string(host::DesktopHost::kNetworkKey));
  engine_.Frame();
  EXPECT_FALSE(host_->online());
  EXPECT_EQ(native.CallStatic<std::string>("GetNetwork"), "notReachable");
  engine_.GetInput().PressKey(std::string(host::DesktopHost::kNetworkKey));
  engine_.Frame();
  EXPECT_TRUE(host_->online());
}

TEST_F(DesktopHostTest, StartingOfflineIsAnOption) {
  host::DesktopHostOptions options;
  options.online = false;
  host_ = host::InstallDesktopHost(engine_, options);
  EXPECT_FALSE(host_->online());
}

TEST_F(DesktopHostTest, AVibrationWithoutAWindowIsALogLine) {
  Install(AdPolicy::Auto);
  // Has to exist before the calls, since it is what collects their log lines.
  engine::LogCapture log;
  AndroidJavaClass(JavaNames::InPackage(JavaNames::kNativeCallClass)).CallStatic("DoVibrator", 100);
  AndroidJavaClass(JavaNames::InPackage(JavaNames::kActivityClass))
      .GetStatic<engine::AndroidJavaObject>("currentActivity")
      .Call("doVibrator", int64_t{30});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "vibrate 100 ms"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "vibrate 30 ms"));
}

// Names match by exact case, so "Auto" is refused. "overlay" gives no policy either, though
// AdPolicy has that value: it is set through the options.
TEST(AdPolicyTest, TheCommandLineNamesThePolicies) {
  EXPECT_EQ(host::AdPolicyFromName("auto"), AdPolicy::Auto);
  EXPECT_EQ(host::AdPolicyFromName("skip"), AdPolicy::Skip);
  EXPECT_EQ(host::AdPolicyFromName("fail"), AdPolicy::Fail);
  EXPECT_EQ(host::AdPolicyFromName("none"), AdPolicy::None);
  EXPECT_EQ(host::AdPolicyFromName("overlay"), std::nullopt);
  EXPECT_EQ(host::AdPolicyFromName("Auto"), std::nullopt);
}

}  // namespace
