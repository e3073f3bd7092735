/*
 * Suspends coroutines on a recorded wait condition and resumes them from the scheduler's Step once
 * it holds. Each wait writes its kind and data into the coroutine's promise, and Step reads them
 * from the innermost routine of each awaited chain. When that one finishes, its continuation
 * resumes the parent directly, within the same step. Stopped and finished entries are only marked
 * at first; Compact destroys their frames when no step is running.
 */
#include "engine/routine.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// Does nothing for an empty or unfinished routine. The error stays in the promise, so a second
// call raises it again.
void Routine::RethrowIfFailed() const {
  if (handle_ && handle_.done() && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void Routine::Awaiter::await_resume() {
  // Reached either at once (already done) or when the child finished.
  if (parent) {
    // The parent no longer waits on the child, whose frame may soon be destroyed; Leaf must not
    // follow the old handle.
    parent.promise().wait = WaitKind::None;
    parent.promise().child = {};
  }
  routine.RethrowIfFailed();
}

void NextFrame::await_suspend(Routine::Handle h) const {
  h.promise().wait = Routine::WaitKind::Frame;
  // Asked for in frame 10, it is ready from frame 11, even if another step runs within frame 10.
  h.promise().frame = Engine::Get().TimeData().frameCount;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  h.promise().wait = Routine::WaitKind::Seconds;
  // Game time: 0.25 seconds asked for at 2.0 gives a deadline of 2.25.
  h.promise().until = Engine::Get().TimeData().time + seconds;
}

void WaitSecondsRealtime::await_suspend(Routine::Handle h) const {
  h.promise().wait = Routine::WaitKind::RealSeconds;
  h.promise().until = Engine::Get().GetClock().Now() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) {
  h.promise().wait = Routine::WaitKind::Until;
  h.promise().predicate = std::move(predicate);
}

void WaitFor::await_suspend(Routine::Handle h) const {
  h.promise().wait = Routine::WaitKind::Object;
  // Only the address is kept, so the object must outlive the wait.
  h.promise().waitable = &waitable;
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e.root) e.root.destroy();
}

namespace {
void LogFailure(Routine::Handle root) {
  try {
    std::rethrow_exception(root.promise().error);
  } catch (const std::exception& ex) {
    Log::Exception(ex.what());
  } catch (...) {
    Log::Exception("routine raised a non-standard exception");
  }
}
}  // namespace

RoutineHandle RoutineScheduler::Start(Routine routine, Component* host) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  // The routine already ran to its first wait when it was called, so it may be over before it gets
  // here. The empty handle then tells the caller that nothing is running.
  if (h.done()) {
    if (h.promise().error) LogFailure(h);
    h.destroy();
    return {};
  }
  uint64_t id = nextId_++;
  entries_.push_back({id, h, host, host ? host->GetLifeline() : Lifeline(), false});
  return {id};
}

// During a step this only marks the entry, so a routine can stop itself: it runs on to its next
// wait and its frame is destroyed afterwards.
void RoutineScheduler::Stop(const RoutineHandle& handle) {
  for (auto& e : entries_)
    if (e.id == handle.id) e.stopped = true;
  Compact();
}

// A null host matches the routines started without one.
void RoutineScheduler::StopAll(const Component* host) {
  for (auto& e : entries_)
    if (e.host == host) e.stopped = true;
  Compact();
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
  // A stopped entry can remain in the list until the step ends, hence the second test.
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.id == handle.id && !e.stopped; });
}

// Follows the awaited children down, since only the innermost routine has a condition to check;
// resuming the root would skip its child.
Routine::Handle RoutineScheduler::Leaf(Routine::Handle root) {
  Routine::Handle h = root;
  while (h.promise().wait == Routine::WaitKind::Child && h.promise().child) h = h.promise().child;
  return h;
}

bool RoutineScheduler::Ready(Routine::promise_type& p) const {
  // Frame deltas add up with rounding; a deadline within a microsecond counts as reached.
  constexpr double kSlack = 1e-6;
  const TimeState& t = Engine::Get().TimeData();
  switch (p.wait) {
    case Routine::WaitKind::None: return true;
    case Routine::WaitKind::Frame: return t.frameCount > p.frame;
    case Routine::WaitKind::Seconds: return t.time + kSlack >= p.until;
    case Routine::WaitKind::RealSeconds: return Engine::Get().GetClock().Now() + kSlack >= p.until;
    case Routine::WaitKind::Until: return p.predicate();
    case Routine::WaitKind::Object: return !p.waitable->KeepWaiting();
    case Routine::WaitKind::Child: return false;  // the child resumes its parent
  }
  return false;
}

void RoutineScheduler::Step() {
  ++depth_;
  // Routines started during this step wait for the next one.
  const size_t count = entries_.size();
  // Indices stay valid throughout, because entries are only appended while depth_ is above zero.
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (e.stopped) continue;
    // Must come before the host is dereferenced below. Routines without a host have an unbound
    // lifeline and pass.
    if (e.hostLife.IsBound() && !e.hostLife.Alive()) {
      e.stopped = true;
      continue;
    }
    // Deadlines run on while the host is inactive: one due at 5 s resumes in the first step after
    // a reactivation at 8 s.
    if (e.host && !e.host->gameObject()->activeInHierarchy()) continue;  // paused
    Routine::Handle leaf = Leaf(e.root);
    auto& p = leaf.promise();
    if (!Ready(p)) continue;
    // Cleared before resuming, because the routine records its next wait during resume. Afterwards
    // p may be gone: a finished child can be destroyed by its parent in the same call.
    p.wait = Routine::WaitKind::None;
    p.predicate = nullptr;
    leaf.resume();
    // The vector may have grown meanwhile; take the entry afresh.
    Entry& after = entries_[i];
    if (after.root.done()) {
      if (after.root.promise().error) LogFailure(after.root);
      after.stopped = true;
    }
  }
  --depth_;
  Compact();
}

void RoutineScheduler::Compact() {
  // With nested steps, only the outermost one removes entries, so no frame is destroyed while a
  // step may still be running it.
  if (depth_ > 0) return;
  for (auto& e : entries_)
    if (e.stopped && e.root) {
      e.root.destroy();
      e.root = {};
    }
  std::erase_if(entries_, [](const Entry& e) { return !e.root; });
}

}  // namespace engine
