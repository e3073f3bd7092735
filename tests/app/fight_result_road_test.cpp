// The road through the fight result page on the booted game: the merge
// world's fight button, stage 1's guide and fight, the result page stopped
// with a video, the main page back with the board of stage 2; stage 2's
// guide and fight to its result page; and a relaunch on the same data
// folder that finds stage 3 with the board and the gold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/game_fixture.h"
#include "content/game_data_manager.h"
#include "engine/animation/animator.h"
#include "engine/input.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "engine/world/camera.h"
#include "fight/game_over_page.h"
#include "fight/role.h"
#include "fight/show_info_page.h"
#include "fight/start_scene.h"
#include "framework/game_utils.h"
#include "framework/ui_manager.h"
#include "host/host.h"

namespace {

using Board = std::map<int32_t, int32_t>;

class FightResultRoadTest : public GameTest {
 protected:
  FightResultRoadTest() { WriteSaveWithTwoMerges(); }

  static GameDataManager& Data() { return GameDataManager::Instance(); }
  static ShowInfoPage* Main() {
    return dynamic_cast<ShowInfoPage*>(UIManager::Instance().FindActivePage("ShowInfoPage"));
  }
  static GameOverPage* Result() { return UIManager::Instance().FindActiveOf<GameOverPage>(); }

