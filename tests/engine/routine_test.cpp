/*
 * Steps engine frames by hand and checks at which frame each coroutine resumes. The fixture
 * provides a host component and a virtual clock that moves 0.1 s per frame, so timed waits come
 * out as whole numbers of frames. Starting a routine runs it inside the call up to its first wait,
 * and later steps come from running frames. The tests also follow errors through awaiting
 * routines, and show how inactivity, destruction and stopping end or suspend the work.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/world.h"
#include "engine_fixture.h"

using engine::GameObject;
using engine::Routine;

namespace {

struct Host : engine::Component {};

class RoutineTest : public EngineTest {
 protected:
  RoutineTest() {
    engine_.GetVirtualClock()->SetStep(0.1);
    object_ = GameObject::Create("host");
    host_ = object_->AddComponent<Host>();
  }
  GameObject* object_;
  Host* host_;
};

// Never returns by itself: it counts once at the start and once per resume, until it is stopped or
// its host dies. The counter must outlive the routine.
Routine CountFrames(int* n) {
  for (;;) {
    ++*n;
    co_await engine::NextFrame();
  }
}

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
  int n = 0;
  host_->StartCoroutine(CountFrames(&n));
  EXPECT_EQ(n, 1);
  engine_.RunFrames(3);
  EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, WaitSecondsFollowsScaledTimeAndRealtimeDoesNot) {
  bool scaled = false, real = false;
  host_->StartCoroutine([](bool* done) -> Routine {
    co_await engine::WaitSeconds(0.5);
    *done = true;
  }(&scaled));
  host_->StartCoroutine([](bool* done) -> Routine {
    co_await engine::WaitSecondsRealtime(0.5);
    *done = true;
  }(&real));
  // The scale changes after both waits have begun, so a wait in progress has to follow the current
  // scale.
  engine::Time::SetTimeScale(0.5f);
  engine_.RunFrames(5);  // 0.5 s of real time, 0.25 s of game time
  EXPECT_TRUE(real);
  EXPECT_FALSE(scaled);
  // Game time now reaches 10 x 0.05 = 0.5 s, which ends the scaled wait.
  engine_.RunFrames(5);
  EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, WaitUntilAndWaitables) {
  struct Request : engine::Waitable {
    bool done = false;
    bool KeepWaiting() const override { return !done; }
  } request;
  bool flag = false;
  int stage = 0;
  host_->StartCoroutine([](bool* f, Request* r, int* s) -> Routine {
    // The predicate captures the pointer, so each check reads the flag's present value.
    co_await engine::WaitUntil([f] { return *f; });
    *s = 1;
    // The wait refers to the caller's request, which has to stay alive until the wait ends.
    co_await engine::WaitFor(*r);
    *s = 2;
  }(&flag, &request, &stage));
  engine_.RunFrames(2);
  EXPECT_EQ(stage, 0);
  flag = true;
  engine_.Frame();
  EXPECT_EQ(stage, 1);
  request.done = true;
  engine_.Frame();
  EXPECT_EQ(stage, 2);
  EXPECT_EQ(engine_.Routines().Count(), 0u);
}

Routine Child(std::vector<std::string>* log, bool fail) {
  log->push_back("child start");
  co_await engine::NextFrame();
  // Thrown after a resume, so the error has to reach a parent that is itself suspended.
  if (fail) throw std::runtime_error("child failed");
  log->push_back("child end");
}

Routine Parent(std::vector<std::string>* log, bool fail) {
  log->push_back("parent start");
  try {
    co_await Child(log, fail);
    log->push_back("parent after child");
  } catch (const std::exception& e) {
    log->push_back(std::string("caught ") + e.what());
  }
}

TEST_F(RoutineTest, AwaitingARoutineWaitsForItAndCarriesItsError) {
  for (bool fail : {false, true}) {
    std::vector<std::string> log;
    host_->StartCoroutine(Parent(&log, fail));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    // One frame is enough for both routines: the child's end, or its error, resumes the parent
    // within the same frame.
    engine_.Frame();
    if (fail)
      EXPECT_EQ(log.back(), "caught child failed");
    else
      EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent after child"}));
  }
}

TEST_F(RoutineTest, AnAsyncMethodWithoutWaitsFinishesInsideTheCall) {
  std::vector<std::string> log;
  Routine r = [](std::vector<std::string>* l) -> Routine {
    l->push_back("ran");
    co_return;
  }(&log);
  // Nothing was started on a host and no frame was run, so the body ran in the call itself.
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(RoutineTest, AnErrorOfATopLevelRoutineIsLogged) {
  engine::LogCapture log;
  host_->StartCoroutine([]() -> Routine {
    co_await engine::NextFrame();
    throw std::runtime_error("late failure");
  }());
  // The throw happens during this frame; it has to end up in the log and not escape from Frame().
  engine_.Frame();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "late failure"));
  EXPECT_EQ(engine_.Routines().Count(), 0u);
}

TEST_F(RoutineTest, PausesWhileInactiveAndDiesWithItsHost) {
  int n = 0;
  host_->StartCoroutine(CountFrames(&n));
  object_->SetActive(false);
  engine_.RunFrames(3);
  EXPECT_EQ(n, 1);
  object_->SetActive(true);
  engine_.Frame();
  // Missed frames are not made up: n goes from 1 to 2, not to 5.
  EXPECT_EQ(n, 2);

  GameObject::Destroy(object_);
  engine_.RunFrames(3);
  EXPECT_EQ(n, 3);  // the destroy frame still ran it once
  EXPECT_EQ(engine_.Routines().Count(), 0u);
}

TEST_F(RoutineTest, StopEndsOneRoutineOrAllOfAHost) {
  int a = 0, b = 0;
  engine::RoutineHandle ha = host_->StartCoroutine(CountFrames(&a));
  host_->StartCoroutine(CountFrames(&b));
  // The handle picks out one routine, so a keeps its 1 from the start while b goes on counting.
  host_->StopCoroutine(ha);
  engine_.Frame();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  host_->StopAllCoroutines();
  engine_.Frame();
  EXPECT_EQ(b, 2);
}

TEST_F(RoutineTest, ARoutineMayStopItselfWhileRunning) {
  int n = 0;
  engine::RoutineHandle self;
  // The handle is passed by address because it is assigned only after StartCoroutine returns. The
  // body first reads it after a wait, when the assignment has been made.
  self = host_->StartCoroutine([](int* count, Host* h, engine::RoutineHandle* me) -> Routine {
    for (;;) {
      co_await engine::NextFrame();
      // The stop comes from inside the running body, which still goes on to its next co_await and
      // is not resumed from there.
      if (++*count == 2) h->StopCoroutine(*me);
    }
  }(&n, host_, &self));
  engine_.RunFrames(5);
  EXPECT_EQ(n, 2);
}

}  // namespace
