/*
 * Schedules callbacks with the static Timer functions, moves a virtual clock frame by frame, and
 * compares the game times at which the callbacks ran. Tags, active records, free records and late
 * calls are all static state of Timer, shared between tests, so the fixture resets tags and timers
 * itself. Some tests look straight into those lists to check how records are kept.
 */
#include "framework/timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/world.h"
#include "engine_fixture.h"

namespace {

// Quarter-second frames, so due times fall on frames exactly.
constexpr double kStep = 0.25;

class TimerTest : public EngineTest {
 protected:
  // Clearing the timers does not restart the tags, so the counter is put back separately. Free
  // records may remain from earlier tests.
  TimerTest() {
    engine_.GetVirtualClock()->SetStep(kStep);
    Timer::ClearTimers();
    Timer::m_tagCount = Timer::kFirstTagBase;
  }
  // Callbacks hold references to locals of a test, so a timer left running would write to
  // variables that are gone.
  ~TimerTest() override { Timer::ClearTimers(); }

  // Notes the game time of each call.
  Timer::Action Noting(std::vector<float>& at) {
    // The timer keeps a reference to the vector, so the vector must live until the timer is
    // cleared or no more frames run.
    return Timer::Action([&at] { at.push_back(engine::Time::TimeSinceStart()); });
  }
};

struct Ticker : engine::Object {
  int ticks = 0;
  void Tick() { ++ticks; }
};
// Has the same members as Ticker but is another type, so cancelling by class can be told from
// cancelling by method name.
struct OtherTicker : engine::Object {
  int ticks = 0;
  void Tick() { ++ticks; }
};

TEST_F(TimerTest, TagsCountUpFrom1001) {
  EXPECT_EQ(Timer::SetTimeout(1, Timer::Action([] {})), 1001);
  EXPECT_EQ(Timer::SetTimeout(1, Timer::Action([] {})), 1002);
}

TEST_F(TimerTest, RepeatsFireOnTheGameClockAndFiniteOnesEnd) {
  // With times 0 the timer never ends by itself. An immediate call counts as one of the times:
  // immediate with 3 gives 0, 1, 2 and not a fourth call at 3.
  struct Case {
    bool immediate;
    int32_t times;
    std::vector<float> expected;
    bool stillRunning;
  };
  const Case cases[] = {
      {false, 3, {1, 2, 3}, false},        {false, 0, {1, 2, 3, 4, 5}, true}, {true, 1, {0}, false},
      {true, 0, {0, 1, 2, 3, 4, 5}, true}, {true, 3, {0, 1, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "immediate " << c.immediate << " times " << c.times);
    // Endless timers of the round before still refer to its vector, so they must go before another
    // frame runs.
    Timer::ClearTimers();
    std::vector<float> at;
    // The clock runs on from case to case, so times are taken relative to this start. Multiples of
    // 0.25 are exact in a float, which allows comparing with equality.
    const float start = engine::Time::TimeSinceStart();
    const int32_t tag = Timer::SetInterval(
        1, Timer::Action([&at, start] { at.push_back(engine::Time::TimeSinceStart() - start); }), c.immediate,
        c.times);
    engine_.RunSeconds(5);
    EXPECT_EQ(at, c.expected);
    EXPECT_EQ(Timer::GetTimer(tag).has_value(), c.stillRunning);
  }
}

TEST_F(TimerTest, AFrameLateTimerFiresOnceAndIsNextDueOneIntervalAfterIt) {
  std::vector<float> at;
  Timer::SetInterval(1, Noting(at));
  // One frame of 3.5 s passes the due times 1, 2 and 3 together. They give one call, and the next
  // is due at 3.5 + 1 = 4.5, not at 4.
  engine_.GetVirtualClock()->SetNextStep(3.5);
  engine_.Frame();
  ASSERT_EQ(at, std::vector<float>{3.5f});
  engine_.RunSeconds(1);
  EXPECT_EQ(at, (std::vector<float>{3.5f, 4.5f}));
}

TEST_F(TimerTest, ALateCallRunsOnceHoweverOftenItIsAskedAndCanBeAskedAgain) {
  int runs = 0;
  const Timer::Action late([&runs] { ++runs; });
  // The same action asked for three times waits once. Once it has run it leaves the channel, so it
  // can be queued again.
  for (int i = 0; i < 3; ++i) Timer::CallerLate(late);
  engine_.RunFrames(3);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(Timer::lateChannel.empty());
  Timer::CallerLate(late);
  engine_.Frame();
  EXPECT_EQ(runs, 2);
}

TEST_F(TimerTest, CancelByTagByCallbackAndByClass) {
  Ticker a, b;
  OtherTicker other;
  Timer::SetInterval(1, Timer::Action(&a, &Ticker::Tick));
  Timer::SetInterval(1, Timer::Action(&b, &Ticker::Tick));
  Timer::SetInterval(1, Timer::Action(&other, &OtherTicker::Tick));
  int closures = 0;
  const Timer::Action owned([&closures] { ++closures; }, &a);
  Timer::SetInterval(1, owned);
  // Passing an object clears the timers of its whole class: b's timer goes with a's, and so does
  // the closure that only names a as its owner.
  Timer::ClearTimer(a);
  engine_.RunSeconds(2);
  EXPECT_EQ(a.ticks + b.ticks + closures, 0);
  EXPECT_EQ(other.ticks, 2);

  // An action built anew from the same object and method finds the running timer, so actions are
  // matched by target and not by instance.
  const Timer::Action first(&other, &OtherTicker::Tick);
  EXPECT_TRUE(Timer::GetTimer(first).has_value());
  Timer::ClearTimer(first);
  EXPECT_FALSE(Timer::GetTimer(first).has_value());

  int tagged = 0;
  const int32_t tag = Timer::SetInterval(1, Timer::Action([&tagged] { ++tagged; }));
  Timer::ClearTimer(tag);
  Timer::ClearTimer(tag + 100);  // no such timer
  engine_.RunSeconds(2);
  EXPECT_EQ(tagged, 0);
  EXPECT_TRUE(Timer::m_activeTaskCls.empty());
}

TEST_F(TimerTest, ACopyOfATimerChangesNothing) {
  const int32_t tag = Timer::SetInterval(2, Timer::Action([] {}), false, 4);
  std::optional<Timer::TimerTask> copy = Timer::GetTimer(tag);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->tag, tag);
  EXPECT_FLOAT_EQ(copy->life, 2);
  EXPECT_EQ(copy->count, 4);
  copy->count = 1;
  copy->life = 9;
  EXPECT_EQ(Timer::GetTimer(tag)->count, 4);
  EXPECT_FLOAT_EQ(Timer::GetTimer(tag)->life, 2);
}

TEST_F(TimerTest, FinishedRecordsAreReusedBeforeNewOnesAreMade) {
  Timer::SetTimeout(0.5f, Timer::Action([] {}));
  const Timer::TimerTask* record = Timer::m_activeTaskCls.front().get();
  const size_t freeBefore = Timer::m_freeTaskCls.size();
  engine_.RunSeconds(1);
  ASSERT_EQ(Timer::m_freeTaskCls.size(), freeBefore + 1);
  EXPECT_EQ(Timer::m_freeTaskCls.back().get(), record);
  // Runs freeBefore + 1 times to use up the free records. The finished one was put at the back and
  // comes out last, so the oldest free record is taken first.
  for (size_t i = 0; i <= freeBefore; ++i) Timer::SetTimeout(1, Timer::Action([] {}));
  EXPECT_TRUE(Timer::m_freeTaskCls.empty());
  EXPECT_EQ(Timer::m_activeTaskCls.back().get(), record);
}

TEST_F(TimerTest, ATimerOfADestroyedObjectNeverRunsAndIsDropped) {
  engine::GameObject* owner = engine::GameObject::Create("owner");
  int runs = 0;
  Timer::SetInterval(1, Timer::Action([&runs] { ++runs; }, owner));
  engine::GameObject::Destroy(owner);
  engine_.RunSeconds(3);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(Timer::m_activeTaskCls.empty());
}

TEST_F(TimerTest, TheFirstUseMakesTheOneDriverTimerNode) {
  Timer::SetTimeout(1, Timer::Action([] {}));
  Timer::CallerLate(Timer::Action([] {}));
  engine::GameObject* node = engine::GameObject::FindInScenes("TimerNode");
  ASSERT_NE(node, nullptr);
  EXPECT_NE(node->GetComponent<Timer>(), nullptr);
  EXPECT_EQ(engine_.GetWorld().FindObjectsOfType<Timer>().size(), 1u);
}

}  // namespace
