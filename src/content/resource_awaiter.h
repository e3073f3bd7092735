#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/routine.h"

namespace ResourceFramework {

class IResource;

// Completes once with the resource of an awaitable load. Continuations run
// in the order added, at completion or at once when it is already complete.
// A routine can also `co_await` it and gets the resource.
class ResourceAwaiter : public engine::Waitable {
 public:
  ResourceAwaiter() = default;
  ResourceAwaiter(const ResourceAwaiter&) = delete;
  ResourceAwaiter& operator=(const ResourceAwaiter&) = delete;

  bool IsCompleted() const { return isCompleted_; }
  // Empty before completion, and once nothing holds the resource any more.
  std::shared_ptr<IResource> GetResult() const { return result_.lock(); }
  void OnCompleted(std::function<void()> continuation) {
    if (isCompleted_)
      continuation();
    else
      continuation_.push_back(std::move(continuation));
  }
  // For the resource manager: completes it and runs what is pending.
  void SetResult(const std::shared_ptr<IResource>& resource) {
    isCompleted_ = true;
    result_ = resource;
    for (auto& continuation : std::exchange(continuation_, {})) continuation();
  }

  bool KeepWaiting() const override { return !isCompleted_; }

  // What a routine's co_await waits through; it refers to the awaiter,
  // which the routine must keep alive until it resumes.
  struct RoutineAwait {
    const ResourceAwaiter& awaiter;
    bool await_ready() const { return awaiter.isCompleted_; }
    void await_suspend(engine::Routine::Handle routine) const {
      engine::WaitFor(awaiter).await_suspend(routine);
    }
    std::shared_ptr<IResource> await_resume() const { return awaiter.GetResult(); }
  };
  RoutineAwait operator co_await() const { return {*this}; }

 private:
  bool isCompleted_ = false;
  // The resource owns its awaiter, so the awaiter must not own the resource.
  std::weak_ptr<IResource> result_;
  std::vector<std::function<void()>> continuation_;
};

}  // namespace ResourceFramework
