#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/java_bridge.h"

enum class VibrateType : int32_t { Short = 0, Medium = 1, Long = 2 };

// The device services of one platform. The base answers without a host:
// no vibration, the device facts the build's settings give the engine, and
// a screen-shape rule for tablets.
class NativePlatformBase {
 public:
  virtual ~NativePlatformBase() = default;

  virtual void PlayVibrate(VibrateType /*type*/) {}
  virtual bool GetAuthorizationState() { return true; }
  virtual void SetIsPlayingRewardAdOrInsertAd(bool /*isPlay*/) {}
  virtual void OpenReview() {}
  virtual std::string DeviceId();
  virtual std::string DeviceManu() { return {}; }
  virtual std::string DeviceBoard() { return {}; }
  virtual std::string DeviceBrand() { return {}; }
  virtual std::string DeviceModel();
  virtual std::string DeviceSystemVersion() { return {}; }
  // The screen's height over its width is below 1.77.
  virtual bool IsTablet();
  virtual std::string Network() { return {}; }
  virtual std::string Country() { return "China"; }
  virtual std::string Provider() { return {}; }

  static bool IsTabletScreen(int width, int height);
};

// Asks the host's native-call class and activity. A call the host raises
// on is logged and answered as the base would.
class AndroidNativePlatform : public NativePlatformBase {
 public:
  // Short 30, Medium 100, Long 500; any other value 0.
  static int32_t VibrateMilliseconds(VibrateType type);

  void PlayVibrate(VibrateType type) override;
  void SetIsPlayingRewardAdOrInsertAd(bool isPlay) override;
  void OpenReview() override {}
  std::string DeviceId() override;
  std::string DeviceManu() override;
  std::string DeviceBoard() override;
  std::string DeviceBrand() override;
  std::string DeviceModel() override;
  std::string DeviceSystemVersion() override;
  bool IsTablet() override;
  std::string Network() override;
  std::string Country() override;
  std::string Provider() override;

 private:
  // Found on first use and kept; raise while the host lacks them.
  const engine::AndroidJavaClass& NativeCallClass();
  const engine::AndroidJavaClass& ActivityClass();
  std::string AskText(const char* method, const std::function<std::string()>& fallback);

  engine::AndroidJavaClass _nativeCallClass;
  engine::AndroidJavaClass _activityClass;
};

// Nothing creates it; it answers as the base.
class IOSNativePlatform : public NativePlatformBase {};
