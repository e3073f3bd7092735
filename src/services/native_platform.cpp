/*
 * Gets device facts from the host's Java classes and passes vibration and ad state to them,
 * carrying on when the host raises. Text queries run through AskText, which turns to the
 * NativePlatformBase answer on failure; for the id and the model that is the build settings'
 * device. The two class handles are looked up on first use and then kept.
 */
#include "services/native_platform.h"

#include <functional>

#include "engine/input.h"
#include "services/build_settings.h"
#include "services/host_call.h"

std::string NativePlatformBase::DeviceId() { return BuildSettings::Get().device.id; }

std::string NativePlatformBase::DeviceModel() { return BuildSettings::Get().device.model; }

bool NativePlatformBase::IsTablet() {
  return IsTabletScreen(engine::Screen::width(), engine::Screen::height());
}

bool NativePlatformBase::IsTabletScreen(int width, int height) {
  // Guards the division; a screen without a width is not a tablet.
  if (width <= 0) return false;
  // Meant for portrait sizes: 1080 x 1920 gives about 1.78, a phone, and 1536 x 2048 gives 1.33, a
  // tablet. A landscape size gives less than 1 and so counts as a tablet.
  return static_cast<float>(height) / static_cast<float>(width) < 1.77f;
}

int32_t AndroidNativePlatform::VibrateMilliseconds(VibrateType type) {
  switch (type) {
    case VibrateType::Short:
      return 30;
    case VibrateType::Medium:
      return 100;
    case VibrateType::Long:
      return 500;
  }
  // A value not listed above gives 0 ms.
  return 0;
}

const engine::AndroidJavaClass& AndroidNativePlatform::NativeCallClass() {
  // The callers reach this inside TryHost or AskHost, so a failed lookup is logged there. The
  // handle then stays null and the next call tries again.
  if (_nativeCallClass.IsNull())
    _nativeCallClass =
        engine::AndroidJavaClass(engine::JavaNames::InPackage(engine::JavaNames::kNativeCallClass));
  return _nativeCallClass;
}

const engine::AndroidJavaClass& AndroidNativePlatform::ActivityClass() {
  if (_activityClass.IsNull())
    _activityClass =
        engine::AndroidJavaClass(engine::JavaNames::InPackage(engine::JavaNames::kActivityClass));
  return _activityClass;
}

void AndroidNativePlatform::PlayVibrate(VibrateType type) {
  TryHost("PlayVibrate", [&] { NativeCallClass().CallStatic("DoVibrator", VibrateMilliseconds(type)); });
}

void AndroidNativePlatform::SetIsPlayingRewardAdOrInsertAd(bool isPlay) {
  // The activity is read anew for each call; only its class is kept.
  TryHost("SetIsPlayingRewardAdOrInsertAd", [&] {
    ActivityClass()
        .GetStatic<engine::AndroidJavaObject>("currentActivity")
        .Call("IsPlayingRewardAdOrInsertAd", isPlay);
  });
}

std::string AndroidNativePlatform::AskText(const char* method, const std::function<std::string()>& fallback) {
  // The method name is both the Java method called and the operation named in the log. The
  // fallback runs only when the host raised; an empty answer is returned as it is.
  return AskHost(
      method, [&] { return NativeCallClass().CallStatic<std::string>(method); }, fallback);
}

std::string AndroidNativePlatform::DeviceId() {
  // The qualified name bypasses virtual dispatch. A plain DeviceId() would come back to this
  // override and, with the host still failing, recurse without end. The overrides below do the
  // same.
  return AskText("GetDeviceId", [this] { return NativePlatformBase::DeviceId(); });
}
std::string AndroidNativePlatform::DeviceManu() {
  return AskText("GetDeviceManu", [this] { return NativePlatformBase::DeviceManu(); });
}
std::string AndroidNativePlatform::DeviceBoard() {
  return AskText("GetDeviceBoard", [this] { return NativePlatformBase::DeviceBoard(); });
}
std::string AndroidNativePlatform::DeviceBrand() {
  return AskText("GetPhoneBrand", [this] { return NativePlatformBase::DeviceBrand(); });
}
std::string AndroidNativePlatform::DeviceModel() {
  return AskText("GetPhoneModel", [this] { return NativePlatformBase::DeviceModel(); });
}
std::string AndroidNativePlatform::DeviceSystemVersion() {
  return AskText("GetBuildVersion", [this] { return NativePlatformBase::DeviceSystemVersion(); });
}
std::string AndroidNativePlatform::Network() {
  return AskText("GetNetwork", [this] { return NativePlatformBase::Network(); });
}
std::string AndroidNativePlatform::Country() {
  return AskText("GetCountry", [this] { return NativePlatformBase::Country(); });
}
std::string AndroidNativePlatform::Provider() {
  return AskText("GetProvider", [this] { return NativePlatformBase::Provider(); });
}

bool AndroidNativePlatform::IsTablet() {
  // Uses AskHost directly because AskText handles strings only; the fallback judges by the
  // screen's proportions.
  return AskHost(
      "IsTablet", [&] { return NativeCallClass().CallStatic<bool>("IsTablet"); },
      [this] { return NativePlatformBase::IsTablet(); });
}
