#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace host {

// The host for tests: every call is recorded with its arguments, ads are
// answered with the outcomes queued for them, and any member can be made to
// raise on demand. Callbacks go out at once and arrive with the next frame.
class ScriptedHost : public Host {
 public:
  struct Call {
    std::string className;  // full name
    std::string member;     // a method or a field
    std::vector<engine::JavaValue> args;
  };

  // Answers the next ad request; requests beyond the queue get no answer.
  void QueueAdOutcome(AdOutcome outcome) { outcomes_.push_back(outcome); }
  // InitSdk answers onInitFailed with these instead of onInitSuccess.
  void FailInit(int32_t code, std::string message);
  // The next call or read of `member` raises; twice for two, and so on.
  void FailNext(std::string member) { failures_.push_back(std::move(member)); }

  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<Call> CallsOf(std::string_view member) const;
  void ClearCalls() { calls_.clear(); }
  // Every ad request in order, answered or not; Answer() can answer one later.
  const std::vector<AdRequest>& AdRequests() const { return requests_; }

 private:
  friend std::shared_ptr<ScriptedHost> InstallScriptedHost(engine::Engine& engine,
                                                           engine::DeviceFacts device);
  explicit ScriptedHost(engine::DeviceFacts device) : Host(std::move(device)) {}

  void ShowAd(AdRequest request) override;
  void Vibrate(int64_t /*milliseconds*/) override {}  // the record is the vibration
  void AnswerInit(const engine::JavaProxyRef& callback) override;
  void BeforeCall(std::string_view className, std::string_view member,
                  std::span<const engine::JavaValue> args) override;

  struct InitFailure {
    int32_t code;
    std::string message;
  };
  std::deque<AdOutcome> outcomes_;
  std::optional<InitFailure> initFailure_;
  std::vector<std::string> failures_;
  std::vector<Call> calls_;
  std::vector<AdRequest> requests_;
};

// Registers a scripted host with the bridge; it stays until the last
// reference to it goes.
std::shared_ptr<ScriptedHost> InstallScriptedHost(engine::Engine& engine, engine::DeviceFacts device = {});

}  // namespace host
