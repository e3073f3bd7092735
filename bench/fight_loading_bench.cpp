// The fight world's loading page from the scene's load to the main page, on
// a record whose board holds 15 different heroes: the game time it takes
// ("game_s") against its bound, the 3 s minimum plus one frame for each
// hero model and each fixed step ("bound_s").
#include <benchmark/benchmark.h>

#include "booted_game.h"
#include "content/game_data_manager.h"
#include "engine/time.h"
#include "fight/start_scene.h"
#include "framework/ui_manager.h"

namespace {

// The headless clock's fixed step.
constexpr double kFrameSeconds = 1.0 / engine::Time::kDefaultTargetFrameRate;
constexpr int32_t kBoardHeroes[] = {101, 102, 103, 104, 105, 106, 107, 108,
                                    109, 110, 201, 202, 203, 204, 205};

void FillRecordBoard() {
  UserData& record = GameDataManager::Instance().userData;
  record.board.clear();
  int32_t cell = 1;
  for (int32_t id : kBoardHeroes) record.board[cell++] = id;
}

void BM_FightLoadingToMainPage(benchmark::State& state) {
  BootedGame& game = Game();
  double gameSeconds = 0, boundSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.ShowScene(kGameSceneName, 0.5);
    FillRecordBoard();
    state.ResumeTiming();
    game.engine.Scenes().LoadSceneNow(kStartSceneName);
    StartScene* loading = nullptr;
    int64_t frames = 0;
    while (!UIManager::Instance().FindActivePage("ShowInfoPage") && frames < 100000) {
      game.engine.Frame();
      ++frames;
      if (!loading) loading = game.engine.GetWorld().FindObjectOfType<StartScene>();
    }
    gameSeconds = double(frames) * kFrameSeconds;
    const int32_t steps = loading ? loading->fixedSteps + loading->roleSteps : 0;
    boundSeconds = StartScene::kMinLoadSeconds + steps * kFrameSeconds;
  }
  state.counters["game_s"] = gameSeconds;
  state.counters["bound_s"] = boundSeconds;
}

}  // namespace

BENCHMARK(BM_FightLoadingToMainPage)->Unit(benchmark::kMillisecond);
