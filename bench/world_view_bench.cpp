// The world view of a fight: both boards of heroes with their life bars,
// updated and drawn off screen at the reference resolution; and the ray
// casts that pointer dispatch and dragging make.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/effects/particle_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/world/camera.h"
#include "engine/world/collider.h"
#include "engine/world/physics.h"
#include "engine/world/sprite_renderer.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A hero picture: a soft-edged figure on a clear ground.
std::shared_ptr<engine::Sprite> HeroSprite() {
  // The figure is an ellipse cut off by the picture's edges. At dy = 0 the test below holds for dx
  // from -63 to 63, since 64 * 64 * 4 equals the limit of 16384. On the top row dy is -80, which
  // uses up 12800 and leaves room only for dx from -29 to 29.
  constexpr int kW = 128, kH = 160;
  auto texture = std::make_shared<engine::Texture>(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      int dx = x - kW / 2, dy = y - kH / 2;
      bool inside = dx * dx * 4 + dy * dy * 2 < kW * kW;
      texture->At(x, y) = inside ? 0xFF3080E0u : 0;
    }
  return engine::Sprite::Create(texture, {0, 0, kW, kH}, {0.5f, 0}, {}, 64);
}

GameObject* AddBarPart(GameObject* bar, const char* name, engine::Color color, float fill) {
  GameObject* o = GameObject::Create(name, bar);
  // The anchors span the whole parent and the size delta adds nothing, so the part takes the bar's
  // own size. The rect transform has to be added before rectTransform() is used on the next line.
  o->AddRectTransform()->SetAnchors({0, 0}, {1, 1});
  o->rectTransform()->SetSizeDelta({0, 0});
  auto* image = o->AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetRaycastTarget(false);
  // A full part stays a plain image, as the background does with fill 1. The life parts get 0.2 to
  // 0.925, so they all take the filled path.
  if (fill < 1) {
    image->SetType(engine::Image::Type::Filled);
    image->SetFillMethod(engine::Image::FillMethod::Horizontal);
    image->SetFillAmount(fill);
  }
  return o;
}

// Both curves end on the value they start with (0 for y, 1 for scale), so the one-second loop
// repeats without a jump.
constexpr const char* kBob = R"({"states": [{"name": "idle", "length": 1, "loop": true,
  "curves": {"y": [[0, 0], [0.5, 0.2], [1, 0]], "scale": [[0, 1], [0.5, 1.05], [1, 1]]}}]})";

// At 50 particles a second, each living one second, the steady count is 50, which is also the cap.
// The 20 effects together therefore keep about 1000 particles going.
constexpr const char* kSparks = R"({"duration": 1, "looping": true, "rateOverTime": 50, "maxParticles": 50,
  "startLifetime": 1, "startSpeed": [1, 3], "startSize": 0.4, "gravity": 2,
  "colorOverLifetime": [[0, "#ffd040ff"], [1, "#ff802000"]]})";

// 15 own heroes and 15 enemies (turned to face them), each bobbing by its
// animator under a life bar, and 20 particle effects of 50 particles.
void BuildFight() {
  auto bob = engine::AnimatorController::Parse("Bench/bob", kBob);
  auto sparks = engine::ParticleEffect::Parse("Bench/sparks", kSparks);
  for (int i = 0; i < 20; ++i) {
    GameObject* effect = GameObject::Create("effect");
    // The object is inactive while the component is added and given its effect, so activation
    // finds the effect already set.
    effect->SetActive(false);
    // Effects run from x = -6 to 5.4 in steps of 0.6, even ones at z = 6 and odd ones at z = -6.
    effect->SetLocalPosition({-6.0f + 0.6f * i, 1.5f, (i % 2 ? -6.0f : 6.0f)});
    effect->AddComponent<engine::ParticleSystem>()->effect = sparks;
    effect->SetActive(true);
  }
  GameObject* camera = GameObject::Create("Main Camera");
  camera->SetLocalEulerAngles({50, 0, 0});
  camera->AddComponent<engine::Camera>();
  auto sprite = HeroSprite();
  const float rows[] = {-12, -8, -4, 4, 8, 12};
  for (int i = 0; i < 30; ++i) {
    GameObject* hero = GameObject::Create("hero");
    // Five heroes to a row, 3 units apart: hero 17 has i % 5 = 2 and i / 5 = 3, so it stands at x
    // = 0, z = 4. The first 15 fill the rows with negative z, and the turned ones fill the rest.
    hero->SetLocalPosition({-6.0f + 3 * (i % 5), 0, rows[i / 5]});
    if (i >= 15) hero->SetLocalEulerAngles({0, 180, 0});
    hero->AddComponent<engine::Animator>()->SetController(bob);
    GameObject* body = GameObject::Create("body", hero);
    auto* s = body->AddComponent<engine::SpriteRenderer>();
    s->sprite = sprite;
    // Heroes 0, 7, 14, 21 and 28 are drawn half flashed and hero 3 outlined, so a few sprites
    // carry these settings while the others stay plain.
    s->flashAmount = i % 7 == 0 ? 0.5f : 0;
    s->outline = i == 3;

    GameObject* bar = GameObject::Create("life", hero);
    bar->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::WorldSpace;
    bar->AddRectTransform()->SetSizeDelta({160, 20});
    bar->SetLocalPosition({0, 3, 0});
    // The bar is laid out as 160 by 20 and scaled by 0.01, which makes it 1.6 by 0.2 in the world.
    bar->SetLocalScale({0.01f, 0.01f, 1});
    AddBarPart(bar, "bg", {0.1f, 0.1f, 0.1f, 0.8f}, 1);
    AddBarPart(bar, i < 15 ? "blueLife" : "redLife",
               i < 15 ? engine::Color{0.2f, 0.5f, 1, 1} : engine::Color{1, 0.2f, 0.2f, 1}, 0.2f + 0.025f * i);
  }
}

