/*
 * Maps the ad SDK's callback names to C++ handlers and turns reward and close reports into delayed
 * game actions. A reward starts its wait routine on HaldenSDK, a close on GameLaunch; the routines
 * then run the action stored in ADS_HaldenSdk. Both reports also restart the interstitial gate.
 */
#include "services/ad_callbacks.h"

#include <string>
#include <utility>

#include "app/game_launch.h"
#include "engine/log.h"
#include "services/ads_halden_sdk.h"
#include "services/halden_sdk.h"

InitCallback::InitCallback() : AndroidJavaProxy(std::string(engine::JavaNames::kInitCallback)) {
  // The host calls by these strings, so they must match the Java interface's method names even if
  // a C++ method is renamed.
  Method("onInitSuccess", &InitCallback::onInitSuccess);
  Method("onInitFailed", &InitCallback::onInitFailed);
}

void InitCallback::onInitSuccess() { engine::Log::Info("SDK init success"); }

void InitCallback::onInitFailed(int32_t code, std::string msg) {
  engine::Log::Warning("sdk init failed," + std::to_string(code) + ",msg=" + msg);
}

IVideoIAdCallback::IVideoIAdCallback() : AndroidJavaProxy(std::string(engine::JavaNames::kVideoAdCallback)) {
  Method("onAdShow", &IVideoIAdCallback::onAdShow);
  Method("onAdShowFailed", &IVideoIAdCallback::onAdShowFailed);
  Method("onAdClick", &IVideoIAdCallback::onAdClick);
  Method("onAdClose", &IVideoIAdCallback::onAdClose);
  Method("onAdComplete", &IVideoIAdCallback::onAdComplete);
  Method("onAdClickSkip", &IVideoIAdCallback::onAdClickSkip);
  Method("onAdReward", &IVideoIAdCallback::onAdReward);
}

void IVideoIAdCallback::onAdShowFailed(int32_t code, std::string msg) {
  engine::Log::Warning("-onVideoShowFail-" + std::to_string(code) + msg);
}

void IVideoIAdCallback::onAdReward() {
  // The exchange sets the flag and returns its old value: the first report reads false and goes
  // on, the next reads true and leaves before starting a routine or touching the gate.
  if (std::exchange(rewarded_, true)) {
    engine::Log::Warning("qorv ads a second reward report for one video pays nothing");
    return;
  }
  // The action runs later in the frame loop, never inside the callback.
  if (HaldenSDK* sdk = HaldenSDK::_instance.Get())
    sdk->StartCoroutine(ADS_HaldenSdk::VideoWaitGetAward());
  else
    engine::Log::Error("qorv ads no HaldenSDK in the scene runs the reward");
  // Reached even when no HaldenSDK was found, so the first reward report restarts the count either
  // way.
  ADS_HaldenSdk::RestartInterstitialGate();
}

IAdCallback::IAdCallback() : AndroidJavaProxy(std::string(engine::JavaNames::kAdCallback)) {
  Method("onAdShow", &IAdCallback::onAdShow);
  Method("onAdShowFailed", &IAdCallback::onAdShowFailed);
  Method("onAdClick", &IAdCallback::onAdClick);
  Method("onAdClose", &IAdCallback::onAdClose);
}

void IAdCallback::onAdClose() {
  // A repeated close is dropped without a log line.
  if (std::exchange(closed_, true)) return;
  if (GameLaunch* launch = GameLaunch::_instance.Get())
    launch->StartCoroutine(ADS_HaldenSdk::InsertWaitGetAward());
  ADS_HaldenSdk::RestartInterstitialGate();
}
