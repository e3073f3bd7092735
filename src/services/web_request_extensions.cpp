#include "services/web_request_extensions.h"

void AwaiterClosure::await_suspend(engine::Routine::Handle routine) const {
  routine.promise().wait = engine::Routine::WaitKind::Object;
  routine.promise().waitable = this;
}

AwaiterClosure WebRequestExtensions::GetAwaiter(const std::shared_ptr<engine::WebRequest>& operation) {
  AwaiterClosure closure;
  // The completion source outlives the awaiter, so a late completion is harmless.
  operation->OnCompleted([tcs = closure.tcs] { *tcs = true; });
  return closure;
}
