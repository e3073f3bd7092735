/*
 * Checks the values the game starts from: the manager's defaults and elapsed-time arithmetic, the
 * numeric version code, and the launch component's flags and static instance across scene loads.
 * The manager is process-wide, so its fixture resets it around each test. The launch tests need a
 * local engine instead, because components and scene loads live in its world.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "app/current_bundle_version.h"
#include "app/game_launch.h"
#include "app/game_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

class GameManagerTest : public ::testing::Test {
 protected:
  // Clearing here and in TearDown keeps a startGameTime set by one test from reaching the next,
  // whichever test runs first.
  void SetUp() override { GameManager::SetInstance(nullptr); }
  void TearDown() override { GameManager::SetInstance(nullptr); }
};

TEST_F(GameManagerTest, InstanceIsOneObjectStartingAtZeroValues) {
  GameManager& manager = GameManager::Instance();
  EXPECT_EQ(&manager, &GameManager::Instance());
  EXPECT_EQ(manager.abGroup, "");
  EXPECT_FALSE(manager.inited || manager.fightSceneVisited || manager.guideDone || manager.praiseShown ||
               manager.interstitialAllowed);
  EXPECT_EQ(manager.adSecondsCounter, 0);
  EXPECT_EQ(manager.startGameTime, GameManager::TimePoint{});
}

struct ElapsedCase {
  GameManager::TimePoint::duration nowMinusStart;
  int32_t expected;
};

TEST_F(GameManagerTest, ElapsedSecondsAreWholeAndNeverNegative) {
  const GameManager::TimePoint start = std::chrono::system_clock::from_time_t(1'700'000'000);
  GameManager& manager = GameManager::Instance();
  manager.startGameTime = start;
  const ElapsedCase cases[] = {
      {seconds(90), 90},
      {seconds(90) + milliseconds(999), 90},
      {seconds(-30), 30},  // clock set back before the first start
      {-(seconds(30) + milliseconds(600)), 30},
      {seconds(0), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(manager.GetElapsedSeconds(start + c.nowMinusStart), c.expected);
}

TEST_F(GameManagerTest, ElapsedSecondsWithoutArgumentUseTheSystemClock) {
  GameManager& manager = GameManager::Instance();
  manager.startGameTime = std::chrono::system_clock::now() - std::chrono::hours(1);
  // The call reads the clock slightly later than the line above, so the true gap is just over 3600
  // s; cutting the fraction hides that.
  EXPECT_EQ(manager.GetElapsedSeconds(), 3600);
}

TEST(CurrentBundleVersionTest, CodeIsTheVersionDigitsJoined) {
  EXPECT_EQ(CurrentBundleVersion::version, "1.0.1");
  EXPECT_EQ(CurrentBundleVersion::GetBundleVersionCode(), 101);
  EXPECT_EQ(CurrentBundleVersion::bunldeVersionCode(), 101);
}

TEST(GameLaunchTest, EditorLoadModeIsOnlyTrueBeforeCreationInAScene) {
  GameLaunch loose;
  // This object was never added to a GameObject, so it still has its initial true; the one made
  // through AddComponent reads false.
  EXPECT_TRUE(loose.IsEditorLoadAsset);

  engine::Engine engine;
  GameLaunch* launch = engine::GameObject::Create("GameLaunch")->AddComponent<GameLaunch>();
  EXPECT_FALSE(launch->IsEditorLoadAsset);
  EXPECT_EQ(launch->matchMode, MatchMode::Horizontal);
}

TEST(GameLaunchTest, InstanceFollowsEachLoadOfGameAndReadsEmptyInTheFightWorld) {
  engine::Engine engine;
  engine.Scenes().Register(
      "Game", [](engine::Scene&) { engine::GameObject::Create("GameLaunch")->AddComponent<GameLaunch>(); });
  engine.Scenes().Register("Fight", [](engine::Scene&) {});

  engine.Scenes().LoadSceneNow("Game");
  GameLaunch* first = GameLaunch::_instance.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(engine.GetWorld().FindObjectOfType<GameLaunch>(), first);

  // LoadScene is given a frame to take effect, while LoadSceneNow above is checked at once.
  engine.Scenes().LoadScene("Game");
  engine.Frame();
  GameLaunch* second = GameLaunch::_instance.Get();
  ASSERT_NE(second, nullptr);
  // A count of one shows that the reload removed the first component as well as creating the
  // second.
  EXPECT_EQ(engine.GetWorld().FindObjectsOfType<GameLaunch>().size(), 1u);
  EXPECT_EQ(engine.GetWorld().FindObjectOfType<GameLaunch>(), second);

  engine.Scenes().LoadScene("Fight");
  engine.Frame();
  EXPECT_FALSE(GameLaunch::_instance);
}

}  // namespace
