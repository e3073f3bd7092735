#include <gtest/gtest.h>

#include <optional>
#include <span>

#include "engine/render/null_renderer.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "engine_fixture.h"
#include "recorder.h"

using engine::Engine;
using engine::GameObject;
using Journal = std::vector<std::string>;

namespace {

class FrameLoopTest : public EngineTest {};

TEST_F(FrameLoopTest, StepsRunInTheDocumentedOrder) {
  Journal journal;
  engine::NullRenderer renderer;
  engine_.SetRenderer(&renderer);
  engine_.AddFrameStep(Engine::Phase::Render, [&] { journal.push_back("render"); });
  engine_.AddFrameStep(Engine::Phase::Late, [&] { journal.push_back("late step"); });
  engine_.AddFrameStep(Engine::Phase::Animate, [&] { journal.push_back("animate"); });
  engine_.AddFrameStep(Engine::Phase::Input, [&] { journal.push_back("input"); });

  GameObject* o = GameObject::Create("o");
  auto* r = o->AddComponent<Recorder>(&journal, "r");
  r->StartCoroutine([](Journal* j) -> engine::Routine {
    co_await engine::NextFrame();
    j->push_back("routine");
  }(&journal));
  engine::Tweens::DelayedCall(0, [&] { journal.push_back("tween"); });
  GameObject::Destroy(o);
  journal.clear();

  engine_.Frame();
  EXPECT_EQ(journal, (Journal{"input", "r.Start", "r.Update", "routine", "tween", "animate", "r.LateUpdate",
                              "late step", "r.OnDisable", "r.OnDestroy", "render"}));
}

TEST_F(FrameLoopTest, TimeScaleStretchesScaledTimeOnly) {
  engine::VirtualClock* clock = engine_.GetVirtualClock();
  ASSERT_NE(clock, nullptr);
  clock->SetStep(0.1);
  engine_.Frame();
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.1f);
  engine::Time::SetTimeScale(0.5f);
  engine_.Frame();
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 0.1f);
  engine::Time::SetTimeScale(0);
  engine_.Frame();
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0);
  EXPECT_FLOAT_EQ(engine::Time::TimeSinceStart(), 0.15f);
  EXPECT_FLOAT_EQ(engine::Time::UnscaledTime(), 0.3f);
  EXPECT_EQ(engine::Time::FrameCount(), 3);
}

TEST_F(FrameLoopTest, VirtualClockDefaultsToTheTargetFrameRate) {
  EXPECT_EQ(engine::Time::TargetFrameRate(), 45);
  engine_.RunSeconds(2.0);
  EXPECT_EQ(engine::Time::FrameCount(), 90);
  EXPECT_NEAR(engine::Time::RealtimeSinceStartup(), 2.0, 1e-6);
}

TEST_F(FrameLoopTest, LongFrameAndTimeAwayCountAsTheyHappened) {
  engine::VirtualClock* clock = engine_.GetVirtualClock();
  clock->SetNextStep(2.5);
  engine_.Frame();
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 2.5f);
  engine_.Frame();
  EXPECT_NEAR(engine::Time::DeltaTime(), 1.0 / 45.0, 1e-6);

  // Time spent away from the loop shows in real time at once, and in the
  // next frame's delta.
  float before = engine::Time::RealtimeSinceStartup();
  clock->Advance(30);
  EXPECT_NEAR(engine::Time::RealtimeSinceStartup() - before, 30.0, 1e-4);
}

// Counts the frames begun on it.
class FrameCounter final : public engine::Renderer {
 public:
  int Width() const override { return 720; }
  int Height() const override { return 1280; }
  void BeginFrame(engine::Color) override { ++begun; }
  void SetClip(const std::optional<engine::PixelRect>&) override {}
  void DrawTriangles(const engine::Texture*, std::span<const engine::Vertex>, std::span<const int>) override {
  }
  void EndFrame() override {}
  bool SaveSnapshot(const std::string&) override { return false; }
  int UploadCount() const override { return 0; }
  int begun = 0;
};

TEST_F(FrameLoopTest, OnlyWantedFramesAreDrawnAndASkippedOneIsDrawnOnRequest) {
  FrameCounter screen;
  engine_.SetRenderer(&screen);
  engine_.DrawSkippedFrame();  // no frame yet: nothing to draw
  EXPECT_EQ(screen.begun, 0);
  bool wanted = false;
  engine_.DrawOnlyWhen([&] { return wanted; });
  engine_.RunFrames(3);
  EXPECT_EQ(screen.begun, 0);
  engine_.DrawSkippedFrame();
  engine_.DrawSkippedFrame();  // once only
  EXPECT_EQ(screen.begun, 1);
  wanted = true;
  engine_.Frame();
  engine_.DrawSkippedFrame();  // that frame was drawn
  EXPECT_EQ(screen.begun, 2);
  engine_.DrawOnlyWhen(nullptr);
  wanted = false;
  engine_.RunFrames(2);
  EXPECT_EQ(screen.begun, 4);
  engine_.SetRenderer(nullptr);
}

TEST(RealClockTest, MovesForward) {
  engine::Engine::Options options;
  options.clock = std::make_unique<engine::RealClock>();
  engine::Engine e(std::move(options));
  EXPECT_EQ(e.GetVirtualClock(), nullptr);
  double a = e.GetClock().Now();
  e.Frame();
  EXPECT_GE(e.GetClock().Now(), a);
  EXPECT_GE(engine::Time::UnscaledDeltaTime(), 0);
}

}  // namespace

TEST_F(FrameLoopTest, TheDeviceClockStandsWhereATestSetsItAndGoesBackToTheSystemClock) {
  const int64_t before = engine_.UnixTime();
  EXPECT_GT(before, 1'700'000'000) << "the system clock, in seconds";
  engine_.SetUnixTime(1'000);
  engine_.RunSeconds(5);
  EXPECT_EQ(engine_.UnixTime(), 1'000) << "frames do not move a set clock";
  engine_.SetUnixTime(400);
  EXPECT_EQ(engine_.UnixTime(), 400) << "it may be set back";
  engine_.SetUnixTime(std::nullopt);
  EXPECT_GE(engine_.UnixTime(), before);
}
