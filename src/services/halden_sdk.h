#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/java_bridge.h"
#include "engine/object.h"

// The ad bridge's scene component: binds the host's classes when created,
// starts the SDK, counts the interstitial gate's seconds each frame, and
// hosts the reward routine. Fields left empty or zero in the template are
// taken from the build's settings.
class HaldenSDK : public engine::Component {
 public:
  // The component created last; the reward routine runs on it.
  static inline engine::Weak<HaldenSDK> _instance;

  float outboardTime = 0;  // towards the next counted second
  std::string AppKey;
  int32_t VideoId = 0;
  int32_t InsertID = 0;
  int32_t LanguageID = 0;
  // The host application class, after the package.
  std::string AndroidCallClassName{engine::JavaNames::kApplicationClass};

  // Both raise what the host raises.
  static engine::AndroidJavaObject GetCurrentActivity();
  static engine::AndroidJavaObject GetApplicationContext();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void TakeUnsetFieldsFromBuildSettings();
  void BindHost();
};
