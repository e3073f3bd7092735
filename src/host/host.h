#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/java_bridge.h"

namespace engine {
class Engine;
}

namespace host {

enum class AdKind { Rewarded, Interstitial };

// How the player (or a script) answers an ad.
enum class AdOutcome { Reward, Skip, Fail, NoAnswer, DoubleReport };

// An ad the game asked for, and the callback to answer through.
struct AdRequest {
  AdKind kind = AdKind::Rewarded;
  int32_t placement = 0;
  engine::JavaProxyRef callback;
};

// The host application the game runs in, with the ad SDK inside it: its
// classes (the application, the engine's player, the activity and the
// native-call class, all named in engine::JavaNames) are registered with the
// bridge while the host lives. Each kind of host decides how ads are
// answered and what a vibration does. Hosts are made by their install
// functions; one at a time.
class Host : public std::enable_shared_from_this<Host> {
 public:
  static constexpr int32_t kShowFailedCode = 1004;
  static constexpr std::string_view kShowFailedMessage = "no ad to show";

  virtual ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  bool online() const { return online_; }
  void SetOnline(bool online) { online_ = online; }
  const engine::DeviceFacts& device() const { return device_; }
  void SetDevice(engine::DeviceFacts device) { device_ = std::move(device); }
  // What the game last told the activity through IsPlayingRewardAdOrInsertAd.
  bool playingAd() const { return playingAd_; }

  // Posts the callbacks the SDK sends for this outcome, in the SDK's order.
  static void Answer(const AdRequest& request, AdOutcome outcome);

 protected:
  explicit Host(engine::DeviceFacts device) : device_(std::move(device)) {}
  // Registers the classes and adds the frame step that delivers callbacks.
  void Install(engine::Engine& engine);

  virtual void ShowAd(AdRequest request) = 0;
  virtual void Vibrate(int64_t milliseconds) = 0;
  // InitSdk's answer: onInitSuccess, unless a host says otherwise.
  virtual void AnswerInit(const engine::JavaProxyRef& callback);
  // Sees every call and field read before it runs; raising fails it.
  virtual void BeforeCall(std::string_view /*className*/, std::string_view /*member*/,
                          std::span<const engine::JavaValue> /*args*/) {}
  // Once a frame, before the callbacks are delivered.
  virtual void Step() {}

 private:
  std::shared_ptr<engine::JavaHandler> NewHandler(const std::string& className);
  template <class R, class... A>
  void Bind(engine::JavaHandler& handler, std::string name, R (Host::*method)(A...));
  void BindFact(engine::JavaHandler& handler, std::string name, std::string engine::DeviceFacts::*fact);

  // The Java members, under their Java names.
  void InitSdk(engine::AndroidJavaObject application, std::string appKey, engine::JavaProxyRef callback);
  void ShowVideoAds(int32_t placement, engine::JavaProxyRef callback);
  void ShowScreenAds(int32_t placement, engine::JavaProxyRef callback);
  void doVibrator(int64_t milliseconds) { Vibrate(milliseconds); }
  bool IsNetworkConnected() { return online_; }
  void IsPlayingRewardAdOrInsertAd(bool playing) { playingAd_ = playing; }
  void DoVibrator(int32_t milliseconds) { Vibrate(milliseconds); }
  std::string GetNetwork();
  bool IsTablet() { return device_.isTablet; }

  std::vector<std::string> classNames_;
  engine::AndroidJavaObject application_, activity_;
  engine::DeviceFacts device_;
  bool online_ = true;
  bool playingAd_ = false;
};

}  // namespace host
