#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "services/network_controller.h"

// Facts about the device, and the player's feedback sent with them to the
// studio's web API as a signed JSON post.
class DeviceUtils {
 public:
  // Gigabytes, rounded up.
  static int32_t GetDeviceMemory();
  static std::string GetProjectChannelSource() { return "Google"; }
  static std::string GetSystemLanguage();
  // The device facts, members in their fixed order.
  static nlohmann::ordered_json GetDeviceData();
  // Posts the feedback; completeCallback gets the outcome. Neither the
  // e-mail nor the message is ever logged.
  static void UploadDeviceInfo(int32_t toggleType, const std::string& emailText,
                               const std::string& dialogText, RequestCallback completeCallback);
  // The body UploadDeviceInfo sends: members sorted by key.
  static std::string FeedbackBody(int32_t toggleType, const std::string& emailText,
                                  const std::string& dialogText);

  static std::string GetDeviceId();
  static std::string GetDeviceManu();
  static std::string GetDeviceBoard();
  static std::string GetDeviceBrand();
  static std::string GetDeviceModel();
  static std::string GetCountry();
  static std::string GetProvider();
  static bool GetIsTablet();
  static std::string GetNetwork();
  static int32_t GetDeviceType() { return 2; }
  static bool GetIsNetworkConnected() { return GetNetwork() != "notReachable"; }
};
