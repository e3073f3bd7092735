/*
 * Plays keyframed poses on one picture and compares them with values worked out by hand. The
 * fixture installs an asset loader that knows a single sprite, parses the shared JSON and puts a
 * SkeletonAnimation on a canvas; each frame then moves the clock by a quarter second, so a number
 * of frames stands for an exact time. The tests go from parsing through playing and looping to the
 * drawn mesh. The last one uses the plain engine fixture and loads the same data from files
 * through Resources.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/component_registry.h"
#include "engine/delegate.h"
#include "engine/effects/skeletal_animation.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/ui/canvas.h"
#include "engine_fixture.h"
#include "ui_test_support.h"

using engine::AssetError;
using engine::Color;
using engine::GameObject;
using engine::LogLevel;
using engine::SkeletonAnimation;
using engine::SkeletonData;
using engine::SkeletonPose;
using engine::Vector2;

namespace {

constexpr float kEps = 1e-4f;

// A pop from 0.5 to 1.5 and back to 1 over a second, with a wobble and a
// fade in; asset fields find the one picture "Art/gold".
constexpr const char* kGold = R"({"sprite": "Art/gold", "animations": {
  "animation": {"scale": [[0, [0.5, 0.5]], [0.5, [1.5, 1.5]], [1, [1, 1]]],
                "rotation": [[0.5, 0], [0.75, 90], [1, 0]],
                "offset": [[0, [0, -20]], [0.5, [0, 0]]],
                "color": [[0, "#ffffff00"], [0.25, "#ffffffff"]]},
  "idle": {"rotation": [[0, -5], [0.5, 5]]}}})";

class SkeletalTest : public EngineTest {
 protected:
  SkeletalTest() {
    // Must be set before Parse runs below, as Parse looks up the sprite through it. A wrong path
    // or a type other than Sprite gives null.
    engine::ComponentRegistry::SetAssetLoader([this](const std::string& path, std::type_index type) {
      return path == "Art/gold" && type == typeid(engine::Sprite) ? sprite_ : nullptr;
    });
    // Quarter-second frames land exactly on the keys.
    engine_.GetVirtualClock()->SetStep(0.25);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* node = GameObject::Create("getGold", canvas);
    // 40 wide and 20 high with the pivot in the middle, the base for the mesh sizes checked later.
    PlaceRect(node, {100, 100, 40, 20})->SetPivot({0.5f, 0.5f});
    gold_ = node->AddComponent<SkeletonAnimation>();
    gold_->SetSkeletonData(SkeletonData::Parse("Anim/gold", kGold));
  }
  // The loader is shared by the whole process and its lambda holds this fixture, so it has to go
  // before the fixture does.
  ~SkeletalTest() override { engine::ComponentRegistry::SetAssetLoader(nullptr); }

  std::shared_ptr<engine::Sprite> sprite_ =
      engine::Sprite::Create(std::make_shared<engine::Texture>(8, 8), {0, 0, 8, 8});
  SkeletonAnimation* gold_;
};

// Of the colour only alpha is compared, since the keys in kGold change nothing else.
void ExpectPose(const SkeletonPose& got, Vector2 offset, float rotation, Vector2 scale, float alpha) {
  EXPECT_NEAR(got.offset.x, offset.x, kEps);
  EXPECT_NEAR(got.offset.y, offset.y, kEps);
  EXPECT_NEAR(got.rotation, rotation, kEps);
  EXPECT_NEAR(got.scale.x, scale.x, kEps);
  EXPECT_NEAR(got.scale.y, scale.y, kEps);
  EXPECT_NEAR(got.color.a, alpha, kEps);
}

TEST_F(SkeletalTest, ParsesTheAnimationsAndTheirLengths) {
  const SkeletonData& data = *gold_->skeletonData();
  EXPECT_EQ(data.sprite, sprite_);
  EXPECT_EQ(data.path(), "Anim/gold");
  ASSERT_NE(data.FindAnimation("animation"), nullptr);
  // An animation lasts until the latest key of its channels: scale and rotation end at 1 s
  // although offset stops at 0.5 s.
  EXPECT_FLOAT_EQ(data.FindAnimation("animation")->duration, 1);
  EXPECT_FLOAT_EQ(data.FindAnimation("idle")->duration, 0.5f);
  EXPECT_EQ(data.FindAnimation("spin"), nullptr);
}

// Each text need only occur within the message, so some cases give just the route into the
// document: animation, then channel, then fault.
TEST_F(SkeletalTest, BadDataIsRejectedNamingTheAssetAndKey) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {"{oops", "skeleton 'Anim/bad': expected a JSON object"},
      {R"({"animations": {}})", "skeleton 'Anim/bad': 'sprite' is missing"},
      {R"({"sprite": "Art/none"})", "skeleton 'Anim/bad': 'sprite': sprite 'Art/none' not found"},
      {R"({"sprite": "Art/gold", "bones": 1})", "skeleton 'Anim/bad': 'bones': unknown key"},
      {R"({"sprite": "Art/gold", "animations": {"a": {}}})", "'animations': 'a': expected {"},
      {R"({"sprite": "Art/gold", "animations": {"a": {"spin": [[0, 1]]}}})",
       "skeleton 'Anim/bad': 'animations': 'a': 'spin': unknown channel"},
      {R"({"sprite": "Art/gold", "animations": {"a": {"rotation": [[1, 0], [0.5, 1]]}}})",
       "'animations': 'a': 'rotation': key times must not decrease"},
      {R"({"sprite": "Art/gold", "animations": {"a": {"scale": [[0, 1]]}}})",
       "'animations': 'a': 'scale': expected [x, y]"},
      {R"({"sprite": "Art/gold", "animations": {"a": {"offset": [[-1, [0, 0]]]}}})",
       "'animations': 'a': 'offset': key times must not be negative"},
  };
  for (const Case& c : cases) {
    try {
      SkeletonData::Parse("Anim/bad", c.json);
      // Reached only if Parse did not throw, that is, if it took bad data. Another kind of
      // exception is not caught here and fails the test as well.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

// The reward pages' call: reset to the setup pose, play "animation" once.
TEST_F(SkeletalTest, PlayedOnceItPosesThePictureThenHoldsTheEndUntilReset) {
  int completions = 0;
  gold_->onComplete = engine::Delegate<>([&] { ++completions; });
  gold_->SetToSetupPose();
  gold_->SetAnimation(0, "animation", false);
  EXPECT_TRUE(gold_->isPlaying());
  // SetAnimation poses the picture itself. Waiting for the next frame would show it for a moment
  // at full size and opaque.
  ExpectPose(gold_->pose(), {0, -20}, 0, {0.5f, 0.5f}, 0);  // its first frame at once

  struct Step {
    Vector2 offset;
    float rotation;
    Vector2 scale;
    float alpha;
  };
  // Values between keys are linear. At 0.25 s, half way to the key at 0.5 s, offset goes from -20
  // to -10 and scale from 0.5 to 1; at 0.75 s scale is half way from 1.5 to 1, so 1.25. Offset
  // stays at 0 after its last key.
  const Step steps[] = {{{0, -10}, 0, {1, 1}, 1},         // 0.25 s
                        {{0, 0}, 0, {1.5f, 1.5f}, 1},     // 0.5 s
                        {{0, 0}, 90, {1.25f, 1.25f}, 1},  // 0.75 s
                        {{0, 0}, 0, {1, 1}, 1}};          // 1 s: the end
  for (const Step& s : steps) {
    engine_.RunFrames(1);
    ExpectPose(gold_->pose(), s.offset, s.rotation, s.scale, s.alpha);
  }
  EXPECT_FALSE(gold_->isPlaying());
  EXPECT_EQ(completions, 1);
  // Two more seconds, in which a finished animation must not complete again.
  engine_.RunFrames(8);
  EXPECT_EQ(completions, 1);

  gold_->SetAnimation(0, "animation", false);
  engine_.RunFrames(2);
  // Shows that the pose really was away from the default, so that the reset below proves
  // something.
  EXPECT_NE(gold_->pose(), SkeletonPose{});
  gold_->SetToSetupPose();
  EXPECT_EQ(gold_->pose(), SkeletonPose{});
}

TEST_F(SkeletalTest, ALoopCompletesEachTimeRound) {
  int completions = 0;
  gold_->onComplete = engine::Delegate<>([&] { ++completions; });
  gold_->SetAnimation(0, "idle", true);
  engine_.RunFrames(5);  // 1.25 s of a 0.5 s loop
  // Rounds end at 0.5 s and 1.0 s; the third is only half done.
  EXPECT_EQ(completions, 2);
  EXPECT_TRUE(gold_->isPlaying());
  // Half way from -5 to 5, which is 0.
  EXPECT_NEAR(gold_->pose().rotation, -5 + 10 * 0.5f, kEps);  // 0.25 s into the third round
}

TEST_F(SkeletalTest, AnUnknownAnimationOrTrackWarnsAndChangesNothing) {
  gold_->SetAnimation(0, "idle", true);
  engine_.RunFrames(1);
  const SkeletonPose before = gold_->pose();
  // Opened after the valid start, with the pose noted first, so only the two refused calls are
  // judged.
  engine::LogCapture log;
  gold_->SetAnimation(0, "dance", false);
  gold_->SetAnimation(1, "animation", false);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SkeletonAnimation on 'getGold': no animation 'dance'"));
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning, "SkeletonAnimation on 'getGold': only track 0 plays, not track 1"));
  EXPECT_EQ(gold_->pose(), before);
  engine_.RunFrames(1);
  // Time reaches 0.5 s, exactly the loop's length, which reads as the start of the next round: -5,
  // not the last key's 5. Had a refused call restarted the animation, it would stand at 0.25 s
  // with a rotation of 0.
  EXPECT_NEAR(gold_->pose().rotation, -5, kEps);  // still idling, round again
}

// The pose moves the drawn quad about the rect's pivot; the slot colour
// multiplies the graphic's.
TEST_F(SkeletalTest, ThePoseShapesTheDrawnPicture) {
  gold_->SetColor({1, 0.5f, 1, 1});
  gold_->SetAnimation(0, "animation", false);
  engine_.RunFrames(3);  // 0.75 s: scale 1.25, turned 90 degrees
  engine::UiMesh mesh;
  gold_->PopulateMesh(mesh);
  ASSERT_EQ(mesh.Batches().size(), 1u);
  const auto& batch = mesh.Batches()[0];
  EXPECT_EQ(batch.texture, sprite_->texture().get());
  ASSERT_EQ(batch.corners.size(), 4u);
  // A turned quad may list its corners from a different side, so its bounding box is measured
  // instead of relying on their order.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& c : batch.corners) {
    minX = std::min(minX, c.position.x), maxX = std::max(maxX, c.position.x);
    minY = std::min(minY, c.position.y), maxY = std::max(maxY, c.position.y);
    // The graphic's green of 0.5 times the slot's white.
    EXPECT_NEAR(c.color.g, 0.5f, kEps);
  }
  // 40 x 20 scaled by 1.25 and turned: 25 wide, 50 high, about the pivot.
  ExpectRectNear({minX, minY, maxX - minX, maxY - minY}, {-12.5f, -25, 25, 50});

  gold_->SetToSetupPose();
  // PopulateMesh adds to the mesh it is given, so without this the first batch would still hold
  // the turned quad.
  mesh.Clear();
  gold_->PopulateMesh(mesh);
  // With no pose applied the first corner is half the size away from the pivot, -20 and -10. Only
  // the position is compared; width and height are zero on both sides.
  ExpectRectNear({mesh.Batches()[0].corners[0].position.x, mesh.Batches()[0].corners[0].position.y, 0, 0},
                 {-20, -10, 0, 0});
}

// From content: a picture, a ".skeleton" file over it, and a page template
// whose graphic names the skeleton.
using SkeletalContentTest = EngineTest;

TEST_F(SkeletalContentTest, ASkeletonLoadsThroughTheResourcesIntoATemplate) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("skeleton-test-" + std::to_string(getpid()));
  fs::create_directories(root / "Art");
  fs::create_directories(root / "Anim");
  fs::create_directories(root / "Prefab");
  // Renders a 4 x 4 picture to get a real PNG, so the test needs no asset kept on disk.
  auto picture = engine::SdlRenderer::Offscreen(4, 4);
  picture->BeginFrame({1, 0.8f, 0, 1});
  picture->EndFrame();
  ASSERT_TRUE(picture->SaveSnapshot((root / "Art/gold.png").string()));
  std::ofstream(root / "Anim/gold.skeleton") << kGold;
  std::ofstream(root / "Prefab/reward.json")
      << R"({"name": "reward", "rect": {}, "children": [{"name": "getGold", "rect": {},
             "components": [{"type": "SkeletonAnimation", "skeletonData": "Anim/gold", "raycastTarget": false}]}]})";
  // Set before the first Load. The names below are relative to it and leave out the file
  // extension.
  engine::Resources::SetRoot(root.string());

  auto page = engine::Resources::Load<engine::Template>("Prefab/reward");
  ASSERT_NE(page, nullptr);
  auto* gold = page->Instantiate()->Find("getGold")->GetComponent<SkeletonAnimation>();
  ASSERT_NE(gold, nullptr);
  // The same object, not an equal one: the template and a direct load share a single skeleton.
  EXPECT_EQ(gold->skeletonData(), engine::Resources::Load<SkeletonData>("Anim/gold"));
  // Four pixels wide like the PNG written above, so the sprite was read from the file.
  EXPECT_EQ(gold->skeletonData()->sprite->texture()->width(), 4);
  gold->SetAnimation(0, "animation", false);
  EXPECT_TRUE(gold->isPlaying());

  engine::Resources::SetRoot("");
  fs::remove_all(root);
}

}  // namespace
