/*
 * Answers the game's ad requests and vibrations on a desktop. ShowAd only sorts a request by
 * policy: dropped, put in delayed_ for a fixed outcome, or put in waiting_ for the overlay. Step
 * does the rest, counting delays down and opening the next overlay once the last one is gone.
 */
#include "host/desktop_host.h"

#include <algorithm>
#include <string>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform/window.h"

namespace host {
namespace {

// However long the game asks for, the window stops shaking after this.
constexpr int64_t kLongestShakeMs = 2000;

const char* KindName(AdKind kind) { return kind == AdKind::Rewarded ? "rewarded video" : "interstitial"; }

const char* OutcomeName(AdOutcome outcome) {
  switch (outcome) {
    case AdOutcome::Reward:
      return "watched";
    case AdOutcome::Skip:
      return "skipped";
    case AdOutcome::Fail:
      return "failed";
    case AdOutcome::NoAnswer:
      return "no answer";
    case AdOutcome::DoubleReport:
      return "reported twice";
  }
  return "";
}

// The one place a desktop ad is answered, so each answer shows in the log.
void AnswerAndLog(const AdRequest& request, AdOutcome outcome) {
  engine::Log::Info(std::string("host: ") + KindName(request.kind) + " " + OutcomeName(outcome));
  Host::Answer(request, outcome);
}

// Auto leaves the switch and yields Reward. Overlay is listed with it, but ShowAd puts no request
// in delayed_ under that policy.
AdOutcome FixedOutcome(AdPolicy policy) {
  switch (policy) {
    case AdPolicy::Skip:
      return AdOutcome::Skip;
    case AdPolicy::Fail:
      return AdOutcome::Fail;
    case AdPolicy::None:
      return AdOutcome::NoAnswer;
    case AdPolicy::Auto:
    case AdPolicy::Overlay:
      break;
  }
  return AdOutcome::Reward;
}

}  // namespace

// Matching is exact and case-sensitive; "overlay" is not accepted and gives nullopt like an
// unknown word.
std::optional<AdPolicy> AdPolicyFromName(std::string_view name) {
  if (name == "auto") return AdPolicy::Auto;
  if (name == "skip") return AdPolicy::Skip;
  if (name == "fail") return AdPolicy::Fail;
  if (name == "none") return AdPolicy::None;
  return std::nullopt;
}

DesktopHost::DesktopHost(DesktopHostOptions options)
    : Host(std::move(options.device)), policy_(options.ads), window_(options.window) {
  SetOnline(options.online);
}

void DesktopHost::ShowAd(AdRequest request) {
  if (policy_ == AdPolicy::None) return;
  if (policy_ == AdPolicy::Overlay) {
    waiting_.push_back(std::move(request));
    return;
  }
  // Counted in calls to Step: 3 becomes 2, 1, then 0, so the answer comes in the third call.
  delayed_.push_back({std::move(request), kAnswerDelayFrames});
}

void DesktopHost::Vibrate(int64_t milliseconds) {
  engine::Log::Info("vibrate " + std::to_string(milliseconds) + " ms");
  // Limited before the cast, so a huge request cannot overflow int: 5000 shakes for 2000. Zero or
  // less is only logged.
  if (window_ && milliseconds > 0) window_->Shake(static_cast<int>(std::min(milliseconds, kLongestShakeMs)));
}

void DesktopHost::Step() {
  if (engine::Input::GetKeyDown(kNetworkKey)) {
    SetOnline(!online());
    engine::Log::Info(online() ? "host: network on" : "host: network off");
  }
  for (Delayed& d : delayed_)
    if (--d.framesLeft == 0) AnswerAndLog(d.request, FixedOutcome(policy_));
  std::erase_if(delayed_, [](const Delayed& d) { return d.framesLeft <= 0; });
  // The weak reference empties when the overlay is destroyed, so no reset is needed. An open note
  // still holds back the next ad.
  if (!overlay_) OpenNextOverlay();
}

void DesktopHost::OpenNextOverlay() {
  if (waiting_.empty()) return;
  AdRequest request = std::move(waiting_.front());
  waiting_.pop_front();
  // The handler keeps its own copy of the request, since the choice comes long after this function
  // returns.
  overlay_ = AdOverlay::Open(request.kind, [request](AdOutcome outcome) { AnswerAndLog(request, outcome); });
}

std::shared_ptr<DesktopHost> InstallDesktopHost(engine::Engine& engine, DesktopHostOptions options) {
  // The constructor is private and open to this friend only, so std::make_shared could not call
  // it.
  std::shared_ptr<DesktopHost> host(new DesktopHost(std::move(options)));
  host->Install(engine);
  return host;
}

}  // namespace host
