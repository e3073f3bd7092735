/*
 * Runs the game on a desktop host whose network can be switched, and checks that the offline
 * notice and page follow it. A test boots the game scene, presses the network key and lets engine
 * time pass, since the manager polls instead of reacting at once. The last test checks the log
 * filter and where the SDK manager object is placed.
 */
#include "services/check_net_work_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "app/game_fixture.h"
#include "framework/game_config.h"
#include "framework/panel_base.h"
#include "host/desktop_host.h"
#include "services/check_net_work_page.h"
#include "services/sdk_manager.h"

namespace {

// The game with the desktop host, whose network key switches the network.
class CheckNetWorkTest : public GameTest {
 protected:
  // The fixture's host goes before the desktop one is installed, and `online` is set before the
  // scene loads, so the scene starts in the wanted state.
  void Boot(bool online) {
    host_.reset();
    host::DesktopHostOptions options;
    options.ads = host::AdPolicy::Auto;
    options.online = online;
    desktop_ = host::InstallDesktopHost(engine_, options);
    // Loaded as the game loads it, keeping the scene's own log filter.
    engine_.Scenes().LoadSceneNow(kGameSceneName);
  }
  // The key toggles, so the result depends on the state before: after Boot(true) the first call
  // goes offline and the second online. The frame lets the press be handled.
  void FlipNetwork() {
    engine_.GetInput().PressKey(std::string(host::DesktopHost::kNetworkKey));
    engine_.RunFrames(1);
  }
  // A panel that does not exist, or is hidden through a parent, counts as closed.
  bool NoticeOpen() {
    PanelBase* panel = Panel("NetWorkPanel");
    return panel && panel->gameObject()->activeInHierarchy();
  }

  std::shared_ptr<host::DesktopHost> desktop_;
};

TEST_F(CheckNetWorkTest, TheNetworkKeyOpensTheNoticeWithinFourSecondsAndClosesIt) {
  Boot(true);
  engine_.RunSeconds(1);
  EXPECT_FALSE(NoticeOpen());
  FlipNetwork();
  EXPECT_FALSE(desktop_->online());
  // One whole interval contains a poll wherever in its cycle the manager was when the network
  // changed.
  engine_.RunSeconds(CheckNetWorkManager::kCheckIntervalSeconds);
  EXPECT_TRUE(NoticeOpen());
  // Still offline: the notice stays through later polls.
  engine_.RunSeconds(CheckNetWorkManager::kCheckIntervalSeconds);
  EXPECT_TRUE(NoticeOpen());
  FlipNetwork();
  engine_.RunSeconds(CheckNetWorkManager::kCheckIntervalSeconds);
  EXPECT_FALSE(NoticeOpen());
}

TEST_F(CheckNetWorkTest, OfflineAtStartTheNoticeOpensAfterTheFirstWait) {
  Boot(false);
  // The two checks place the first wait between 0.2 and 0.4 seconds of engine time.
  engine_.RunSeconds(0.2);
  EXPECT_FALSE(NoticeOpen());
  engine_.RunSeconds(0.2);
  EXPECT_TRUE(NoticeOpen());
}

TEST_F(CheckNetWorkTest, OneManagerPollsAcrossSceneLoads) {
  Boot(true);
  engine_.RunFrames(2);
  // The scene is loaded a second time, yet one manager must remain.
  engine_.Scenes().LoadSceneNow(kGameSceneName);
  engine_.RunFrames(2);
  const auto managers = engine_.GetWorld().FindObjectsOfType<CheckNetWorkManager>();
  ASSERT_EQ(managers.size(), 1u);
  // It survives alone, not with the scene it came in.
  EXPECT_EQ(managers[0]->gameObject()->parent(), nullptr);
  // Shows that the remaining manager still polls after the reload.
  FlipNetwork();
  engine_.RunSeconds(CheckNetWorkManager::kCheckIntervalSeconds);
  EXPECT_TRUE(NoticeOpen());
}

TEST_F(CheckNetWorkTest, ThePageClosesItselfOnceOnline) {
  Boot(false);
  engine_.Scenes().LoadSceneNow(kStartSceneName);
  engine_.RunFrames(2);
  ASSERT_NE(UIManager::Instance().PushPage<CheckNetWorkPage>(), nullptr);
  engine_.RunFrames(3);
  EXPECT_NE(UIManager::Instance().FindActivePage("CheckNetWorkPage"), nullptr);
  FlipNetwork();
  // Two frames are enough here: the page does not wait for a poll interval.
  engine_.RunFrames(2);
  EXPECT_EQ(UIManager::Instance().FindActivePage("CheckNetWorkPage"), nullptr);
}

TEST_F(CheckNetWorkTest, TheSceneRunsInReleaseModeWithTheSdkManagerBesideIt) {
  Boot(true);
  engine_.RunFrames(1);
  EXPECT_FALSE(engine::Log::Passes(engine::LogLevel::Info));
  EXPECT_TRUE(engine::Log::Passes(engine::LogLevel::Exception));
  engine::GameObject* config = GameConfig::Instance()->gameObject();
  engine::GameObject* sdk = nullptr;
  for (SDKManager* m : engine_.GetWorld().FindObjectsOfType<SDKManager>()) sdk = m->gameObject();
  ASSERT_NE(sdk, nullptr);
  EXPECT_EQ(sdk->name(), "SDKManager");
  // The SDK object is a sibling of the config object, not its child.
  EXPECT_EQ(sdk->parent(), config->parent());
  EXPECT_EQ(engine::GameObject::FindInScenes(GameConfig::kDebugConsoleName), nullptr);
  // The log filter is global and was narrowed by the scene, so it is opened again for later tests.
  engine::Log::PassAll();
}

}  // namespace
