// One headless frame of the fight world's board with 30 heroes idling, their
// life bars and the airplane crossing the sky; one frame of the main page
// while those 30 heroes fight, with its labels and life bars; and both drawn
// off-screen.
#include <benchmark/benchmark.h>

#include "booted_game.h"
#include "content/game_data_manager.h"
#include "engine/game_object.h"
#include "engine/template.h"
#include "engine/world.h"
#include "fight/board_hero.h"
#include "fight/game_over_page.h"
#include "fight/role.h"
#include "fight/show_info_page.h"
#include "framework/ui_manager.h"

namespace {

constexpr int32_t kMeleeHero = 105, kRangedHero = 205;

// Puts a hero on every cell of the side that has none yet.
void FillSide(bool isEnemy) {
  GameDataManager& data = GameDataManager::Instance();
  engine::GameObject* actors = Game().engine.GetWorld().Find("actorNode");
  for (int32_t cell = 1; cell <= 15; ++cell) {
    bool taken = false;
    for (const auto& role : isEnemy ? data.enemyRoles : data.roles)
      taken = taken || (role && role->brickIndex == cell);
    if (taken) continue;
    const int32_t id = cell > 5 ? kMeleeHero : kRangedHero;
    const RoleData& row = *data.GetRoleData(id);
    PlaceBoardHero(data.GetModel(row.model)->Instantiate(actors), row, isEnemy, cell);
  }
}

void ShowFullBoard() {
  BootedGame& game = Game();
  if (game.engine.Scenes().ActiveSceneName() == kStartSceneName &&
      GameDataManager::Instance().roles.size() == 15)
    return;
  game.ShowScene(kStartSceneName, 4);
  FillSide(false);
  FillSide(true);
  game.engine.RunFrames(2);
}

void BoardFrames(benchmark::State& state, engine::Renderer* renderer) {
  ShowFullBoard();
  BootedGame& game = Game();
  game.engine.SetRenderer(renderer);
  GameDataManager& data = GameDataManager::Instance();
  data.StartAirplane();
  for (auto _ : state) {
    // A flight that ended waits hidden at the far side: send the next one.
    if (engine::GameObject* plane = data.airplane.Get();
        plane && !plane->activeSelf() && plane->localPosition().x > 0) {
      state.PauseTiming();
      data.StartAirplane();
      state.ResumeTiming();
    }
    game.engine.Frame();
  }
  game.engine.SetRenderer(nullptr);
}

// A fight that ended opens its result page a moment later, over the main
// page; as in play, the player thanks it away and the main page comes back
// before the next fight, so that no frame is timed under a result page.
void DismissResult() {
  BootedGame& game = Game();
  UIManager& pages = UIManager::Instance();
  for (int frame = 0; frame < 45 * 5 && !pages.FindActiveOf<GameOverPage>(); ++frame) game.engine.Frame();
  if (auto* result = pages.FindActiveOf<GameOverPage>()) result->ThankBtnClicked();
  game.engine.RunSeconds(3);
}

// The main page's fight button on a full board, as a player presses it.
void StartFullFight() {
  auto* page = dynamic_cast<ShowInfoPage*>(UIManager::Instance().FindActivePage("ShowInfoPage"));
  page->RebuildBoard();
  FillSide(false);
  FillSide(true);
  page->OnPlayBtnClicked();
}

void FightFrames(benchmark::State& state, engine::Renderer* renderer) {
  ShowFullBoard();
  BootedGame& game = Game();
  game.engine.SetRenderer(renderer);
  StartFullFight();
  for (auto _ : state) {
    if (!GameDataManager::Instance().inFight) {
      state.PauseTiming();
      DismissResult();
      StartFullFight();
      state.ResumeTiming();
    }
    game.engine.Frame();
  }
  game.engine.SetRenderer(nullptr);
}

void BM_FightBoardFrame(benchmark::State& state) { BoardFrames(state, nullptr); }
void BM_FightBoardFrameDrawnOffscreen(benchmark::State& state) { BoardFrames(state, Game().Offscreen()); }
void BM_FightMainPageFrame(benchmark::State& state) { FightFrames(state, nullptr); }
void BM_FightMainPageFrameDrawnOffscreen(benchmark::State& state) { FightFrames(state, Game().Offscreen()); }
BENCHMARK(BM_FightBoardFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FightBoardFrameDrawnOffscreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FightMainPageFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FightMainPageFrameDrawnOffscreen)->Unit(benchmark::kMicrosecond);

}  // namespace
