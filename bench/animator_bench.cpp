#include <benchmark/benchmark.h>

#include "engine/animation/animation_events.h"
#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace {

struct Footfall : engine::Component {
  int steps = 0;
  void Step() { ++steps; }
};

constexpr const char* kBob = R"({"states": [{"name": "bob", "length": 1, "loop": true,
  "events": [{"time": 0.5, "function": "Step"}],
  "curves": {"y": [[0, 0], [0.25, 0.3], [0.5, 0], [0.75, 0.3], [1, 0]],
             "scale": [[0, 1], [0.5, 1.05], [1, 1]]}}]})";

// One Animate step over a board's worth of heroes: 30 animators bobbing and
// scaling, each with an event per loop.
void BM_Step30Animators(benchmark::State& state) {
  engine::Engine engine;
  engine::AnimationEvents::Register<Footfall>("Step", &Footfall::Step);
  auto controller = engine::AnimatorController::Parse("Anim/Bob", kBob);
  for (int i = 0; i < 30; ++i) {
    engine::GameObject* hero = engine::GameObject::Create("hero");
    hero->AddComponent<Footfall>();
    hero->AddComponent<engine::Animator>()->SetController(controller);
  }
  engine.Frame();  // a frame's delta for the steps below
  for (auto _ : state) engine::AnimatorSystem::Step();
}
BENCHMARK(BM_Step30Animators);

}  // namespace