  // From the merge world's fight button to the main page, in `engine`.
  void EnterFightWorld(engine::Engine& engine) {
    engine.Scenes().LoadSceneNow(kGameSceneName);
    engine::Log::PassAll();
    engine.RunSeconds(3);  // past the splash
    engine.RunFrames(1);
    engine::GameObject* fightButton = Node("bottomNode/otherGameBtn");
    ASSERT_NE(fightButton, nullptr);
    const engine::Vector2 at = engine::UiSystem::ScreenRectOf(fightButton).center();
    engine.GetInput().PressPointer(at);
    engine.GetInput().ReleasePointer(at);
    for (int i = 0; i < 45 * 10 && !Main(); ++i) engine.Frame();
    engine.RunFrames(2);
    ASSERT_NE(Main(), nullptr);
  }
  // A press on one own cell, moves over the board and the release on another.
  void Drag(int32_t from, int32_t to) {
    auto at = [](int32_t cell) {
      return engine::Camera::main()->WorldToScreenPoint(Main()->cellObjects.at(cell)->position());
    };
    engine::InputState& input = engine::Engine::Get().GetInput();
    input.PressPointer(at(from));
    engine::Engine::Get().RunFrames(2);
    for (int step = 1; step <= 8; ++step) {
      const engine::Vector2 a = at(from), b = at(to);
      input.MovePointer(a + (b - a) * (float(step) / 8));
      engine::Engine::Get().RunFrames(1);
    }
    input.ReleasePointer(at(to));
    engine::Engine::Get().RunFrames(2);
  }
  // Presses the fight button and runs the fight until the result page is open.
  void FightToResult() {
    Tap("ShowInfoPage/info@/playBtn@");
    ASSERT_TRUE(Data().inFight);
    for (int i = 0; i < 45 * 120 && Data().inFight; ++i) engine_.Frame();
    ASSERT_FALSE(Data().inFight) << "the fight ended";
    for (int i = 0; i < 45 * 3 && !Result(); ++i) engine_.Frame();
    ASSERT_NE(Result(), nullptr);
    engine_.RunFrames(1);
  }
  size_t LiveEnemies() const {
    size_t n = 0;
    for (const auto& enemy : Data().enemyRoles) n += enemy && enemy->life > 0;
    return n;
  }
};

TEST_F(FightResultRoadTest, TwoGuidedFightsThroughTheResultPageEveryMainPageButtonAndARelaunchOnStageThree) {
  ASSERT_NO_FATAL_FAILURE(EnterFightWorld(engine_));
  ASSERT_EQ(Data().userData.stage, 1);

  // Stage 1: the long-range hero, the melee hero moved to the front, the fight.
  Tap("ShowInfoPage/info@/summonBtn@/addLongGoldBtn@");
  ASSERT_EQ(Data().userData.board, (Board{{2, 201}, {3, 101}}));
  Drag(3, 13);
  ASSERT_EQ(Data().userData.board, (Board{{2, 201}, {13, 101}}));
  FightToResult();
  ASSERT_EQ(Data().userData.stage, 2);
  EXPECT_EQ(Main()->pageAnimator->GetCurrentStateName(), "hide") << "the main page made way";
  GameOverPage& first = *Result();
  EXPECT_TRUE(first.isWin);
  EXPECT_TRUE(first.victoryNode->activeSelf());
  EXPECT_EQ(first.victoryReward->text(), "+10");

  // The wheel stopped with a video, paid once, and the page closes.
  const double goldBefore = Data().userData.gold;
  host_->QueueAdOutcome(host::AdOutcome::Reward);
  Tap("GameOverPage/spinBtn@");
  const int32_t multiplier = first.wheelMultiplier;
  engine_.RunSeconds(0.1);
  EXPECT_EQ(Data().userData.gold, goldBefore + 10 * multiplier);
  EXPECT_EQ(Data().userData.wheelCount, 1);
  engine_.RunSeconds(0.7);
  EXPECT_EQ(Result(), nullptr) << "closed";

  // The main page comes back over the board of stage 2.
  ShowInfoPage& main = *Main();
  EXPECT_EQ(main.pageAnimator->GetCurrentStateName(), "show");
  EXPECT_EQ(main.stageLabel->text(), "关卡2");
  EXPECT_EQ(LiveEnemies(), 2u) << "stage 2's two enemies";
  EXPECT_EQ(Data().userData.board, (Board{{2, 201}, {13, 101}}));
  EXPECT_EQ(main.goldLabel->text(), GameUtils::FormatBigNumber(Data().userData.gold));
  engine_.RunSeconds(1.6);
  EXPECT_TRUE(main.info->activeSelf());
  EXPECT_FALSE(main.black->activeSelf());

  // Stage 2: a second melee hero merged into the first, then the fight.
  Tap("ShowInfoPage/info@/summonBtn@/addShortGoldBtn@");
  ASSERT_EQ(Data().userData.board, (Board{{2, 201}, {3, 101}, {13, 101}}));
  Drag(3, 13);
  engine_.RunSeconds(5);  // the new level's show
  ASSERT_EQ(Data().userData.board, (Board{{2, 201}, {13, 102}}));
  // Level 2 is new: its page offers gold for a video; thanks, no.
  ASSERT_NE(UIManager::Instance().FindActivePage("NewRolePage"), nullptr);
  engine_.RunSeconds(2.1);
  Tap("NewRolePage/thanksBtn@");
  engine_.RunFrames(2);
  ASSERT_EQ(UIManager::Instance().FindActivePage("NewRolePage"), nullptr);
  FightToResult();
  ASSERT_EQ(Data().userData.stage, 3) << "stage 2 won";
  engine_.RunSeconds(2.1);
  Tap("GameOverPage/thankBtn@");
  engine_.RunSeconds(0.8);
  EXPECT_EQ(Result(), nullptr);
  EXPECT_EQ(Main()->stageLabel->text(), "关卡3");

  // From stage 3 every button of the main page leads to its page and back.
  engine_.RunSeconds(1.6);
  const struct {
    const char* button;
    const char* page;
    const char* close;
  } pages[] = {
      {"ShowInfoPage/info@/settingBtn@", "SettingPage", "SettingPage/bg/closeBtn@"},
      {"ShowInfoPage/info@/handbookBtn@", "HandBookPage", "HandBookPage/bg/closeBtn@"},
      {"ShowInfoPage/info@/callHeroBtn@", "SummonPage", "SummonPage/bg/closeBtn@"},
      {"ShowInfoPage/diamondbg@/buyDiamond@", "BuyDiamondPage", "BuyDiamondPage/pageBg@/closeBtn@"},
  };
  for (const auto& [button, page, close] : pages) {
    Tap(button);
    EXPECT_NE(UIManager::Instance().FindActivePage(page), nullptr) << button;
    Tap(close);
    EXPECT_EQ(UIManager::Instance().FindActivePage(page), nullptr) << close;
    EXPECT_EQ(UIManager::Instance().GetPage(), Main()) << "back on the main page";
  }

  const double gold = Data().userData.gold;
  const int32_t diamonds = Data().userData.diamonds;
  const Board board = Data().userData.board;

  Relaunch([&](engine::Engine& next) {
    ASSERT_NO_FATAL_FAILURE(EnterFightWorld(next));
    EXPECT_EQ(Data().userData.stage, 3);
    EXPECT_EQ(Data().userData.gold, gold);
    EXPECT_EQ(Data().userData.diamonds, diamonds);
    EXPECT_EQ(Data().userData.board, board);
    EXPECT_EQ(Main()->stageLabel->text(), "关卡3");
    EXPECT_EQ(Data().roles.size(), board.size()) << "the board rebuilt";
  });
}

}  // namespace
