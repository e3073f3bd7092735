// fightsim's fight, through its library: a 15 against 15 fight on the
// highest stage of the compiled content, as fight seconds simulated per
// second of the fight's own run (x_realtime; CPU time, which is the
// wall-clock time of a machine that runs nothing else). Set-up is not timed.
//
// The fight boots its own copy of the fight world's process-wide managers,
// so it runs before the benchmarks that share one booted game (this file
// links ahead of theirs) or alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/game_data_manager.h"
#include "engine/log.h"
#include "fightsim/fight_sim.h"

namespace {

// The stage table's last row; stages past it play it again.
constexpr int32_t kHighestStage = 61;
constexpr const char* kOwnBoard =
    "1:206,2:206,3:206,4:206,5:206,6:106,7:106,8:106,9:106,10:106,11:106,12:106,13:106,14:106,15:106";
constexpr const char* kEnemyBoard =
    "1:205,2:205,3:205,4:205,5:205,6:105,7:105,8:105,9:105,10:105,11:106,12:106,13:106,14:106,15:106";

void BM_FightSimHighestStage15v15(benchmark::State& state) {
  if (GameDataManager::HasInstance()) {
    state.SkipWithError("a booted game shares the process: run this benchmark first or alone");
    return;
  }
  double simulated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto fight =
        std::make_unique<fightsim::StageFight>(kHighestStage, kOwnBoard, GAME_CONTENT_DIR, kEnemyBoard);
    state.ResumeTiming();
    const auto result = fight->Run();
    state.PauseTiming();
    simulated += result["steps"].is_null() ? 0 : result["steps"].get<double>() / 45;
    fight.reset();
    engine::Log::SetEchoToStderr(false);
    state.ResumeTiming();
  }
  state.counters["x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FightSimHighestStage15v15)->Unit(benchmark::kMillisecond);

}  // namespace
