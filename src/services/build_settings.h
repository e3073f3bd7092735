#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/java_bridge.h"

// The identifiers one build's SDKs and the studio's web API use.
struct SdkIdentifiers {
  std::string ProjectId, BuglyId, AfDevKey, AfAppId, DBTId, TpAppId, TpRewardVideoId, TpInsertId, TpBannerId,
      TpSpId, TpAdmobAppID;
};

// The settings this build was made with, from the built-in resource
// "BuildSettings": the ad SDK's key and placements, the application
// identifier, the privacy-policy and terms pages, the device the desktop host
// stands in for, the web API's endpoints and the SDK identifiers of the
// three kinds of build. They are
// identifiers and keys, so no value is ever logged; problems name the file
// and the key only.
struct BuildSettings {
  static constexpr std::string_view kResourcePath = "BuildSettings";

  std::string AppKey;
  int32_t VideoId = 0;
  int32_t InsertID = 0;
  int32_t LanguageID = 0;
  std::string applicationIdentifier;
  // Optional: only the settings' links need them, and say so when one is empty.
  std::string privacyPolicyUrl;
  std::string termsUrl;
  engine::DeviceFacts device;
  // Optional "webApi": scheme and host of the studio's web API.
  std::string releaseEndpoint;
  std::string testEndpoint;
  // Optional "SDKID": one table per kind of build.
  SdkIdentifiers androidOverseas;
  SdkIdentifiers iosOverseas;
  SdkIdentifiers iosChinese;

  // Read on first use. A missing or damaged file, or a key that is missing
  // or of the wrong type, is logged as an error and leaves the default.
  static const BuildSettings& Get();
  // The next Get() reads the file again.
  static void Forget();
  // Get() returns these until forgotten (tests point the services at their own server).
  static void Use(BuildSettings settings);

  // The settings in a parsed document; `source` names it in the errors.
  static BuildSettings FromJson(const nlohmann::json& document, const std::string& source);
};
