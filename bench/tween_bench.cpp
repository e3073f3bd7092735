#include <benchmark/benchmark.h>

#include <vector>

#include "engine/engine.h"
#include "engine/tween.h"

namespace {

// One tweens step over 1,000 running float tweens; endless loops keep them
// all running however long the benchmark goes on.
void BM_Step1000Tweens(benchmark::State& state) {
  engine::Engine engine;
  std::vector<float> values(1000);
  for (float& v : values)
    engine::Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.5f)
        .SetLoops(-1, engine::LoopType::Yoyo);
  engine.Frame();  // past the frame they were made in, with a frame's delta
  for (auto _ : state) {
    engine.Tweens().Step();
    benchmark::DoNotOptimize(values.data());
  }
}
BENCHMARK(BM_Step1000Tweens);

}  // namespace
