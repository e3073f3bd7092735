#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "host/ad_overlay.h"
#include "host/host.h"

namespace engine {
class Window;
}

namespace host {

// How the desktop host answers ads: at once with a fixed outcome, never
// (None), or through the on-screen overlay where the player chooses.
enum class AdPolicy { Auto, Skip, Fail, None, Overlay };

// "auto", "skip", "fail" or "none", as the command line gives them.
std::optional<AdPolicy> AdPolicyFromName(std::string_view name);

struct DesktopHostOptions {
  AdPolicy ads = AdPolicy::Overlay;
  // Shaken for a vibration; without one a vibration is only logged. It must
  // outlive the host.
  engine::Window* window = nullptr;
  bool online = true;
  engine::DeviceFacts device;
};

// The host of a desktop or headless run. A key toggles the network.
class DesktopHost : public Host {
 public:
  static constexpr std::string_view kNetworkKey = "F8";
  // A fixed outcome still takes a moment to arrive, as a real ad does.
  static constexpr int kAnswerDelayFrames = 3;

  AdPolicy policy() const { return policy_; }

 private:
  friend std::shared_ptr<DesktopHost> InstallDesktopHost(engine::Engine& engine, DesktopHostOptions options);
  explicit DesktopHost(DesktopHostOptions options);

  void ShowAd(AdRequest request) override;
  void Vibrate(int64_t milliseconds) override;
  void Step() override;
  void OpenNextOverlay();

  struct Delayed {
    AdRequest request;
    int framesLeft;
  };
  AdPolicy policy_;
  engine::Window* window_;
  std::vector<Delayed> delayed_;
  // One overlay at a time; later requests wait their turn.
  std::deque<AdRequest> waiting_;
  engine::Weak<AdOverlay> overlay_;
};

std::shared_ptr<DesktopHost> InstallDesktopHost(engine::Engine& engine, DesktopHostOptions options);

}  // namespace host
