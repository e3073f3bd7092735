/*
 * Turns SDK callbacks into strings, so a test can check a whole exchange, with its order and
 * repeats, in one vector comparison. Proxies given the same journal also show the order between
 * them.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/java_bridge.h"

// Stand-ins for the game's SDK callbacks: each writes the methods the host
// calls on it, with their arguments, into a journal.
class RecordingAdCallback : public engine::AndroidJavaProxy {
 public:
  // Keeps a reference, so the journal must outlive the proxy.
  explicit RecordingAdCallback(std::vector<std::string>& journal)
      : AndroidJavaProxy(std::string(engine::JavaNames::kVideoAdCallback)), journal_(journal) {
    // The host calls by the Java name, so the string must match it exactly.
    Method("onAdShow", &RecordingAdCallback::onAdShow);
    Method("onAdShowFailed", &RecordingAdCallback::onAdShowFailed);
    Method("onAdClick", &RecordingAdCallback::onAdClick);
    Method("onAdClose", &RecordingAdCallback::onAdClose);
    Method("onAdComplete", &RecordingAdCallback::onAdComplete);
    Method("onAdClickSkip", &RecordingAdCallback::onAdClickSkip);
    Method("onAdReward", &RecordingAdCallback::onAdReward);
  }
  void onAdShow() { journal_.push_back("onAdShow"); }
  // Code 1004 with "no ad to show" becomes the single entry that kFailedShow holds.
  void onAdShowFailed(int32_t code, std::string msg) {
    journal_.push_back("onAdShowFailed " + std::to_string(code) + " " + msg);
  }
  void onAdClick() { journal_.push_back("onAdClick"); }
  void onAdClose() { journal_.push_back("onAdClose"); }
  void onAdComplete() { journal_.push_back("onAdComplete"); }
  void onAdClickSkip() { journal_.push_back("onAdClickSkip"); }
  void onAdReward() { journal_.push_back("onAdReward"); }

 private:
  std::vector<std::string>& journal_;
};

// Carries another Java interface name than the ad callback, so the host can tell them apart and
// refuse the wrong one.
class RecordingInitCallback : public engine::AndroidJavaProxy {
 public:
  explicit RecordingInitCallback(std::vector<std::string>& journal)
      : AndroidJavaProxy(std::string(engine::JavaNames::kInitCallback)), journal_(journal) {
    Method("onInitSuccess", &RecordingInitCallback::onInitSuccess);
    Method("onInitFailed", &RecordingInitCallback::onInitFailed);
  }
  void onInitSuccess() { journal_.push_back("onInitSuccess"); }
  void onInitFailed(int32_t code, std::string msg) {
    journal_.push_back("onInitFailed " + std::to_string(code) + " " + msg);
  }

 private:
  std::vector<std::string>& journal_;
};

// The sequences the SDK sends, as the journal shows them.
inline const std::vector<std::string> kWatchedVideo = {"onAdShow", "onAdComplete", "onAdReward", "onAdClose"};
// No onAdComplete and no onAdReward: a skipped video earns nothing.
inline const std::vector<std::string> kSkippedVideo = {"onAdShow", "onAdClickSkip", "onAdClose"};
// The same whether the player watched or skipped it.
inline const std::vector<std::string> kShownInterstitial = {"onAdShow", "onAdClose"};
// A failed show is one entry, with no onAdShow before it and no onAdClose after.
inline const std::vector<std::string> kFailedShow = {"onAdShowFailed 1004 no ad to show"};
