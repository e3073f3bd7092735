#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/object.h"

namespace engine {

class Component;

// Something a routine can wait on until it says it is done waiting (an
// asynchronous load request, for instance).
class Waitable {
 public:
  virtual ~Waitable() = default;
  virtual bool KeepWaiting() const = 0;
};

// A resumable routine (C++20 coroutine). It starts at once when called and
// runs up to its first wait; a routine handed to a component's
// StartCoroutine, or awaited by another routine, then continues from the
// frame loop. An asynchronous method that never waits runs to its end
// inside the call.
//
//   Routine FadeIn() {
//     co_await WaitSeconds(0.25f);
//     co_await NextFrame();
//     co_await WaitUntil([&] { return loaded; });
//     co_await OtherRoutine();   // waits for it to finish
//   }
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind : uint8_t { None, Frame, Seconds, RealSeconds, Until, Object, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    int64_t frame = 0;       // Frame: the frame it was asked in
    double until = 0;        // Seconds and RealSeconds: deadline
    std::function<bool()> predicate;  // Until: resume once true
    const Waitable* waitable = nullptr;
    Handle child;             // Child: the routine being awaited
    std::coroutine_handle<> continuation;  // the routine awaiting this one
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Done() const { return !handle_ || handle_.done(); }
  // Rethrows what the routine raised, if it has finished by raising.
  void RethrowIfFailed() const;

  // Awaiting a routine waits for it to finish and rethrows its error.
  struct Awaiter {
    Routine& routine;
    Handle parent{};
    bool await_ready() const { return routine.Done(); }
    void await_suspend(Handle awaiting) {
      parent = awaiting;
      parent.promise().wait = WaitKind::Child;
      parent.promise().child = routine.handle_;
      routine.handle_.promise().continuation = parent;
    }
    void await_resume();
  };
  Awaiter operator co_await() & { return {*this, {}}; }
  Awaiter operator co_await() && { return {*this, {}}; }

  // Hands the coroutine frame over to a scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Waits: each records what the routine waits for; the scheduler checks it
// once per frame, in the routines step of the frame loop.
struct NextFrame {
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};

struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};

// Real time: neither time scale nor a pause stretches it.
struct WaitSecondsRealtime {
  double seconds;
  explicit WaitSecondsRealtime(double s) : seconds(s) {}
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const {}
};

struct WaitFor {
  const Waitable& waitable;
  explicit WaitFor(const Waitable& w) : waitable(w) {}
  bool await_ready() const { return !waitable.KeepWaiting(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// Runs the routines that are waiting. Each belongs to a host component, or
// to nobody (an asynchronous method started without a host).
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Takes the routine over; one that has already finished is not kept. A
  // routine that ended by raising has its error logged.
  RoutineHandle Start(Routine routine, Component* host = nullptr);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Component* host);

  // One routines step of the frame loop.
  void Step();
  size_t Count() const { return entries_.size(); }
  bool IsRunning(const RoutineHandle& handle) const;

 private:
  struct Entry {
    uint64_t id;
    Routine::Handle root;
    Component* host;
    Lifeline hostLife;
    bool stopped = false;
  };
  bool Ready(Routine::promise_type& leaf) const;
  static Routine::Handle Leaf(Routine::Handle root);
  void Compact();

  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  int depth_ = 0;  // inside Step(): removal waits for the compaction
};

}  // namespace engine
