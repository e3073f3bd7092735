#include "services/sdk_debug_manager.h"

#include "engine/delegate.h"
#include "engine/log.h"
#include "framework/event_center.h"
#include "services/device_utils.h"
#include "services/native_controller.h"

void SDKDebugManager::Start() {
  EventCenter::AddListener(SdkEvent::InitSuccess,
                           engine::Delegate<SdkInitResult>(this, &SDKDebugManager::SetSDKState));
  subscribed_ = true;
  DebugDeviceInfos();
}

void SDKDebugManager::OnDestroy() {
  if (subscribed_)
    EventCenter::RemoveListener(SdkEvent::InitSuccess,
                                engine::Delegate<SdkInitResult>(this, &SDKDebugManager::SetSDKState));
}

void SDKDebugManager::Update() {
  for (auto [text, state] : {std::pair{buglyStateText, buglyState},
                             {afStateText, afState},
                             {firebaseStateText, firebaseState},
                             {dbtStateText, dbtState},
                             {payStateText, payState},
                             {tpStateText, tpState},
                             {rewardAdStateText, rewardAdState},
                             {insertAdStateText, insertAdState},
                             {bannerStateText, bannerState}})
    SetTextState(text, state);
}

void SDKDebugManager::SetSDKState(SdkInitResult result) {
  switch (result) {
    case SdkInitResult::AfInitSuccess:
      afState = true;
      break;
    case SdkInitResult::PayInitSuccess:
      payState = true;
      break;
    case SdkInitResult::RewardInitSuccess:
      tpState = rewardAdState = true;
      break;
    case SdkInitResult::InsertInitSuccess:
      tpState = insertAdState = true;
      break;
    case SdkInitResult::BannerInitSuccess:
      tpState = bannerState = true;
      break;
  }
}

void SDKDebugManager::SetTextState(engine::Text* text, bool state) {
  if (!text) return;
  text->SetText(state ? "成功" : "失败");
  text->SetColor(state ? kSuccessColor : kFailureColor);
}

void SDKDebugManager::DebugDeviceInfos() {
  engine::Log::Info("设备ID：" + NativeController::GetDeviceId());
  engine::Log::Info("设备制造商：" + NativeController::GetDeviceManu());
  engine::Log::Info("设备品牌：" + NativeController::GetDeviceBrand());
  engine::Log::Info("设备处理器：" + NativeController::GetDeviceBoard());
  engine::Log::Info("设备型号：" + NativeController::GetDeviceModel());
  engine::Log::Info("国家：" + NativeController::GetCountry());
  engine::Log::Info(std::string("是否是平板：") + (NativeController::GetIsTablet() ? "True" : "False"));
  engine::Log::Info("当前网络类型：" + NativeController::GetNetwork());
  engine::Log::Info("服务提供商：" + NativeController::GetProvider());
  engine::Log::Info("设备内存：" + std::to_string(DeviceUtils::GetDeviceMemory()));
  engine::Log::Info("项目发行渠道：" + DeviceUtils::GetProjectChannelSource());
  engine::Log::Info("系统语言：" + DeviceUtils::GetSystemLanguage());
}

void SDKDebugManager::OnClickPlayShortVibrateButton() { NativeController::PlayVibrate(VibrateType::Short); }
void SDKDebugManager::OnClickPlayMidVibrateButton() { NativeController::PlayVibrate(VibrateType::Medium); }
void SDKDebugManager::OnClickPlayLongVibrateButton() { NativeController::PlayVibrate(VibrateType::Long); }
void SDKDebugManager::OnClickGetNetworkButton() { engine::Log::Info(NativeController::GetNetwork()); }
