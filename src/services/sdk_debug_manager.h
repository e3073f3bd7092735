#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/text.h"
#include "framework/event_types.h"

// The SDK status panel of a device test: whether each of nine SDK
// facilities reported a start, the device facts once in the log, and
// vibration and network test buttons.
class SDKDebugManager : public engine::Component {
 public:
  static constexpr engine::Color kSuccessColor{0.12f, 0.65f, 0.05f, 1};
  static constexpr engine::Color kFailureColor{0.65f, 0.05f, 0.07f, 1};

  engine::Text* buglyStateText = nullptr;
  engine::Text* afStateText = nullptr;
  engine::Text* firebaseStateText = nullptr;
  engine::Text* dbtStateText = nullptr;
  engine::Text* payStateText = nullptr;
  engine::Text* tpStateText = nullptr;
  engine::Text* rewardAdStateText = nullptr;
  engine::Text* insertAdStateText = nullptr;
  engine::Text* bannerStateText = nullptr;
  bool buglyState = false, afState = false, firebaseState = false, dbtState = false, payState = false,
       tpState = false, rewardAdState = false, insertAdState = false, bannerState = false;

  void Start() override;
  void OnDestroy() override;
  void Update() override;

  void SetSDKState(SdkInitResult result);
  static void SetTextState(engine::Text* text, bool state);
  static void DebugDeviceInfos();

  static void OnClickPlayShortVibrateButton();
  static void OnClickPlayMidVibrateButton();
  static void OnClickPlayLongVibrateButton();
  static void OnClickPlayInsertAdButton() {}
  static void OnClickPlayRewardAdButton() {}
  static void OnClickGetNetworkButton();

 private:
  bool subscribed_ = false;
};
