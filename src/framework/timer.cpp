/*
 * Keeps timers in one static list that a coroutine on the driver object walks once per frame.
 * SetInterval fills a record, makes sure the driver exists and appends the record; Pass fires what
 * is due and moves finished or dead records to the free list for reuse. CallerLate is a zero-delay
 * timeout with a list of queued callbacks beside it, so removing a timer must also clear its
 * callback there.
 */
#include "framework/timer.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "engine/game_object.h"
#include "engine/time.h"

void Timer::TimerTask::Reset() { expirationTime = engine::Time::TimeSinceStart() + life; }

// The record keeps its old values, callback included, until SetInterval overwrites every field.
void Timer::TimerTask::Destory(std::unique_ptr<TimerTask> task) { m_freeTaskCls.push_back(std::move(task)); }

int32_t Timer::SetInterval(float interval, Action func, bool immediate, int32_t times) {
  std::unique_ptr<TimerTask> task = GetFreeTimerTask();
  task->life = interval;
  task->func = std::move(func);
  // Reset reads life, so the interval must be set first.
  task->Reset();
  task->count = times;
  task->tag = ++m_tagCount;
  const int32_t tag = task->tag;
  Init();
  if (immediate) {
    // With times 3, two firings remain. With times 0 the count becomes -1, which never reaches the
    // final 1 and so stays endless.
    --task->count;
    if (task->func && task->func.Alive()) task->func();
    // True only for times 1: the single firing has been used, so the record never joins the active
    // list.
    if (task->count == 0) {
      TimerTask::Destory(std::move(task));
      return tag;
    }
  }
  m_activeTaskCls.push_back(std::move(task));
  return tag;
}

int32_t Timer::SetTimeout(float delay, Action func) { return SetInterval(delay, std::move(func), false, 1); }

void Timer::CallerLate(Action func) {
  // A callback still queued is not added again; its entry goes when its timer fires or is
  // cancelled.
  if (std::find(lateChannel.begin(), lateChannel.end(), func) != lateChannel.end()) return;
  lateChannel.push_back(func);
  SetTimeout(0, std::move(func));
}

std::optional<Timer::TimerTask> Timer::GetTimer(int32_t tag) {
  for (const auto& task : m_activeTaskCls)
    if (task->tag == tag) return task->Clone();
  return std::nullopt;
}

std::optional<Timer::TimerTask> Timer::GetTimer(const Action& func) {
  for (const auto& task : m_activeTaskCls)
    if (task->func == func) return task->Clone();
  return std::nullopt;
}

void Timer::ClearTimer(int32_t tag) {
  for (size_t i = 0; i < m_activeTaskCls.size(); ++i) {
    if (m_activeTaskCls[i]->tag == tag) return Cancel(i);
  }
}

void Timer::ClearTimer(const Action& func) {
  // Walks backwards because Cancel erases: the entries that shift down have already been checked.
  for (size_t i = m_activeTaskCls.size(); i-- > 0;)
    if (m_activeTaskCls[i]->func == func) Cancel(i);
}

void Timer::ClearTimer(const engine::Object& target) {
  const std::type_info& type = typeid(target);
  for (size_t i = m_activeTaskCls.size(); i-- > 0;) {
    // Compares exact classes, so timers of other objects of the same class go too, while a
    // callback without a target type stays.
    const std::type_info* bound = m_activeTaskCls[i]->func.TargetType();
    if (bound && *bound == type) Cancel(i);
  }
}

void Timer::ClearTimers() {
  while (!m_activeTaskCls.empty()) Cancel(m_activeTaskCls.size() - 1);
  lateChannel.clear();
}

void Timer::Init() {
  // The flag alone is not enough: driver_ turns empty when its object is gone, and a new node is
  // then needed.
  if (m_inited && driver_) return;
  m_inited = true;
  engine::GameObject* node = engine::GameObject::Create("TimerNode");
  driver_ = node;
  node->AddComponent<Timer>();
}

std::unique_ptr<Timer::TimerTask> Timer::GetFreeTimerTask() {
  if (m_freeTaskCls.empty()) return std::make_unique<TimerTask>();
  std::unique_ptr<TimerTask> task = std::move(m_freeTaskCls.front());
  m_freeTaskCls.pop_front();
  return task;
}

void Timer::Awake() {
  engine::GameObject::DontDestroyOnLoad(gameObject());
  StartCoroutine(Run());
}

engine::Routine Timer::Run() {
  while (true) {
    if (!m_activeTaskCls.empty()) Pass();
    co_await engine::NextFrame();
  }
}

void Timer::Pass() {
  const float now = engine::Time::TimeSinceStart();
  // The length is read at every step: timers added by a callback are
  // visited in this same pass.
  for (size_t i = 0; i < m_activeTaskCls.size(); ++i) {
    TimerTask* task = m_activeTaskCls[i].get();
    if (task->expirationTime > now) continue;
    if (!task->func.Alive()) {
      // Stepping back makes the loop's ++i land on the entry that moved into this slot. At index 0
      // the unsigned value wraps and ++i brings it back to 0.
      Cancel(i--);
      continue;
    }
    // A copy, because the callback may cancel its own timer or start one that reuses this record.
    const Action func = task->func;
    // The last firing leaves the lists before the call, so the callback can queue itself again
    // through CallerLate.
    if (task->count == 1) {
      ForgetLate(func);
      TimerTask::Destory(std::move(m_activeTaskCls[i]));
      m_activeTaskCls.erase(m_activeTaskCls.begin() + static_cast<std::ptrdiff_t>(i--));
    }
    // A finished record is already free, but nothing takes it before the
    // callback runs.
    task->expirationTime = now + task->life;
    --task->count;
    if (func) func();
  }
}

void Timer::Cancel(size_t index) {
  ForgetLate(m_activeTaskCls[index]->func);
  TimerTask::Destory(std::move(m_activeTaskCls[index]));
  m_activeTaskCls.erase(m_activeTaskCls.begin() + static_cast<std::ptrdiff_t>(index));
}

void Timer::ForgetLate(const Action& func) { std::erase(lateChannel, func); }
