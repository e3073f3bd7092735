/*
 * Collects device facts from NativeController and the engine, and posts the player's feedback
 * together with them. UploadDeviceInfo has FeedbackBody build the JSON text once, signs that text
 * and sends the same string, so signature and content agree. Most getters simply forward to
 * NativeController, whose platform decides where an answer comes from.
 */
#include "services/device_utils.h"

#include "app/current_bundle_version.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "services/build_settings.h"
#include "services/md5_utils.h"
#include "services/native_controller.h"
#include "services/sdk_id.h"
#include "services/time_utils.h"

int32_t DeviceUtils::GetDeviceMemory() {
  const int megabytes = engine::Engine::Get().App().SystemMemorySize();
  // Adding 1023 before the integer division rounds up: 4096 MB gives 5119 / 1024 = 4, while 4097
  // MB gives 5120 / 1024 = 5.
  return (megabytes + 1023) / 1024;
}

std::string DeviceUtils::GetSystemLanguage() { return engine::Application::SystemLanguage(); }

nlohmann::ordered_json DeviceUtils::GetDeviceData() {
  engine::Engine& engine = engine::Engine::Get();
  // An ordered_json keeps the order of insertion, so the order of the assignments below is the
  // order in the text that gets signed and sent.
  nlohmann::ordered_json data;
  data["deviceType"] = GetDeviceType();
  data["deviceManu"] = GetDeviceManu();
  data["deviceBoard"] = GetDeviceBoard();
  data["deviceBrand"] = GetDeviceBrand();
  data["deviceModel"] = GetDeviceModel();
  data["height"] = engine.ScreenHeight();
  data["width"] = engine.ScreenWidth();
  data["buildVersion"] = std::string(CurrentBundleVersion::version);
  // Offline is -1, not 0. Any network name other than "notReachable" counts as connected.
  data["network"] = GetIsNetworkConnected() ? 1 : -1;
  data["mem"] = GetDeviceMemory();
  data["country"] = GetCountry();
  data["language"] = GetSystemLanguage();
  data["provider"] = GetProvider();
  return data;
}

std::string DeviceUtils::FeedbackBody(int32_t toggleType, const std::string& emailText,
                                      const std::string& dialogText) {
  nlohmann::ordered_json eventInfo;
  eventInfo["projectChannel"] = GetProjectChannelSource();
  eventInfo["projectVersion"] = engine::Engine::Get().App().Version();
  // A toggleType of 3 is sent as "1-3".
  eventInfo["type"] = "1-" + std::to_string(toggleType);
  eventInfo["email"] = emailText;
  eventInfo["content"] = dialogText;
  // The four members in key order; each object inside keeps its own order.
  nlohmann::ordered_json body;
  // Nothing sorts these members: a new one has to be inserted at its alphabetical place to keep
  // the key order.
  body["device"] = GetDeviceData();
  body["deviceNum"] = GetDeviceId();
  body["eventInfo"] = std::move(eventInfo);
  body["projectId"] = SDKID::ProjectId;
  // An indent of -1 writes compact text on one line. With the replace handler, invalid UTF-8 in
  // the player's text becomes the replacement character; the default handler would throw.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void DeviceUtils::UploadDeviceInfo(int32_t toggleType, const std::string& emailText,
                                   const std::string& dialogText, RequestCallback completeCallback) {
  const std::string body = FeedbackBody(toggleType, emailText, dialogText);
  // Read once, because the signature, the query and the header must all carry the same time; a
  // second reading could differ.
  const std::string requestTime = TimeUtils::GetUTCTime();
  // The signed text is project id, device id, request time and body, in this order and joined by
  // colons. A change to any part, even to whitespace in the body, changes the signature.
  const std::string sign =
      MD5Utils::GetMD5Hash(SDKID::ProjectId + ":" + GetDeviceId() + ":" + requestTime + ":" + body);
  const std::string url =
      BuildSettings::Get().releaseEndpoint + "/api/telvi/event/v1/submit?requestTime=" + requestTime;
  NetworkController::PostRequest(url, body, {{"apiSign", sign}, {"requestTime", requestTime}},
                                 std::move(completeCallback));
}

std::string DeviceUtils::GetDeviceId() { return NativeController::GetDeviceId(); }
std::string DeviceUtils::GetDeviceManu() { return NativeController::GetDeviceManu(); }
std::string DeviceUtils::GetDeviceBoard() { return NativeController::GetDeviceBoard(); }
std::string DeviceUtils::GetDeviceBrand() { return NativeController::GetDeviceBrand(); }
std::string DeviceUtils::GetDeviceModel() { return NativeController::GetDeviceModel(); }
std::string DeviceUtils::GetCountry() { return NativeController::GetCountry(); }
std::string DeviceUtils::GetProvider() { return NativeController::GetProvider(); }
bool DeviceUtils::GetIsTablet() { return NativeController::GetIsTablet(); }
std::string DeviceUtils::GetNetwork() { return NativeController::GetNetwork(); }
