#include "services/on_line_config.h"

#include <nlohmann/json.hpp>

#include "app/current_bundle_version.h"
#include "content/string_utility.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/web_client.h"
#include "services/build_settings.h"
#include "services/network_controller.h"
#include "services/sdk_id.h"
#include "services/web_request_extensions.h"

namespace {

constexpr const char* kConfigPath = "/api/telvi/game/config/v1/{0}/prefix";

// The entries of a reply's "data"; throws when it is not a list of them.
std::vector<CommonConfigData> ReadEntries(const nlohmann::json& data) {
  std::vector<CommonConfigData> entries;
  for (const nlohmann::json& item : data.get<std::vector<nlohmann::json>>()) {
    CommonConfigData entry;
    if (!item.is_object()) throw std::invalid_argument("an entry is not an object");
    if (auto it = item.find("configKey"); it != item.end()) entry.configKey = it->get<std::string>();
    if (auto it = item.find("configValue"); it != item.end()) entry.configValue = it->get<std::string>();
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

OnLineConfig::OnLineConfig() : versionCode(CurrentBundleVersion::bunldeVersionCode()) {}

void OnLineConfig::Awake() {
  const BuildSettings& settings = BuildSettings::Get();
  if (debugUrl.empty()) debugUrl = settings.testEndpoint + kConfigPath;
  if (releaseUrl.empty()) releaseUrl = settings.releaseEndpoint + kConfigPath;
  InitUrl();
}

void OnLineConfig::InitUrl() {
  url = releaseUrl;
  if (size_t at = url.find("{0}"); at != std::string::npos)
    url.replace(at, 3, SDKID::ProjectId + "/" + std::to_string(versionCode));
}

engine::Routine OnLineConfig::InitCommonfig(std::function<void(bool)> loaded) {
  std::string text;
  co_await GetCommonConfig(text);
  const bool fine = AnalysisCommonConfig(text);
  if (fine) LoadServerConfig();
  if (loaded) loaded(fine);
}

engine::Routine OnLineConfig::GetCommonConfig(std::string& text) { co_await Get(url, text); }

engine::Routine OnLineConfig::Get(std::string address, std::string& text) {
  text.clear();
  for (int32_t tries = defaultTryCount; tries > 0; --tries) {
    auto request = engine::WebRequest::Get(address);
    request->timeoutSeconds = defaultTimeout;
    request->headers.emplace_back("Content-Type", "application/json;charset=utf-8");
    engine::Engine::Get().Web().Send(request);
    co_await WebRequestExtensions::GetAwaiter(request);
    if (request->responseCode() == 200) {
      // Kept as it arrived: the reply is read as JSON from its raw body.
      text = request->text();
      break;
    }
    if (request->responseCode() != 0)
      engine::Log::Error("请求配置失败，responseCode:" + std::to_string(request->responseCode()));
    else
      engine::Log::Error("请求配置失败，请检查网络！Url:" + NetworkController::LoggedUrl(address) +
                         ">>>>>>>>>>>>>>>>>>>" + "0");
  }
}

bool OnLineConfig::AnalysisCommonConfig(const std::string& result) {
  if (result.empty()) return false;
  nlohmann::json reply;
  try {
    reply = nlohmann::json::parse(result);
  } catch (const nlohmann::json::exception&) {
    reply = nullptr;
  }
  // A reply of another shape is refused with one line, like a bad list.
  if (!reply.is_object() || !reply.contains("code")) {
    engine::Log::Error("配置解析失败，请检查配置格式");
    return false;
  }
  const nlohmann::json& code = reply["code"];
  const std::string codeText = code.is_string() ? code.get<std::string>() : code.dump();
  if (codeText != "200") {
    engine::Log::Error("配置获取失败，错误码：" + codeText);
    return false;
  }
  try {
    commonConfigDatas = ReadEntries(reply.at("data"));
  } catch (const std::exception&) {
    engine::Log::Error("配置解析失败，请检查配置格式");
    return false;
  }
  return true;
}

void OnLineConfig::LoadServerConfig() {
  engine::Log::Info("使用服务器配置");
  commonConfigDataDic.emplace();
  const std::string version = std::to_string(versionCode);
  // A key listed twice keeps its last value.
  for (const CommonConfigData& entry : commonConfigDatas) {
    if (entry.configKey.substr(0, entry.configKey.find('_')) != version) continue;
    const auto parts = StringUtility::Split(entry.configValue, ',');
    (*commonConfigDataDic)[entry.configKey] = std::vector<std::string>(parts.begin(), parts.end());
  }
}

void OnLineConfig::LoadLocalConfig() { engine::Log::Error("配置获取失败，使用本地配置"); }

const std::vector<std::string>* OnLineConfig::Find(const std::string& name) const {
  if (!commonConfigDataDic) return nullptr;
  auto it = commonConfigDataDic->find(KeyOf(name));
  return it == commonConfigDataDic->end() ? nullptr : &it->second;
}

ConfigValue OnLineConfig::GetABTestConfig() {
  const std::vector<std::string>* value = Find(ABTestKey);
  if (!value || value->empty()) return std::nullopt;
  return *value;
}

ConfigValue OnLineConfig::SwitchValue(const std::string& name) {
  engine::Log::Info("获取插屏动态配置111");
  if (!commonConfigDataDic) return std::nullopt;
  engine::Log::Info("获取动态配置插屏开关");
  const std::vector<std::string>* value = Find(name);
  if (!value) return std::nullopt;
  engine::Log::Info("动态插屏开关：" + (value->empty() ? std::string() : value->front()));
  if (value->empty()) return std::nullopt;
  return *value;
}

ConfigValue OnLineConfig::GetSwitchInter() { return SwitchValue(SwitchInter); }

ConfigValue OnLineConfig::GetViolenceSwitchInter() { return SwitchValue(violenceSwitchInter); }

ConfigValue OnLineConfig::GetPraiseInter() {
  const std::vector<std::string>* value = Find(PraiseInter);
  if (!value) return std::nullopt;
  engine::Log::Info("好评配置：" + (value->empty() ? std::string() : value->front()));
  if (value->empty()) return std::nullopt;
  return *value;
}
