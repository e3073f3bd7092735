#pragma once

#include <cstdint>
#include <string>

#include "engine/java_bridge.h"

// The ad SDK's callback interfaces, answered on the main thread.

class InitCallback : public engine::AndroidJavaProxy {
 public:
  InitCallback();
  void onInitSuccess();
  void onInitFailed(int32_t code, std::string msg);
};

// One per request, rewarded or interstitial. A reward is reported once per
// request: a second report for the same video pays nothing.
class IVideoIAdCallback : public engine::AndroidJavaProxy {
 public:
  IVideoIAdCallback();
  void onAdShow() {}
  void onAdShowFailed(int32_t code, std::string msg);
  void onAdClick() {}
  void onAdClose() {}
  void onAdComplete() {}
  void onAdClickSkip() {}
  void onAdReward();

 private:
  bool rewarded_ = false;
};

// No request hands this one to the SDK; its close runs the interstitial's
// action, once.
class IAdCallback : public engine::AndroidJavaProxy {
 public:
  IAdCallback();
  void onAdShow() {}
  void onAdShowFailed(int32_t /*code*/, std::string /*msg*/) {}
  void onAdClick() {}
  void onAdClose();

 private:
  bool closed_ = false;
};
