#include <benchmark/benchmark.h>

#include <vector>

#include "engine/effects/particle_effect.h"
#include "engine/effects/particle_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace {

// One simulation step of 20 effects on screen at once, each holding about
// 50 particles (a steady 50 a second living a second), with gravity and
// curves over their lives.
void BM_Step20EffectsOf50Particles(benchmark::State& state) {
  engine::Engine engine;
  auto fx = engine::ParticleEffect::Parse("bench", R"({"duration": 1, "looping": true, "rateOverTime": 50,
    "startLifetime": 1, "startSpeed": [1, 3], "startSize": [0.1, 0.3], "gravity": 4,
    "shape": {"type": "sphere", "radius": 0.5},
    "colorOverLifetime": [[0, "#ffffffff"], [0.7, "#ffcc00ff"], [1, "#ff000000"]],
    "sizeOverLifetime": [[0, 1], [1, 0.2]]})");
  std::vector<engine::ParticleSystem*> systems;
  for (int i = 0; i < 20; ++i) {
    auto* ps = engine::GameObject::Create("fx")->AddComponent<engine::ParticleSystem>();
    ps->effect = fx;
    systems.push_back(ps);
  }
  engine.RunFrames(90);  // past the first life, to the steady count
  size_t particles = 0;
  for (auto _ : state) {
    for (engine::ParticleSystem* ps : systems) ps->Simulate(1.0f / 45);
    particles = 0;
    for (engine::ParticleSystem* ps : systems) particles += ps->particles().size();
    benchmark::DoNotOptimize(particles);
  }
  state.counters["particles"] = double(particles);
}
BENCHMARK(BM_Step20EffectsOf50Particles);

}  // namespace
