#pragma once

#include <cstdint>
#include <string>

// Where an ad-check, analytics or payment service would plug in. This build
// has none, so the checks allow, the hooks do nothing and no payment runs.

class AdsController {
 public:
  static inline float insertAdInterval = 30;  // seconds; nothing reads it
  static bool CheckCanPlayInsertAd(const std::string& /*source*/) { return true; }
};

class AnalyticsController {
 public:
  static void UploadStartMix() {}
  static void UploadAnimalChoose(int32_t /*id*/, int32_t /*progress*/) {}
  static void UploadMixComplete(int64_t /*id*/, int32_t /*star*/, int32_t /*time*/) {}
  static void UploadMixEnd(const std::string& /*text*/) {}
  static void UploadUnlockAnimal(int32_t /*id*/, int32_t /*progress*/) {}
  static void UploadOpenCollect() {}
  static void UploadClickAnimal(int64_t /*id*/) {}
  static void UploadButtonClick(const std::string& /*text*/) {}
};

class PayController {
 public:
  static bool GetIsPaying() { return false; }
  // Logs that purchases were restored; there are none to give.
  static void GetPayRewardItem(const std::string& id);
};
