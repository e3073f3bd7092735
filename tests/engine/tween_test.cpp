/*
 * Checks easing curves, single tweens and sequences by stepping the engine frame by frame and
 * comparing values after each step. Most tweens drive a Probe, which counts writes, so a test can
 * tell an untouched value from one written again. The shared fixture uses frames of 1/8 s, which
 * floats hold exactly, and many expectations therefore compare without tolerance. The last groups
 * cover what happens when targets are destroyed, when sequences are nested, and when callbacks
 * kill or create tweens in the middle of a step.
 */
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine_fixture.h"

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

namespace {

// TweenEase -----------------------------------------------------------------

constexpr Ease kAllEases[] = {Ease::Linear,      Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
                              Ease::InCubic,     Ease::OutCubic,  Ease::InOutCubic, Ease::InBack,
                              Ease::OutBack,     Ease::InOutBack, Ease::InElastic,  Ease::OutElastic,
                              Ease::InOutElastic};

// The ends are compared exactly because other tests expect a finished tween to hold its end value
// to the last bit. Input outside 0 to 1 is clamped, which matters when a frame overshoots the
// duration.
TEST(TweenEase, EveryCurveIsExactlyZeroAtTheStartAndOneAtTheEnd) {
  for (Ease e : kAllEases) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_EQ(engine::EaseValue(e, 0), 0.0f);
    EXPECT_EQ(engine::EaseValue(e, 1), 1.0f);
    EXPECT_EQ(engine::EaseValue(e, -0.5f), 0.0f);
    EXPECT_EQ(engine::EaseValue(e, 1.5f), 1.0f);
  }
}

TEST(TweenEase, PointsOnTheCurves) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // The in-out curves run the in curve at double speed and half height: InOutCubic at 0.25 is 0.5
  // cubed, halved, or 0.0625. Back and elastic curves leave the range 0 to 1, so a negative value
  // early on is right. InBack at 0.5 is 2.70158 * 0.125 - 1.70158 * 0.25 = -0.0876975.
  const Case cases[] = {
      {Ease::Linear, 0.5f, 0.5f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.5f, 0.5f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InElastic, 0.3f, -0.00390625f},
      {Ease::InOutElastic, 0.25f, 0.0119694f},
      {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.ease) << " at " << c.t);
    EXPECT_NEAR(engine::EaseValue(c.ease, c.t), c.expected, 1e-5);
  }
}

TEST(TweenEase, OutMirrorsInAndInOutIsPointSymmetric) {
  // Each row is in, out and in-out, and the checks index it in that order.
  const Ease families[][3] = {{Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
                              {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
                              {Ease::InBack, Ease::OutBack, Ease::InOutBack},
                              {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}};
  for (const auto& f : families)
    for (float t : {0.1f, 0.25f, 0.4f, 0.7f, 0.9f}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(f[0]) << " at " << t);
      // For the quadratic family at 0.25: in at 0.75 is 0.5625, so out must be 0.4375.
      EXPECT_NEAR(engine::EaseValue(f[1], t), 1 - engine::EaseValue(f[0], 1 - t), 1e-5);
      EXPECT_NEAR(engine::EaseValue(f[2], t), 1 - engine::EaseValue(f[2], 1 - t), 1e-5);
    }
}

// Shared fixtures -----------------------------------------------------------

// A float behind a getter and setter, counting the setter's calls.
struct Probe {
  float value = 0;
  int sets = 0;
  // Both lambdas hold this, so the probe must stay at its address and outlive the tween's last
  // step.
  Tween To(float end, float duration) {
    return Tweens::To([this] { return value; },
                      [this](float v) {
                        value = v;
                        ++sets;
                      },
                      end, duration);
  }
};

// Frames of 1/8 s, which add up exactly.
class TweenTest : public EngineTest {
 protected:
  TweenTest() { engine_.GetVirtualClock()->SetStep(0.125); }

  // The probe's value after each of `frames` frames.
  std::vector<float> Trace(const Probe& p, int frames) {
    // Runs the engine itself, so consecutive calls cover consecutive frames, and all other tweens
    // advance too.
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      engine_.Frame();
      out.push_back(p.value);
    }
    return out;
  }
};

