#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/delegate.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/routine.h"

// Delayed and repeated calls on the game clock (scaled, frozen while
// paused), with recycled records and integer tags to find or cancel them.
// The driver object "TimerNode" is made on first use and survives scene
// loads. A callback bound to an engine object dies with it: its timer is
// then cancelled instead of run.
class Timer : public engine::Component {
 public:
  using Action = engine::Delegate<>;

  struct TimerTask {
    int32_t tag = 0;
    float life = 0;            // the interval, seconds
    float expirationTime = 0;  // game time when next due
    int64_t count = 0;         // firings left; 0 or less: without end
    Action func;

    TimerTask Clone() const { return *this; }
    // Due one interval from now.
    void Reset();
    // Back to the free records.
    static void Destory(std::unique_ptr<TimerTask> task);
  };

  static constexpr int32_t kFirstTagBase = 1000;

  // times 0 means without end. With immediate, func runs at once and
  // counts as one firing.
  static int32_t SetInterval(float interval, Action func, bool immediate = false, int32_t times = 0);
  static int32_t SetTimeout(float delay, Action func);
  // Runs func once at the routine's next pass, however often it is asked.
  static void CallerLate(Action func);

  // Copies of the first running timer with that tag or callback.
  static std::optional<TimerTask> GetTimer(int32_t tag);
  static std::optional<TimerTask> GetTimer(const Action& func);
  // The first timer with the tag; every timer with the callback; every
  // timer whose callback is bound to an object of target's class.
  static void ClearTimer(int32_t tag);
  static void ClearTimer(const Action& func);
  static void ClearTimer(const engine::Object& target);
  // Cancels every timer and forgets the queued late calls.
  static void ClearTimers();

  static void Init();
  static std::unique_ptr<TimerTask> GetFreeTimerTask();

  static inline std::vector<std::unique_ptr<TimerTask>> m_activeTaskCls;
  static inline std::deque<std::unique_ptr<TimerTask>> m_freeTaskCls;
  static inline std::vector<Action> lateChannel;
  static inline int32_t m_tagCount = kFirstTagBase;
  static inline bool m_inited = false;

  void Awake() override;

 private:
  engine::Routine Run();
  // One walk over the running timers.
  static void Pass();
  static void Cancel(size_t index);
  static void ForgetLate(const Action& func);

  // The driver of the current engine; a new engine (a test's) gets its own.
  static inline engine::Weak<engine::GameObject> driver_;
};
