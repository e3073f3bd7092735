#pragma once

#include <memory>

#include "engine/routine.h"
#include "engine/web_client.h"

// What a routine awaits for a sent request: done once the request's
// completion has run (on the main thread, in the frame loop).
class AwaiterClosure : public engine::Waitable {
 public:
  std::shared_ptr<bool> tcs = std::make_shared<bool>(false);

  bool KeepWaiting() const override { return !*tcs; }
  bool await_ready() const { return *tcs; }
  void await_suspend(engine::Routine::Handle routine) const;
  void await_resume() const {}
};

// Lets routines write `co_await WebRequestExtensions::GetAwaiter(request)`.
class WebRequestExtensions {
 public:
  static AwaiterClosure GetAwaiter(const std::shared_ptr<engine::WebRequest>& operation);
};