struct OnUpdateOnce : engine::Component {
  std::function<void()> call;
  void Update() override {
    // Empties the member before calling, so the function runs once, and one that it assigns to
    // call itself is kept for the next update.
    if (call) std::exchange(call, nullptr)();
  }
};

// TweenTiming ---------------------------------------------------------------

using TweenTiming = TweenTest;

TEST_F(TweenTiming, ATweenMakesItsFirstStepInTheFrameAfterItWasCreated) {
  Probe early, late;
  early.To(1, 1);  // default ease: out-quad
  auto* starter = GameObject::Create("starter")->AddComponent<OnUpdateOnce>();
  starter->call = [&] { late.To(1, 1).SetEase(Ease::Linear); };
  engine_.Frame();  // `late` is made in this frame's updates, before its tweens step
  // One frame of out-quad: 1 - 0.875 * 0.875 = 0.234375.
  EXPECT_FLOAT_EQ(early.value, 0.234375f);
  // The tweens step after the updates, so late already existed when this frame's step ran and
  // still had to wait.
  EXPECT_EQ(late.sets, 0);
  engine_.Frame();
  EXPECT_FLOAT_EQ(late.value, 0.125f);
}

TEST_F(TweenTiming, AtFortyFiveFramesASecondAFifthOfASecondEndsOnTheNinthFrameExactly) {
  // Nine steps of 1/45 s make 0.2 s, but 0.2f is about 0.200000003, so the sum falls a hair short
  // of the duration. The tween still has to end on the ninth frame and not drag into a tenth.
  engine_.GetVirtualClock()->SetStep(1.0 / 45.0);
  Probe p;
  int completes = 0;
  Tween t = p.To(0.3f, 0.2f).OnComplete([&] { ++completes; });
  engine_.RunFrames(8);
  EXPECT_TRUE(t.IsActive());
  EXPECT_LT(p.value, 0.3f);
  engine_.Frame();
  EXPECT_EQ(p.value, 0.3f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTiming, ZeroDurationFinishesOnItsFirstStepWhateverItsLoops) {
  Probe p;
  int completes = 0;
  // Endless loops of no length would never get through a step, so a zero duration overrides the
  // loop count.
  Tween t = p.To(5, 0).SetLoops(-1).OnComplete([&] { ++completes; });
  engine_.Frame();
  EXPECT_EQ(p.value, 5.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTiming, TheDelayRunsBeforeTheFirstLoopOnlyAndTheStartIsReadWhenItEnds) {
  Probe p;
  p.To(1, 0.25f).SetEase(Ease::Linear).SetDelay(0.25f).SetLoops(2);
  engine_.Frame();
  EXPECT_EQ(p.sets, 0);
  p.value = -1;  // changed during the delay: the tween starts from here
  // The second frame ends the delay and writes the start, -1. Half way to 1 is 0. The fourth frame
  // ends the first loop and already shows the start of the second, with no new delay, and the
  // sixth reaches 1.
  EXPECT_EQ(Trace(p, 5), (std::vector<float>{-1, 0, -1, 0, 1}));
}

TEST_F(TweenTiming, LoopTypes) {
  // The second value tells the types apart. At the end of the first loop Restart is back at 0,
  // while Yoyo and Incremental stand at 1, from where one turns back and the other adds the same
  // distance again.
  struct Case {
    LoopType type;
    std::vector<float> values;
  };
  const Case cases[] = {{LoopType::Restart, {0.5f, 0, 0.5f, 1}},
                        {LoopType::Yoyo, {0.5f, 1, 0.5f, 0}},
                        {LoopType::Incremental, {0.5f, 1, 1.5f, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Probe p;
    std::vector<std::string> events;
    Tween t = p.To(1, 0.25f).SetEase(Ease::Linear).SetLoops(2, c.type);
    t.OnStepComplete([&] { events.push_back("step@" + std::to_string(engine::Time::FrameCount())); });
    t.OnComplete([&] { events.push_back("done@" + std::to_string(engine::Time::FrameCount())); });
    // The tween first steps in the next frame. Each loop takes two frames, so the loops end at
    // first + 1 and first + 3.
    const int64_t first = engine::Time::FrameCount() + 1;
    // The fifth frame repeats the fourth value, as a finished tween writes nothing more.
    EXPECT_EQ(Trace(p, 5),
              (std::vector<float>{c.values[0], c.values[1], c.values[2], c.values[3], c.values[3]}));
    // On the last loop the step callback comes before the completion, in the same frame.
    EXPECT_EQ(events, (std::vector<std::string>{"step@" + std::to_string(first + 1),
                                                "step@" + std::to_string(first + 3),
                                                "done@" + std::to_string(first + 3)}));
  }
}

TEST_F(TweenTiming, EndlessLoopsRunOnAndALongFrameEndsEveryLoopItSpans) {
  Probe p;
  int steps = 0;
  Tween t = p.To(1, 0.25f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
  engine_.RunFrames(8);
  // Eight frames make one second, which holds four loops of 0.25 s.
  EXPECT_EQ(steps, 4);
  engine_.GetVirtualClock()->SetNextStep(1.0);
  engine_.Frame();
  // The single frame of one second spans four more loops, and each of them reports its end.
  EXPECT_EQ(steps, 8);
  EXPECT_TRUE(t.IsPlaying());
}

TEST_F(TweenTiming, ScaledTimeStopsAtTimeScaleZeroUnscaledTimeDoesNot) {
  Probe scaled, unscaled;
  scaled.To(1, 1).SetEase(Ease::Linear);
  unscaled.To(1, 1).SetEase(Ease::Linear).SetUpdate(true);
  bool scaledCall = false, unscaledCall = false;
  Tweens::DelayedCall(0.25f, [&] { scaledCall = true; });
  Tweens::DelayedCall(
      0.25f, [&] { unscaledCall = true; }, true);
  engine::Time::SetTimeScale(0);
  engine_.RunFrames(4);
  // Even a step of zero length starts the tween, and that writes the start value once.
  EXPECT_EQ(scaled.sets, 1);  // its start, then nothing while time stands still
  EXPECT_FALSE(scaledCall);
  EXPECT_FLOAT_EQ(unscaled.value, 0.5f);
  EXPECT_TRUE(unscaledCall);
  engine::Time::SetTimeScale(1);
  engine_.RunFrames(2);
  // The time spent at scale 0 does not count, so two frames give 0.25, just enough for the scaled
  // call to fire as well.
  EXPECT_FLOAT_EQ(scaled.value, 0.25f);
  EXPECT_TRUE(scaledCall);
}

TEST_F(TweenTiming, ValueKindsLandOnTheirEndValues) {
  int timer = 0;
  bool timerDone = false;
  Tweens::To([&] { return timer; }, [&](int v) { timer = v; }, 1, 0.5f).OnComplete([&] { timerDone = true; });
  engine::Color color{1, 0.5f, 0.25f, 1};
  Tweens::To([&] { return color; }, [&](engine::Color c) { color = c; }, engine::Color{0.1f, 0.7f, 0.3f, 0},
             0.5f);
  std::vector<float> virtualValues;
  Tweens::VirtualFloat(2, 4, 0.5f, [&](float v) { virtualValues.push_back(v); }).SetEase(Ease::Linear);
  Vector3 fromTo{};
  Tweens::FromTo([&](Vector3 v) { fromTo = v; }, Vector3{1, 1, 1}, Vector3{3, 5, 7}, 0.5f)
      .SetEase(Ease::Linear);
  // Three of the four frames, to catch a completion that comes too early.
  engine_.RunFrames(3);
  EXPECT_FALSE(timerDone);
  engine_.Frame();
  EXPECT_EQ(timer, 1);
  EXPECT_TRUE(timerDone);
  EXPECT_EQ(color, (engine::Color{0.1f, 0.7f, 0.3f, 0}));
  // From 2 to 4 in four linear steps of 0.5. The start value itself is not reported.
  EXPECT_EQ(virtualValues, (std::vector<float>{2.5f, 3, 3.5f, 4}));
  EXPECT_EQ(fromTo, (Vector3{3, 5, 7}));
}

TEST_F(TweenTiming, GameObjectHelpersMoveTheirOwnProperty) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetLocalPosition({10, 0, 0});
  GameObject* go = GameObject::Create("child", parent);
  go->SetLocalPosition({1, 2, 3});
  GameObject* other = GameObject::Create("other");
  other->SetLocalScale({2, 2, 2});
  // Takes a world position. The parent sits at x = 10, so reaching 12 leaves the child at a local
  // x of 2.
  Tweens::Move(go, {12, 3, 0}, 0.25f);
  Tweens::Scale(go, 1.5f, 0.25f);
  // The single-axis helpers must leave the other two components as they were, which the checks on
  // other confirm.
  Tweens::ScaleY(other, 0.5f, 0.25f);
  Tweens::LocalMoveX(other, 4, 0.25f);
  engine_.RunFrames(2);
  EXPECT_EQ(go->localPosition(), (Vector3{2, 3, 0}));
  EXPECT_EQ(go->localScale(), (Vector3{1.5f, 1.5f, 1.5f}));
  EXPECT_EQ(other->localScale(), (Vector3{2, 0.5f, 2}));
  EXPECT_EQ(other->localPosition(), (Vector3{4, 0, 0}));
  Tweens::LocalMove(go, {5, 5, 5}, 0.25f);
  Tweens::Scale(go, Vector3{1, 2, 3}, 0.25f);
  engine_.RunFrames(2);
  EXPECT_EQ(go->localPosition(), (Vector3{5, 5, 5}));
  EXPECT_EQ(go->localScale(), (Vector3{1, 2, 3}));
}

TEST_F(TweenTiming, ARelativeMoveCountsFromWhereItStarts) {
  GameObject* go = GameObject::Create("go");
  go->SetLocalPosition({5, 2, 0});
  // SetRelative turns the end value into a distance: 5 + 1000 = 1005, with y untouched.
  Tweens::LocalMoveX(go, 1000, 0.25f).SetRelative();
  engine_.RunFrames(2);
  EXPECT_EQ(go->localPosition(), (Vector3{1005, 2, 0}));
}

TEST_F(TweenTiming, RotationTurnsPastOneTurnWithoutWrapping) {
  GameObject* pointer = GameObject::Create("pointer");
  // The speed is -180 degrees per second, so a frame of 1000 s turns it by -180000 and three
  // frames by -540000. Angles wrapped into one turn would fail here.
  Tweens::LocalRotate(pointer, {0, 0, -36000000}, 200000).SetEase(Ease::Linear);
  engine_.GetVirtualClock()->SetStep(1000);
  engine_.RunFrames(3);
  EXPECT_NEAR(pointer->localEulerAngles().z, -540000, 0.5);
  engine_.RunFrames(97);
  // Floats of this size are 2 apart, hence the wider tolerance.
  EXPECT_NEAR(pointer->localEulerAngles().z, -18000000, 4);
  engine_.RunFrames(100);
  EXPECT_EQ(pointer->localEulerAngles().z, -36000000.0f);
}

// TweenControl --------------------------------------------------------------

using TweenControl = TweenTest;

TEST_F(TweenControl, KillWithoutCompletingStopsEverythingAndTheHandleGoesDead) {
  Probe p;
  int completes = 0;
  Tween t = p.To(1, 1).OnComplete([&] { ++completes; });
  engine_.Frame();
  const float at = p.value;
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  engine_.RunFrames(10);
  // Every call on a dead handle must do nothing, even a kill that asks for completion and the
  // chained setters.
  t.Kill(true);
  t.Complete();
  t.SetLoops(3).SetEase(Ease::Linear).Play();
  EXPECT_EQ(p.value, at);
  EXPECT_EQ(completes, 0);
  // A handle that was never given a tween behaves like a dead one.
  Tween none;
  none.Kill(true);
  EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenControl, KillWithCompletingJumpsToTheEndAndCompletesOnce) {
  Probe p;
  int completes = 0;
  Tween t = p.To(1, 1).OnComplete([&] { ++completes; });
  engine_.Frame();
  // The end value and the callback come within this call, without another frame.
  t.Kill(true);
  EXPECT_EQ(p.value, 1.0f);
  EXPECT_EQ(completes, 1);
  const int sets = p.sets;
  engine_.RunFrames(10);
  t.Kill(true);
  EXPECT_EQ(p.sets, sets);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenControl, CompletingAnEndlessTweenEndsItsCurrentLoop) {
  Probe p;
  int completes = 0;
  Tween t = p.To(1, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
  engine_.RunFrames(12);  // half way back in the second loop
  // An endless tween has no last end value, so the current loop's end is used. The second Yoyo
  // loop runs backwards, so that end is 0.
  t.Complete();
  EXPECT_EQ(p.value, 0.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenControl, KillTweensOfTouchesOnlyThatTarget) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  int completes = 0;
  Tweens::Scale(a, 2, 1).OnComplete([&] { ++completes; });
  Tweens::LocalMove(a, {3, 0, 0}, 1);
  Tween onB = Tweens::Scale(b, 2, 1);
  Probe loose;
  // Has no target object, so killing by target must not reach it, and it finishes within the ten
  // frames below.
  Tween unlinked = loose.To(1, 1);
  engine_.Frame();
  Tweens::KillTweensOf(a, true);
  EXPECT_EQ(a->localScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(a->localPosition(), (Vector3{3, 0, 0}));
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(onB.IsActive());
  // Without the second argument the tweens stop where they are, so b keeps a scale short of 2.
  Tweens::KillTweensOf(b);
  const Vector3 frozen = b->localScale();
  engine_.RunFrames(10);
  EXPECT_EQ(b->localScale(), frozen);
  EXPECT_LT(frozen.x, 2);
  EXPECT_EQ(loose.value, 1.0f);
  EXPECT_FALSE(unlinked.IsActive());
}

TEST_F(TweenControl, RewindTweensOfRestoresStartValuesAndPausesUntilPlay) {
  GameObject* go = GameObject::Create("go");
  Tween grow = Tweens::Scale(go, 2, 1).SetEase(Ease::Linear);
  int calls = 0;
  // The link is what makes the delayed call belong to go, so that rewinding by target finds it.
  Tween call = Tweens::DelayedCall(1, [&] { ++calls; }).SetLink(go);
  engine_.RunFrames(4);
  EXPECT_EQ(go->localScale().x, 1.5f);
  Tweens::RewindTweensOf(go);
  EXPECT_EQ(go->localScale(), Vector3::One());
  EXPECT_TRUE(grow.IsActive());
  // Rewound tweens stay alive but paused, and the eight frames below would otherwise finish both
  // of them.
  EXPECT_FALSE(grow.IsPlaying());
  engine_.RunFrames(8);
  EXPECT_EQ(go->localScale(), Vector3::One());
  EXPECT_EQ(calls, 0);
  grow.Play();
  call.Play();
  // Seven frames are 0.875 s, one short of the full second.
  engine_.RunFrames(7);
  EXPECT_EQ(calls, 0);  // the delayed call waits its full second again
  engine_.Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(go->localScale(), (Vector3{2, 2, 2}));
}

// TweenLink -----------------------------------------------------------------

using TweenLink = TweenTest;

TEST_F(TweenLink, ATweenDiesSilentlyWithItsTarget) {
  GameObject* go = GameObject::Create("go");
  auto* part = GameObject::Create("part")->AddComponent<OnUpdateOnce>();
  int updates = 0, completes = 0, calls = 0;
  Tween breathe = Tweens::Scale(go, 1.1f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnUpdate([&] { ++updates; });
  Tween pending = Tweens::LocalMove(go, {1, 0, 0}, 5).OnComplete([&] { ++completes; });
  Probe p;
  p.To(1, 5).SetLink(go);
  Tweens::DelayedCall(0.5f, [&] { ++calls; }).SetLink(go);
  // Linked to a component rather than a game object; destroying just that component must cancel
  // the call too.
  Tweens::DelayedCall(0.5f, [&] { ++calls; }).SetLink(part);
  engine_.Frame();
  GameObject::Destroy(go);
  GameObject::Destroy(part);
  engine_.Frame();  // still alive in this frame's tweens step; gone at its end
  // Taken after the frame that destroys the objects, because their tweens may still step once
  // during it.
  const int updatesBefore = updates, setsBefore = p.sets;
  pending.Kill(true);  // must not reach the destroyed object
  // Two and a half seconds, well past the 0.5 s at which the delayed calls would have fired.
  engine_.RunFrames(20);
  EXPECT_EQ(updates, updatesBefore);
  EXPECT_EQ(p.sets, setsBefore);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(breathe.IsActive());
}

TEST_F(TweenLink, ALinkedTweenInASequenceFallsSilentAndTheSequenceGoesOn) {
  GameObject* go = GameObject::Create("go");
  std::vector<std::string> events;
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::Scale(go, 2, 0.5f)).AppendCallback([&] { events.push_back("callback"); });
  s.OnComplete([&] { events.push_back("done"); });
  engine_.Frame();
  GameObject::Destroy(go);
  // Five frames in all. The dead tween still fills its 0.5 s, so the callback keeps its place on
  // the timeline.
  engine_.RunFrames(4);
  EXPECT_EQ(events, (std::vector<std::string>{"callback", "done"}));
}

// TweenSequence -------------------------------------------------------------

using TweenSequence = TweenTest;

TEST_F(TweenSequence, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
  Probe a, b, c, d, e;
  std::vector<std::string> events;
  auto note = [&](const std::string& what) {
    // Copies the label but refers to events, which therefore has to outlive the sequence's
    // callbacks.
    return [&events, what] { events.push_back(what + "@" + std::to_string(engine::Time::FrameCount())); };
  };
  Sequence s = Tweens::NewSequence();
  // Append starts at the current end, Join together with the item added before it, and Insert at a
  // fixed time. The order of these calls therefore sets the timeline. The insert ends at 0.375,
  // before the current end, and so does not move it.
  s.Append(a.To(1, 0.5f).SetEase(Ease::Linear));           // 0 .. 0.5
  s.Join(b.To(1, 0.25f).SetEase(Ease::Linear));            // 0 .. 0.25
  s.AppendInterval(0.25f);                                 // to 0.75
  s.AppendCallback(note("appended"));                      // 0.75
  s.Append(c.To(1, 0.5f).SetEase(Ease::Linear));           // 0.75 .. 1.25
  s.Insert(0.125f, d.To(1, 0.25f).SetEase(Ease::Linear));  // 0.125 .. 0.375
  s.Join(e.To(1, 0.25f).SetEase(Ease::Linear));            // with the insert
  s.InsertCallback(0.375f, note("inserted"));
  s.OnComplete(note("done"));

  engine_.Frame();  // 0.125
  EXPECT_EQ(a.value, 0.25f);
  EXPECT_EQ(b.value, 0.5f);
  // The sequence has just reached d, so its start was written once and nothing has moved yet.
  EXPECT_EQ(d.sets, 1);
  EXPECT_EQ(d.value, 0.0f);
  EXPECT_EQ(e.value, 0.0f);
  engine_.RunFrames(2);  // 0.375
  EXPECT_EQ(b.value, 1.0f);
  EXPECT_EQ(d.value, 1.0f);
  EXPECT_EQ(e.value, 1.0f);
  engine_.RunFrames(2);  // 0.625
  EXPECT_EQ(a.value, 1.0f);
  EXPECT_EQ(c.sets, 0);
  c.value = 7;           // c reads its start when the sequence reaches it
  engine_.RunFrames(3);  // 1.0
  // From 7 to 1, half way: 7 - 3 = 4. A start read when the sequence was built would have given
  // 0.5.
  EXPECT_EQ(c.value, 4.0f);
  engine_.RunFrames(2);  // 1.25
  EXPECT_EQ(c.value, 1.0f);
  // Frames are counted from 1, so an item at 0.375 s falls on frame 0.375 / 0.125 = 3.
  EXPECT_EQ(events, (std::vector<std::string>{"inserted@3", "appended@6", "done@10"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequence, TweensOfOneValueHandOverInEitherDirectionAndRewindRestoresTheFirstStart) {
  GameObject* slot = GameObject::Create("slot");
  slot->SetLocalScale({0, 0, 0});
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::Scale(slot, 1.2f, 0.25f)).Append(Tweens::Scale(slot, 1, 0.25f));
  s.SetLoops(2, LoopType::Yoyo).SetLink(slot);
  auto trace = [&](int frames) {
    std::vector<float> xs;
    for (int i = 0; i < frames; ++i) {
      engine_.Frame();
      xs.push_back(slot->localScale().x);
    }
    return xs;
  };
  std::vector<float> xs = trace(3);
  // Out-quad is at 0.75 half way: 1.2 * 0.75 = 0.9. The second tween starts from the 1.2 that the
  // first left: 1.2 - 0.2 * 0.75 = 1.05.
  EXPECT_FLOAT_EQ(xs[0], 0.9f);
  EXPECT_EQ(xs[1], 1.2f);
  EXPECT_FLOAT_EQ(xs[2], 1.05f);
  Tweens::RewindTweensOf(slot);
  // Rewinding has to undo the tweens in reverse order; stopping at the second one's start would
  // leave 1.2.
  EXPECT_EQ(slot->localScale().x, 0.0f);
  s.Play();
  xs = trace(8);
  // The second half runs the same values backwards, so the first tween has to take over again at
  // 1.2.
  const float expected[] = {0.9f, 1.2f, 1.05f, 1, 1.05f, 1.2f, 0.9f, 0};
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_FLOAT_EQ(xs[i], expected[i]) << "frame " << i;
}

TEST_F(TweenSequence, LoopsReplayTheTimeline) {
  struct Case {
    LoopType type;
    std::vector<std::vector<float>> frames;  // p, q, callbacks so far
  };
  // In the fourth frame Restart already shows the next loop's beginning, with p and q back at 0,
  // while Yoyo shows the turning point with both at 1.
  const Case cases[] = {
      {LoopType::Restart,
       {{.5f, 0, 0}, {1, 0, 1}, {1, .5f, 1}, {0, 0, 1}, {.5f, 0, 1}, {1, 0, 2}, {1, .5f, 2}, {1, 1, 2}}},
      // Backwards the callback does not fire.
      {LoopType::Yoyo,
       {{.5f, 0, 0}, {1, 0, 1}, {1, .5f, 1}, {1, 1, 1}, {1, .5f, 1}, {1, 0, 1}, {.5f, 0, 1}, {0, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Probe p, q;
    int calls = 0, steps = 0, completes = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(p.To(1, 0.25f).SetEase(Ease::Linear)).AppendCallback([&] { ++calls; });
    s.Append(q.To(1, 0.25f).SetEase(Ease::Linear));
    s.SetLoops(2, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    std::vector<std::vector<float>> seen;
    for (int i = 0; i < 8; ++i) {
      engine_.Frame();
      seen.push_back({p.value, q.value, static_cast<float>(calls)});
    }
    EXPECT_EQ(seen, c.frames);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenSequence, DelayAndNestedSequences) {
  Probe p, q;
  int innerCalls = 0;
  Sequence inner = Tweens::NewSequence();
  inner.Append(q.To(1, 0.25f).SetEase(Ease::Linear)).AppendCallback([&] { ++innerCalls; });
  Sequence outer = Tweens::NewSequence();
  outer.Append(p.To(1, 0.25f).SetEase(Ease::Linear)).Append(inner);
  outer.SetDelay(0.25f);
  // Two frames of delay, the second of which writes p's start, then two frames of movement.
  EXPECT_EQ(Trace(p, 4), (std::vector<float>{0, 0, 0.5f, 1}));
  EXPECT_EQ(q.sets, 1);  // started where the inner sequence begins
  EXPECT_EQ(Trace(q, 2), (std::vector<float>{0.5f, 1}));
  // The callback sits at the very end of the inner sequence and still fires, although both
  // sequences end there.
  EXPECT_EQ(innerCalls, 1);
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenSequence, LateOrForeignItemsAreIgnoredAndNestedHandlesDoNotControl) {
  Probe p, q, r;
  Sequence s = Tweens::NewSequence();
  Tween nested = p.To(1, 0.25f).SetEase(Ease::Linear);
  s.Append(nested);
  Sequence other = Tweens::NewSequence();
  // A tween belongs to one sequence at most, so this call changes nothing.
  other.Append(nested);  // already in `s`
  Tween running = q.To(1, 0.5f).SetEase(Ease::Linear);
  engine_.Frame();
  s.Append(running);                               // both have started
  s.Append(r.To(1, 0.25f).SetEase(Ease::Linear));  // `s` has started: r runs on its own
  // The sequence controls its items, so a kill through the item's own handle is ignored.
  nested.Kill();
  EXPECT_TRUE(nested.IsActive());
  engine_.Frame();
  EXPECT_EQ(p.value, 1.0f);
  // The sequence ends at 0.25 s with p alone. Had it taken q or r, it would still be running.
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(nested.IsActive());
  EXPECT_EQ(q.value, 0.5f);
  // Created after the first frame, so it has made one step of two.
  EXPECT_EQ(r.value, 0.5f);
}

// TweenReentrancy -----------------------------------------------------------

using TweenReentrancy = TweenTest;

TEST_F(TweenReentrancy, KillingItselfFromItsCallbacksEndsItAtOnce) {
  {
    Probe p;
    int completes = 0;
    Tween t;
    // The lambda refers to t, which gets its tween only once the chain is finished. That is early
    // enough, as callbacks run no sooner than the first step. The value is written before OnUpdate
    // runs, hence the one set below.
    t = p.To(1, 0.25f).OnUpdate([&] { t.Kill(); }).OnComplete([&] { ++completes; });
    engine_.RunFrames(5);
    EXPECT_EQ(p.sets, 1);
    EXPECT_EQ(completes, 0);
  }
  {
    Probe p;
    int steps = 0, completes = 0;
    Tween t;
    t = p.To(1, 0.125f).SetLoops(3).OnStepComplete([&] {
      ++steps;
      t.Kill();
    });
    t.OnComplete([&] { ++completes; });
    engine_.RunFrames(5);
    // Each loop lasts one frame, so two more would follow if the kill did not take hold inside the
    // callback.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(completes, 0);
  }
}

TEST_F(TweenReentrancy, CompletingItselfFromOnUpdateCompletesOnce) {
  GameObject* go = GameObject::Create("go");
  int completes = 0;
  // Completes the tween while its own step is still running. When control returns to that step, it
  // must not complete it a second time.
  Tweens::Scale(go, 3, 1).OnUpdate([&] { Tweens::KillTweensOf(go, true); }).OnComplete([&] { ++completes; });
  engine_.RunFrames(3);
  EXPECT_EQ(go->localScale(), (Vector3{3, 3, 3}));
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenReentrancy, KillingOtherTweensDuringTheStep) {
  Probe a, b, c;
  Tween ta, tb, tc;
  // The handles are declared first because the lambdas use tweens that do not exist yet. Tweens
  // step in the order they were made, so b dies before its first write.
  ta = a.To(1, 1).OnUpdate([&] { tb.Kill(); });  // b comes later in this step
  tb = b.To(1, 1);
  // a has already stepped in this frame, and the kill still moves it to its end value.
  tc = c.To(1, 1).OnUpdate([&] { ta.Kill(true); });  // a went earlier
  engine_.RunFrames(3);
  EXPECT_EQ(b.sets, 0);
  EXPECT_EQ(a.value, 1.0f);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_TRUE(tc.IsActive());
}

TEST_F(TweenReentrancy, TweensMadeDuringTheStepWaitForTheNextFrame) {
  // Sized once, so the probes do not move while tweens point at them. A hundred new tweens are
  // meant to make the engine's list grow while it is being stepped.
  std::vector<Probe> made(100);
  Probe later;
  Tweens::DelayedCall(0.125f, [&] {
    for (Probe& m : made) m.To(1, 1).SetEase(Ease::Linear);
  });
  later.To(1, 1).SetEase(Ease::Linear);  // stepped after the call, past the growing list
  engine_.Frame();
  EXPECT_EQ(later.value, 0.125f);
  // Checks the first and the last of the new tweens, since a loop that runs on into the grown list
  // would reach both.
  EXPECT_EQ(made.front().sets + made.back().sets, 0);
  engine_.Frame();
  EXPECT_EQ(made.front().value, 0.125f);
  EXPECT_EQ(made.back().value, 0.125f);
}

TEST_F(TweenReentrancy, KillingASequenceFromItsOwnCallback) {
  Probe p, q;
  int completes = 0;
  Sequence s = Tweens::NewSequence();
  // The callback and the start of q fall on the same moment. The kill has to stop the sequence
  // before q writes even its start value.
  s.Append(p.To(1, 0.25f)).AppendCallback([&] { s.Kill(); }).Append(q.To(1, 0.25f));
  Probe r;
  Sequence last = Tweens::NewSequence();
  // Here the callback lies at the end of the first of two loops, so the kill must also prevent the
  // jump back, which would set r to 0.
  last.Append(r.To(1, 0.25f)).AppendCallback([&] { last.Kill(); });
  last.SetLoops(2).OnComplete([&] { ++completes; });
  engine_.RunFrames(6);
  EXPECT_EQ(p.value, 1.0f);
  EXPECT_EQ(q.sets, 0);
  EXPECT_EQ(r.value, 1.0f);  // not rewound for a second loop
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(last.IsActive());
}

}  // namespace
