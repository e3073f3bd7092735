#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"

struct CommonConfigData {
  std::string configKey;
  std::string configValue;
};

using ConfigValue = std::optional<std::vector<std::string>>;

// The studio's remote settings of this build: one GET for the list of
// key-value entries, of which those whose key starts with this build's
// version code are kept, values split at commas.
class OnLineConfig : public engine::Component {
 public:
  std::string debugUrl;    // on the test endpoint; not used
  std::string releaseUrl;  // "{0}" stands for the project id and version code
  std::string url;
  int32_t defaultTimeout = 3;  // seconds, per attempt
  // Tries each fetch starts with, so a later fetch is not left without any.
  int32_t defaultTryCount = 1;
  std::vector<CommonConfigData> commonConfigDatas;
  std::optional<std::map<std::string, std::vector<std::string>>> commonConfigDataDic;
  std::string ABTestKey = "ABTest";
  std::string SwitchInter = "interstitial_ad_switch";
  std::string violenceSwitchInter = "forbidden_ads";
  std::string PraiseInter = "rate";
  // The running build's version code (101 for 1.0.1).
  int32_t versionCode;

  OnLineConfig();

  void Awake() override;
  void InitUrl();
  // The fetch; `loaded` gets true when the server's entries were loaded.
  // Start it with StartCoroutine.
  engine::Routine InitCommonfig(std::function<void(bool)> loaded);
  engine::Routine GetCommonConfig(std::string& text);
  // The reply body as it arrived, or empty text.
  engine::Routine Get(std::string url, std::string& text);
  bool AnalysisCommonConfig(const std::string& result);
  void LoadServerConfig();
  void LoadLocalConfig();

  ConfigValue GetABTestConfig();
  ConfigValue GetSwitchInter();
  ConfigValue GetViolenceSwitchInter();
  ConfigValue GetPraiseInter();

 private:
  std::string KeyOf(const std::string& name) const { return std::to_string(versionCode) + "_" + name; }
  const std::vector<std::string>* Find(const std::string& name) const;
  ConfigValue SwitchValue(const std::string& name);
};
