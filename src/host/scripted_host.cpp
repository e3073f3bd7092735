/*
 * Replaces the player and the SDK with queued answers. BeforeCall records a call and may fail it;
 * ShowAd then keeps the request and answers it with the oldest queued outcome, if there is one.
 */
#include "host/scripted_host.h"

#include <algorithm>
#include <iterator>

namespace host {

void ScriptedHost::FailInit(int32_t code, std::string message) {
  initFailure_ = InitFailure{code, std::move(message)};
}

std::vector<ScriptedHost::Call> ScriptedHost::CallsOf(std::string_view member) const {
  std::vector<Call> found;
  std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(found),
               [member](const Call& call) { return call.member == member; });
  return found;
}

void ScriptedHost::ShowAd(AdRequest request) {
  requests_.push_back(request);
  if (outcomes_.empty()) return;
  const AdOutcome outcome = outcomes_.front();
  outcomes_.pop_front();
  Answer(request, outcome);
}

void ScriptedHost::AnswerInit(const engine::JavaProxyRef& callback) {
  if (!initFailure_) return Host::AnswerInit(callback);
  engine::JavaBridge::PostCallback(callback, "onInitFailed", {initFailure_->code, initFailure_->message});
}

void ScriptedHost::BeforeCall(std::string_view className, std::string_view member,
                              std::span<const engine::JavaValue> args) {
  // Recording comes before the failure check, so a call made to fail still appears in Calls().
  calls_.push_back({std::string(className), std::string(member), {args.begin(), args.end()}});
  auto failure = std::find(failures_.begin(), failures_.end(), member);
  if (failure == failures_.end()) return;
  // One entry is used up per failure, so a name queued twice fails two calls.
  failures_.erase(failure);
  throw engine::AndroidJavaException("java.lang.RuntimeException: " + std::string(member) +
                                     " failed on request");
}

std::shared_ptr<ScriptedHost> InstallScriptedHost(engine::Engine& engine, engine::DeviceFacts device) {
  // The constructor is private, which rules out make_shared. The shared_ptr must exist before
  // Install, which takes weak pointers from it.
  std::shared_ptr<ScriptedHost> host(new ScriptedHost(std::move(device)));
  host->Install(engine);
  return host;
}

}  // namespace host
