#pragma once

#include <memory>
#include <string>

#include "services/native_platform.h"

// The game's one door to the platform's device services. The platform is
// made on first use (the host's, on every build) and can be exchanged.
class NativeController {
 public:
  static NativePlatformBase& NativePlatform();
  // Null: the next use makes a new host platform.
  static void SetNativePlatform(std::unique_ptr<NativePlatformBase> replacement) {
    platform = std::move(replacement);
  }

  // Only while the preference "VibratorEnable" (default 1) is 1.
  static void PlayVibrate(VibrateType type);
  static bool GetAuthorizationState() { return NativePlatform().GetAuthorizationState(); }
  static void SetIsPlayingRewardAdOrInsertAd(bool isPlay) {
    NativePlatform().SetIsPlayingRewardAdOrInsertAd(isPlay);
  }
  static void OpenReview() { NativePlatform().OpenReview(); }
  static std::string GetDeviceId() { return NativePlatform().DeviceId(); }
  static std::string GetDeviceManu() { return NativePlatform().DeviceManu(); }
  static std::string GetDeviceBoard() { return NativePlatform().DeviceBoard(); }
  static std::string GetDeviceBrand() { return NativePlatform().DeviceBrand(); }
  static std::string GetDeviceModel() { return NativePlatform().DeviceModel(); }
  static bool GetIsTablet() { return NativePlatform().IsTablet(); }
  static std::string GetNetwork() { return NativePlatform().Network(); }
  static std::string GetCountry() { return NativePlatform().Country(); }
  static std::string GetProvider() { return NativePlatform().Provider(); }

 private:
  static inline std::unique_ptr<NativePlatformBase> platform;
};
