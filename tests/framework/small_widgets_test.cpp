/*
 * Checks small components that turn, time out, count down or convert game objects, along with an
 * outline mesh effect and a list shuffle. The timed tests build objects, advance the engine's
 * virtual clock and read the state left behind. The outline, particle and shuffle tests run no
 * frames, so they see only what the calls do at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/effects/particle_system.h"
#include "engine/effects/ui_particles.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/world/camera.h"
#include "engine_fixture.h"
#include "framework/change_all_particles_to_ui_particle.h"
#include "framework/change_rotator.h"
#include "framework/circle_work.h"
#include "framework/destroy_self.h"
#include "framework/list_extensions.h"
#include "framework/outline_sub.h"
#include "framework/rotate_self.h"

namespace {

using engine::GameObject;

// Quarter-second frames, so every expected value falls on a frame.
class SmallWidgetsTest : public EngineTest {
 protected:
  // A quarter is exact in binary, so adding up steps brings no rounding error.
  SmallWidgetsTest() { engine_.GetVirtualClock()->SetStep(0.25); }
};

// The cases add up: 2 seconds give 90 degrees, and 8 more make 10 seconds and 450, at 45 degrees a
// second. The starting x and y angles of 30 and 40 are overwritten with 0.
TEST_F(SmallWidgetsTest, RotateSelfTurnsAboutZWithoutWrapping) {
  GameObject* shine = GameObject::Create("shine");
  shine->SetLocalEulerAngles({30, 40, 0});
  auto* rotate = shine->AddComponent<RotateSelf>();
  const struct {
    double seconds;
    float angle;
  } cases[] = {{2, 90}, {8, 450}};
  for (const auto& c : cases) {
    engine_.RunSeconds(c.seconds);
    EXPECT_FLOAT_EQ(rotate->angle, c.angle);
    EXPECT_EQ(shine->localEulerAngles(), (engine::Vector3{0, 0, c.angle}));
  }
}

// The checks at 0.75 and 1.25 seconds lie on either side of the 1-second life.
TEST_F(SmallWidgetsTest, DestroySelfDestroysItsObjectAfterItsLiveTime) {
  const engine::Weak<GameObject> object = GameObject::Create("burst");
  object->AddComponent<DestroySelf>()->liveTime = 1;
  engine_.RunSeconds(0.75);
  EXPECT_TRUE(object);
  engine_.RunSeconds(0.5);
  EXPECT_FALSE(object);
}

// The camera is tilted and turned so that a label left at its default rotation would fail.
TEST_F(SmallWidgetsTest, ChangeRotatorFacesTheWayTheMainCameraFaces) {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->AddComponent<engine::Camera>();
  camera->SetLocalEulerAngles({50, 10, 0});
  GameObject* label = GameObject::Create("label");
  label->AddComponent<ChangeRotator>();
  engine_.Frame();
  const engine::Vector3 got = label->rotation().EulerAngles(), want = camera->rotation().EulerAngles();
  EXPECT_NEAR(got.x, want.x, 1e-3);
  EXPECT_NEAR(got.y, want.y, 1e-3);
  EXPECT_NEAR(got.z, want.z, 1e-3);
}

// After 5 of 20 seconds the fill is 15/20, or 0.75. At exactly 0 the ring is still shown; the next
// frame takes the time to -0.25, logs it and hides the ring. Showing it again resets the time to
// 20 at once, before a frame runs.
TEST_F(SmallWidgetsTest, CircleWorkCountsDownTwentySecondsHidesAndRestartsWhenShown) {
  GameObject* ring = GameObject::Create("ring");
  auto* fill = GameObject::Create("fill", ring)->AddComponent<engine::Image>();
  auto* circle = ring->AddComponent<CircleWork>();
  engine_.RunSeconds(5);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.75f);
  engine_.RunSeconds(15);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
  EXPECT_TRUE(ring->activeSelf());
  engine::LogCapture log;
  engine_.Frame();
  EXPECT_FALSE(ring->activeSelf());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "qorv :-0.25"));
  ring->SetActive(true);
  EXPECT_FLOAT_EQ(circle->remaining, 20);
  engine_.Frame();
  EXPECT_FLOAT_EQ(fill->fillAmount(), 19.75f / 20);
}

// The stream doubles in size, with the shifted copies of both rectangles ahead of all the
// originals, so the originals are drawn on top. An offset of (1, -1) moves a corner at (0, 0) to
// (1, -1).
TEST_F(SmallWidgetsTest, OutlineSubDrawsOneOffsetCopyBeneath) {
  // The using declaration lets the test call ModifyStream directly.
  struct Probe : OutlineSub {
    using OutlineSub::ModifyStream;
  } outline;
  outline.effectDistance = {1, -1};
  engine::UiMesh mesh;
  mesh.AddRect({0, 0, 4, 2}, {1, 1, 1, 1});
  mesh.AddRect({5, 0, 4, 2}, {1, 1, 1, 1});
  std::vector<engine::UiMesh::Corner> original, stream;
  mesh.GetUIVertexStream(0, original);
  stream = original;
  outline.ModifyStream(stream);
  ASSERT_EQ(stream.size(), 2 * original.size());
  for (size_t i = 0; i < original.size(); ++i) {
    EXPECT_EQ(stream[i].position, (engine::Vector2{original[i].position.x + 1, original[i].position.y - 1}));
    EXPECT_EQ(stream[original.size() + i].position, original[i].position);
  }
}

TEST_F(SmallWidgetsTest, ChangeAllParticlesDrawsActiveSystemsInTheInterfaceWithoutTouches) {
  GameObject* root = GameObject::Create("reward");
  GameObject* sparks = GameObject::Create("sparks", root);
  sparks->AddComponent<engine::ParticleSystem>();
  GameObject* hidden = GameObject::Create("hidden", root);
  hidden->AddComponent<engine::ParticleSystem>();
  // Must come before the converter is added, since conversion happens as soon as that component is
  // attached.
  hidden->SetActive(false);
  root->AddComponent<ChangeAllParticlesToUIParticle>();
  const auto* ui = sparks->GetComponent<engine::UIParticles>();
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(ui->raycastTarget());
  EXPECT_EQ(hidden->GetComponent<engine::UIParticles>(), nullptr);
}

// Shuffle empties the list it is given, and an empty list gives an empty result. The order is not
// fixed, so the result is sorted before it is compared.
TEST(ListExtensionsTest, ShuffleGivesAPermutationAndEmptiesTheList) {
  std::vector<int> list = {1, 2, 3};
  std::vector<int> shuffled = ListExtensions::Shuffle(list);
  EXPECT_TRUE(list.empty());
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, (std::vector<int>{1, 2, 3}));
  std::vector<std::string> empty;
  EXPECT_TRUE(ListExtensions::Shuffle(empty).empty());
}

}  // namespace
