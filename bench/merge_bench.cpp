// One headless frame of the merge world while each panel animates (updates,
// routines, tweens, animators, layout), and the same frame drawn off-screen.
#include <benchmark/benchmark.h>

#include <functional>

#include "booted_game.h"
#include "engine/engine.h"
#include "framework/panel_manager.h"
#include "merge/collect_panel.h"
#include "merge/main_panel.h"
#include "merge/mix_end_panel.h"
#include "merge/mix_manager.h"
#include "merge/mix_panel.h"

namespace {

// Opens a panel afresh, then times frames while its animation runs; the
// panel is reopened whenever its animation would have ended.
void FramesOf(benchmark::State& state, const std::function<void()>& open, double animationSeconds,
              engine::Renderer* renderer) {
  BootedGame& game = Game();
  // Returns at once when the scene is already showing, so the 3 seconds of settling are run only
  // after a load.
  game.ShowScene(kGameSceneName, 3);
  game.engine.SetRenderer(renderer);
  // Counted in frames at 45 per second: a 2 second animation gives 90 frames per opening, a 10
  // second one 450.
  const int framesPerOpen = static_cast<int>(animationSeconds * 45);
  // Starting at the full count makes the first iteration open the panel, through the same branch
  // as later reopenings.
  int frames = framesPerOpen;
  for (auto _ : state) {
    if (frames == framesPerOpen) {
      // Opening, with the closing and the frames it runs, stays out of the measured time; the
      // first frame after it is timed.
      state.PauseTiming();
      open();
      frames = 0;
      state.ResumeTiming();
    }
    game.engine.Frame();
    ++frames;
  }
  // The booted game is shared by later benchmarks, which would otherwise go on drawing to this
  // renderer.
  game.engine.SetRenderer(nullptr);
}

// Closes all four panels, whichever benchmark ran before, and runs two frames before opening, so a
// panel left open by the previous round is not simply kept.
void OpenOnly(const std::function<void()>& open) {
  PanelManager& panels = PanelManager::Instance();
  for (const char* name : {"MainPanel", "MixPanel", "MixEndPanel", "CollectPanel"}) panels.ClosePanel(name);
  Game().engine.RunFrames(2);
  open();
}

// The managers are looked up inside the lambdas, so nothing is booted while these globals are
// initialised; FramesOf has the game up before it calls them.
const std::function<void()> kHome = [] { OpenOnly([] { PanelManager::Instance().OpenPanel<MainPanel>(); }); };
const std::function<void()> kChoice = [] {
  OpenOnly([] { PanelManager::Instance().OpenPanel<MixPanel>(); });
};
const std::function<void()> kResult = [] {
  OpenOnly([] { PanelManager::Instance().OpenPanel<MixEndPanel>(PanelArgs{int32_t(11), int32_t(12)}); });
};
const std::function<void()> kCollection = [] {
  // Set again before each opening and not restored, so the shared manager keeps these six entries
  // afterwards.
  MixManager::Instance().unlockMixList = {"1112", "1113", "1213", "2122", "2123", "3132"};
  OpenOnly([] { PanelManager::Instance().OpenPanel<CollectPanel>(PanelArgs{std::string("1112")}); });
};

void BM_HomePanelFrame(benchmark::State& state) { FramesOf(state, kHome, 2, nullptr); }
void BM_ChoicePanelFrame(benchmark::State& state) { FramesOf(state, kChoice, 1, nullptr); }
void BM_ResultPanelFrame(benchmark::State& state) { FramesOf(state, kResult, 10, nullptr); }
void BM_CollectionPanelFrame(benchmark::State& state) { FramesOf(state, kCollection, 1, nullptr); }
BENCHMARK(BM_HomePanelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChoicePanelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResultPanelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollectionPanelFrame)->Unit(benchmark::kMicrosecond);

// The first call boots the game if needed and makes the renderer; later calls return the same one,
// which the game owns.
engine::Renderer* Offscreen() { return Game().Offscreen(); }
void BM_HomePanelFrameDrawnOffscreen(benchmark::State& state) { FramesOf(state, kHome, 2, Offscreen()); }
void BM_ChoicePanelFrameDrawnOffscreen(benchmark::State& state) { FramesOf(state, kChoice, 1, Offscreen()); }
void BM_ResultPanelFrameDrawnOffscreen(benchmark::State& state) { FramesOf(state, kResult, 10, Offscreen()); }
void BM_CollectionPanelFrameDrawnOffscreen(benchmark::State& state) {
  FramesOf(state, kCollection, 1, Offscreen());
}
BENCHMARK(BM_HomePanelFrameDrawnOffscreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChoicePanelFrameDrawnOffscreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResultPanelFrameDrawnOffscreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollectionPanelFrameDrawnOffscreen)->Unit(benchmark::kMicrosecond);

}  // namespace
