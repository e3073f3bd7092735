#pragma once

#include "engine/object.h"
#include "framework/mono_singleton.h"
#include "services/on_line_config.h"

// Where the build's SDKs would start. This build has none of them, so every
// start is empty; InitSDK only fills the identifiers.
class SDKManager : public MonoSingleton<SDKManager> {
 public:
  engine::Weak<OnLineConfig> _OnLineConfig;

  void Start() override {}
  void OnApplicationFocus(bool /*hasFocus*/) override {}

  void InitSDK() { InitSDKID(); }
  void InitSDKID();
  void InitBugly() {}
  void InitDBT() {}
  void InitAppsFlyer() {}
  void InitFireBase() {}
  void InitTradPlusAds() {}
  void InitPay() {}
  void InitOnLineConfig() {}
};
