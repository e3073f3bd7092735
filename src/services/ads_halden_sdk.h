#pragma once

#include <cstdint>
#include <string>

#include "engine/delegate.h"
#include "engine/java_bridge.h"
#include "engine/routine.h"
#include "framework/singleton.h"

// The game's side of the channel ad SDK: every page and panel asks it for
// rewarded videos and interstitials. An interstitial is shown only once the
// gate has counted 60 seconds since the last rewarded request, honoured
// interstitial request or reward report (GameManager holds the gate).
//
// A request's action runs at most once, 0.05 s after the SDK reports the
// reward, and is cleared when it has run; an action bound to an object that
// is gone by then does not run. What the host raises is logged and the game
// goes on.
class ADS_HaldenSdk : public Singleton<ADS_HaldenSdk> {
 public:
  static constexpr int32_t kInterstitialGapSeconds = 60;
  static constexpr double kRewardDelaySeconds = 0.05;

  engine::AndroidJavaClass javaClass;  // the host application class
  engine::AndroidJavaObject SDKActivity;
  engine::AndroidJavaObject SDKApplication;
  std::string AppKey;
  int32_t VideoId = 0;
  int32_t InsertID = 0;
  int32_t LanguageID = 0;
  engine::Delegate<> VideoAdsSuccedAction;
  engine::Delegate<> InsertAdsSuccedAction;

  void InitAds();
  // Always true: nothing tells whether a video is available.
  bool PlayStimulateAds(engine::Delegate<> CallBack, const std::string& stimulateID = "");
  void PlayInsertAds(engine::Delegate<> CallBack = {}, const std::string& locate = "",
                     const std::string& insertID = "");

  // Wait 0.05 s, then run the stored action of the instance current by then.
  static engine::Routine VideoWaitGetAward();
  static engine::Routine InsertWaitGetAward();

  // Back to counting from zero.
  static void RestartInterstitialGate();

  void ShowBanner(int32_t /*pos*/) {}
  void HideBanner() {}
  void JumpToPrivacyPolicyView() {}
  void JumpToUserAgreementView() {}
};