// The update alone: animators, particles, layout and dispatch, no drawing.
void BM_WorldViewUpdate30Sprites30Bars20Effects(benchmark::State& state) {
  // BuildFight is handed no engine, so this one must exist before it runs.
  engine::Engine engine;
  BuildFight();
  engine.RunFrames(45);  // effects at full flow
  for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_WorldViewUpdate30Sprites30Bars20Effects)->Unit(benchmark::kMicrosecond);

// Update and an off-screen render at 720x1280.
void BM_WorldViewFrame30Sprites30Bars20Effects(benchmark::State& state) {
  engine::Engine engine;
  // The engine gets only a raw pointer, so screen has to stay alive through all the frames below.
  auto screen = engine::SdlRenderer::Offscreen(720, 1280);
  engine.SetRenderer(screen.get());
  BuildFight();
  // The same warm-up as in the update benchmark, so the two results differ by the drawing.
  engine.RunFrames(45);
  for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_WorldViewFrame30Sprites30Bars20Effects)->Unit(benchmark::kMicrosecond);

// Rays through a grid of screen points into a board of 15 cells and 5
// pieces of scenery, against the board's mask.
void BM_Raycasts10000Against20Colliders(benchmark::State& state) {
  engine::Engine engine;
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetLocalPosition({0, 0, -8});
  cameraObject->SetLocalEulerAngles({50, 0, 0});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  for (int i = 0; i < 20; ++i) {
    GameObject* o = GameObject::Create(i < 15 ? "grid" : "scenery");
    // The mask 512 passed to Raycast is 1 << 9, so the cells on layer 9 can be hit while the
    // scenery on layer 10 is there only to be passed over. Changing a layer here means changing
    // the mask too.
    o->SetLayer(i < 15 ? 9 : 10);
    o->SetLocalPosition(i < 15 ? Vector3{-6.0f + 3 * (i % 5), 0, -12.0f + 4 * (i / 5)}
                               : Vector3{i * 2.0f - 35, 3, 2});
    // Cells stand 3 apart in x and 4 in z, so boxes of 2.8 by 3.8 leave gaps of 0.2 that a ray can
    // pass through.
    o->AddComponent<engine::BoxCollider>()->size = {2.8f, 0.2f, 3.8f};
  }
  engine.Frame();
  for (auto _ : state) {
    int hits = 0;
    for (int i = 0; i < 10000; ++i) {
      // The integer division makes a 100 by 100 grid over a 720x1280 screen: i = 250 gives column
      // 50 and row 2, that is the point (360, 25.6).
      engine::Ray ray =
          camera->ScreenPointToRay({static_cast<float>(i % 100) * 7.2f, static_cast<float>(i / 100) * 12.8f});
      hits += engine::Physics::Raycast(ray, engine::Physics::kInfinity, 512).has_value();
    }
    // Using the count keeps the compiler from dropping the ray casts as dead code.
    benchmark::DoNotOptimize(hits);
  }
  // Counts rays, not passes, so the reported rate is rays per second.
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Raycasts10000Against20Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
