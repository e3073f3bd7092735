// The cost of one frame of the object world: N active objects, each with one
// component that does a little work in Update.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace {

struct Spinner : engine::Component {
  float angle = 0;
  void Update() override { angle += 90.0f * engine::Time::DeltaTime(); }
};

void BM_FrameOfActiveObjects(benchmark::State& state) {
  engine::Engine engine;
  for (int64_t i = 0; i < state.range(0); ++i) engine::GameObject::Create("o")->AddComponent<Spinner>();
  engine.Frame();  // starts
  for (auto _ : state) engine.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfActiveObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
