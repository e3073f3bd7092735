#include "services/service_types.h"

#include "engine/component_registry.h"
#include "framework/game_config.h"
#include "services/ab_test_manager.h"
#include "services/check_net_work_manager.h"
#include "services/check_net_work_page.h"
#include "services/debug_node.h"
#include "services/fake_banner.h"
#include "services/halden_sdk.h"
#include "services/log_console.h"
#include "services/on_line_config.h"
#include "services/sdk_debug_manager.h"
#include "services/sdk_manager.h"
#include "services/sdk_test.h"

namespace {

void RegisterDebugTypes() {
  engine::ComponentRegistry::Register<DebugNode>("DebugNode")
      .Field("btn", &DebugNode::btn)
      .Field("btnAClear", &DebugNode::btnAClear)
      .Field("btnClose", &DebugNode::btnClose)
      .Field("btnLock", &DebugNode::btnLock)
      .Field("copyBtn", &DebugNode::copyBtn)
      .Field("bg", &DebugNode::bg)
      .Field("logText", &DebugNode::logText)
      .Field("sr", &DebugNode::sr)
      .Field("strGo", &DebugNode::strGo)
      .Field("debugPanel", &DebugNode::debugPanel);
  engine::ComponentRegistry::Register<LogEntry>("LogEntry");
  engine::ComponentRegistry::Register<LogConsole>("LogConsole").Field("lines", &LogConsole::lines);
  engine::ComponentRegistry::Register<SDKDebugManager>("SDKDebugManager")
      .Field("buglyStateText", &SDKDebugManager::buglyStateText)
      .Field("afStateText", &SDKDebugManager::afStateText)
      .Field("firebaseStateText", &SDKDebugManager::firebaseStateText)
      .Field("dbtStateText", &SDKDebugManager::dbtStateText)
      .Field("payStateText", &SDKDebugManager::payStateText)
      .Field("tpStateText", &SDKDebugManager::tpStateText)
      .Field("rewardAdStateText", &SDKDebugManager::rewardAdStateText)
      .Field("insertAdStateText", &SDKDebugManager::insertAdStateText)
      .Field("bannerStateText", &SDKDebugManager::bannerStateText);
  engine::ComponentRegistry::Register<SdkTest>("SdkTest");
  engine::ComponentRegistry::Register<FakeBanner>("FakeBanner");
}

}  // namespace

void RegisterServiceTypes() {
  engine::ComponentRegistry::Register<HaldenSDK>("HaldenSDK")
      .Field("AppKey", &HaldenSDK::AppKey)
      .Field("VideoId", &HaldenSDK::VideoId)
      .Field("InsertID", &HaldenSDK::InsertID)
      .Field("LanguageID", &HaldenSDK::LanguageID)
      .Field("AndroidCallClassName", &HaldenSDK::AndroidCallClassName);
  engine::ComponentRegistry::Register<OnLineConfig>("OnLineConfig")
      .Field("defaultTimeout", &OnLineConfig::defaultTimeout)
      .Field("defaultTryCount", &OnLineConfig::defaultTryCount);
  engine::ComponentRegistry::Register<SDKManager>("SDKManager")
      .Field("_OnLineConfig", &SDKManager::_OnLineConfig);
  engine::ComponentRegistry::Register<ABTestManager>("ABTestManager");
  engine::ComponentRegistry::Register<GameConfig>("GameConfig")
      .Field("runMode", &GameConfig::runMode, {{"Debug", RunMode::Debug}, {"Release", RunMode::Release}});
  engine::ComponentRegistry::Register<CheckNetWorkManager>("CheckNetWorkManager");
  engine::ComponentRegistry::Register<CheckNetWorkPage>("CheckNetWorkPage");
  RegisterDebugTypes();
}
