// A full off-screen frame of the widget demo at 720x1280: update, layout,
// dispatch and software rendering of every widget.
#include <benchmark/benchmark.h>

#include "app/engine_demo.h"
#include "engine/engine.h"
#include "engine/render/sdl_renderer.h"

namespace {

void BM_OffscreenDemoFrame720x1280(benchmark::State& state) {
  auto renderer = engine::SdlRenderer::Offscreen(720, 1280);
  engine::Engine engine;
  engine.SetRenderer(renderer.get());
  RegisterEngineDemo(engine.Scenes());
  engine.Scenes().LoadSceneNow(kEngineDemoSceneName);
  engine.RunFrames(3);  // glyphs and textures in place
  for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_OffscreenDemoFrame720x1280)->Unit(benchmark::kMillisecond);

}  // namespace
