#include <gtest/gtest.h>

#include <cmath>

#include "app/engine_demo.h"
#include "engine/audio/audio_device.h"
#include "engine/automation/node_paths.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "engine/world/camera.h"
#include "engine_fixture.h"

namespace {

struct Rgb {
  int r, g, b;
};

// Colours as the demo sets them, in 0..255.
Rgb Of(float r, float g, float b) {
  return {int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255))};
}

class EngineDemoTest : public EngineTest {
 protected:
  EngineDemoTest() : renderer_(engine::SdlRenderer::Offscreen(720, 1280)) {
    engine_.SetRenderer(renderer_.get());
    RegisterEngineDemo(engine_.Scenes());
    engine_.Scenes().LoadSceneNow(kEngineDemoSceneName);
    engine_.RunFrames(2);
  }

  // The pixel at a point given from the top left, as in an image viewer.
  Rgb Pixel(int x, int y) const {
    uint32_t p = renderer_->PixelAt(x, y);
    return {int(p & 0xFF), int(p >> 8 & 0xFF), int(p >> 16 & 0xFF)};
  }

  void ExpectPixel(int x, int y, Rgb want, const char* what) const {
    Rgb got = Pixel(x, y);
    EXPECT_NEAR(got.r, want.r, 3) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, 3) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, 3) << what << " at " << x << "," << y;
  }

  void Click(const std::string& path) {
    auto nodes = engine::FindNodesByPath(path);
    ASSERT_EQ(nodes.size(), 1u) << path;
    engine::Vector2 at = engine::UiSystem::ScreenRectOf(nodes[0]).center();
    engine_.GetInput().PressPointer(at);
    engine_.GetInput().ReleasePointer(at);
    engine_.RunFrames(3);
  }

  std::unique_ptr<engine::SdlRenderer> renderer_;
};

const Rgb kInk = Of(0.13f, 0.15f, 0.22f);
const Rgb kPaper = Of(0.98f, 0.96f, 0.90f);

TEST_F(EngineDemoTest, PixelProbesShowEachWidget) {
  ExpectPixel(120, 230, Of(0.90f, 0.22f, 0.25f), "simple image");
  ExpectPixel(300, 230, Of(0.25f, 0.55f, 0.95f), "sliced image");
  // A 75% radial fill from the top, clockwise: only the upper-left quarter is empty.
  ExpectPixel(455, 200, kPaper, "radial, empty quarter");
  ExpectPixel(505, 200, Of(0.20f, 0.75f, 0.40f), "radial, upper right");
  ExpectPixel(455, 262, Of(0.20f, 0.75f, 0.40f), "radial, lower left");
  // The bar is filled to its middle.
  ExpectPixel(595, 230, Of(0.99f, 0.55f, 0.20f), "bar, filled half");
  ExpectPixel(650, 230, Of(0.85f, 0.85f, 0.85f), "bar, empty half");
  // Draw order: the check mark of the first toggle covers its background.
  ExpectPixel(45, 595, Of(0.35f, 0.80f, 0.55f), "toggle on");
  ExpectPixel(270, 595, Of(0.30f, 0.33f, 0.45f), "toggle off");
  // The list is cut at the bottom of its viewport.
  ExpectPixel(100, 1010, kPaper, "list row inside the viewport");
  ExpectPixel(100, 1030, kInk, "list row below the viewport");
  // Alpha 0.5 white over the background.
  ExpectPixel(470, 915, {(255 + kInk.r) / 2, (255 + kInk.g) / 2, (255 + kInk.b) / 2},
              "half-transparent card");
}

TEST_F(EngineDemoTest, TextMixesScriptsAndEmoji) {
  // Somewhere in the title the paper colour of Latin and CJK glyphs shows,
  // and the emoji brings colours of its own.
  int paper = 0, other = 0;
  for (int y = 40; y < 120; ++y)
    for (int x = 40; x < 690; ++x) {
      Rgb p = Pixel(x, y);
      if (std::abs(p.r - kPaper.r) < 8 && std::abs(p.g - kPaper.g) < 8 && std::abs(p.b - kPaper.b) < 8)
        ++paper;
      if (x > 600 && std::abs(p.r - p.b) > 40) ++other;
    }
  EXPECT_GT(paper, 500);
  EXPECT_GT(other, 50);
}

TEST_F(EngineDemoTest, ButtonAndTogglesAnswerClicks) {
  Click("clickBtn");
  Click("clickBtn");
  auto* counter = engine::FindNodesByPath("screen/clicks")[0]->GetComponent<engine::Text>();
  EXPECT_EQ(counter->text(), "Clicks: 2");

  Click("toggles/toggle2");
  auto toggle = [](int i) {
    return engine::FindNodesByPath("toggles/toggle" + std::to_string(i))[0]->GetComponent<engine::Toggle>();
  };
  EXPECT_FALSE(toggle(0)->isOn());
  EXPECT_TRUE(toggle(2)->isOn());
  engine_.Frame();
  ExpectPixel(45, 595, Of(0.30f, 0.33f, 0.45f), "toggle 0 turned off");
}

}  // namespace

namespace {

class EngineDemoWorldTest : public EngineDemoTest {
 protected:
  EngineDemoWorldTest() { Click("worldBtn"); }

  engine::Vector2 OnScreen(const std::string& path) {
    auto nodes = engine::FindNodesByPath(path);
    EXPECT_EQ(nodes.size(), 1u) << path;
    return engine::Camera::main()->WorldToScreenPoint(nodes[0]->position());
  }
  // A pixel a few pixels above a fighter's feet, from the lower left.
  Rgb AboveFeet(engine::Vector2 feet, float up = 20) const {
    return Pixel(int(feet.x), renderer_->Height() - 1 - int(feet.y + up));
  }
};

TEST_F(EngineDemoWorldTest, FightersStandWhereTheCameraProjectsThem) {
  ExpectPixel(int(OnScreen("actorNode/ally").x),
              renderer_->Height() - 1 - int(OnScreen("actorNode/ally").y + 20), Of(0.35f, 0.80f, 0.50f),
              "ally at its projected place");
  // Nearer the camera is lower on screen.
  EXPECT_LT(OnScreen("actorNode/hero").y, OnScreen("actorNode/enemy").y);
}

TEST_F(EngineDemoWorldTest, TheNearerFighterIsDrawnOverTheFartherOne) {
  // The near one's body covers the far one's feet.
  engine::Vector2 farFeet = OnScreen("actorNode/enemyFar");
  ASSERT_GT(OnScreen("actorNode/enemyNear").y + 60, farFeet.y);
  Rgb p = AboveFeet(farFeet, 10);
  Rgb nearColour = Of(0.98f, 0.70f, 0.25f);
  EXPECT_NEAR(p.r, nearColour.r, 3);
  EXPECT_NEAR(p.g, nearColour.g, 3);
  EXPECT_NEAR(p.b, nearColour.b, 3);
}

TEST_F(EngineDemoWorldTest, TappingACellLungesWithClipEventsSparksAndASound) {
  engine::LogCapture log;
  engine::Vector2 cell = OnScreen("board/grid8");
  engine_.GetInput().PressPointer(cell);
  engine_.GetInput().ReleasePointer(cell);
  engine_.RunFrames(45);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "demo: AttackEvent"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "demo: AttackAnimationOver"));
  auto& journal = static_cast<engine::RecordingDevice&>(engine_.Audio()).Journal();
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.front().clip, "Audio/demo_blip");
}

}  // namespace
