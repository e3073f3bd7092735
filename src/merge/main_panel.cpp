/*
 * Builds the home screen from the saved merge progress and routes the clicks of its four buttons.
 * Inited binds the nodes first and then derives from MixManager which of them show, whether the
 * other-game button can be pressed and which button pulses. Three of the buttons leave the screen:
 * they close this panel and hand the next step to AfterLeaving, whose timer outlives the panel.
 * The settings button opens its panel and leaves this one open.
 */
#include "merge/main_panel.h"

#include <utility>

#include "app/game_manager.h"
#include "app/panel_paths.h"
#include "content/save_keys.h"
#include "content/save_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "framework/delay_helper.h"
#include "framework/panel_manager.h"
#include "merge/collect_panel.h"
#include "merge/mix_manager.h"
#include "merge/mix_panel.h"
#include "merge/set_panel.h"
#include "services/ads_halden_sdk.h"
#include "services/service_stubs.h"

namespace {

constexpr const char* kPanelName = "MainPanel";
constexpr const char* kFightSceneName = "StartScene";

}  // namespace

void MainPanel::OnInit() {
  PanelBase::OnInit();
  templatePath = std::string(PanelPaths::MainPanel);
}

void MainPanel::Inited() {
  PanelBase::Inited();
  startMixBtn_ = BindButton("bg/bottomNode/startMixBtn", &MainPanel::OnStartMixClick);
  collectBtn_ = BindButton("bg/collectBtn", &MainPanel::OnCollectClick);
  BindButton("bg/setBtn", &MainPanel::OnSetClick);
  otherGameBtn = BindButton("bg/bottomNode/otherGameBtn", &MainPanel::OnOtherGameClick);
  collectRedDot = RequireNode("bg/collectBtn/red");
  guideFinger = RequireNode("bg/bottomNode/otherGameBtn/finger");

  const MixManager& progress = MixManager::Instance();
  collectRedDot->SetActive(progress.hasNewMix);
  // The collection button stays hidden until at least one result is unlocked.
  collectBtn_->gameObject()->SetActive(!progress.unlockMixList.empty());
  RefreshOtherGameButton();
  PlayBreathTween();
}

engine::Button* MainPanel::BindButton(const char* path, void (MainPanel::*handler)()) {
  engine::Button& button = *RequireComponent<engine::Button>(path);
  button.onClick.AddListener(engine::Delegate<>(this, handler));
  return &button;
}

void MainPanel::RefreshOtherGameButton() {
  otherGameBtn->gameObject()->SetActive(true);
  engine::GameObject& mask = *RequireNode("bg/bottomNode/otherGameBtn/btnMask");
  const int32_t merges = MixManager::Instance().mixNum;
  // With the limit at 2, 0 or 1 merges leave the button visible but not interactable and the mask
  // untouched. Exactly 2 goes on to the guide unless guideDone is set, and 3 or more simply take
  // the mask away.
  if (merges < kMergesToUnlockFight) {
    otherGameBtn->SetInteractable(false);
    return;
  }
  otherGameBtn->SetInteractable(true);
  if (merges > kMergesToUnlockFight || GameManager::Instance().guideDone) {
    mask.SetActive(false);
    return;
  }
  // The button can already be pressed here; the mask stays until the timer fires. The link to the
  // panel's node ends the timer with the panel, so the lambda does not use a destroyed `this`.
  DelayHelper::Instance()
      .Repeat(false, 1, kGuideDelaySeconds, {}, [this] { ShowGuideFinger(); })
      .SetLink(panelTransform);
}

void MainPanel::ShowGuideFinger() {
  auto& mask = *RequireComponent<engine::Image>("bg/bottomNode/otherGameBtn/btnMask");
  // The target is a copy of the mask's own colour with zero alpha, so the tint stays and only the
  // transparency moves. The tween keeps a reference to the mask and is therefore linked to the
  // mask's object.
  engine::Color clear = mask.color();
  clear.a = 0;
  engine::Tweens::To([&mask] { return mask.color(); }, [&mask](engine::Color c) { mask.SetColor(c); }, clear,
                     kMaskFadeSeconds)
      .SetLink(mask.gameObject());
  guideFinger->SetActive(true);
}

void MainPanel::PlayBreathTween() {
  // From 2 merges on the other-game button pulses, the same count from which
  // RefreshOtherGameButton lets it be pressed; before that the merge button does. One loop takes
  // two seconds, up to 1.1 and back to 1.
  engine::GameObject* target =
      MixManager::Instance().mixNum > 1 ? otherGameBtn->gameObject() : startMixBtn_->gameObject();
  engine::Tweens::NewSequence()
      .Append(engine::Tweens::Scale(target, kBreathScale, kBreathHalfSeconds).SetEase(engine::Ease::Linear))
      .Append(engine::Tweens::Scale(target, 1.0f, kBreathHalfSeconds).SetEase(engine::Ease::Linear))
      .SetLoops(-1)
      .SetLink(target);
}

// An action must not touch the panel, which may be destroyed before it runs. The callers' lambdas
// capture nothing and reach what they need through singletons.
void MainPanel::AfterLeaving(std::function<void()> action) {
  // Nothing is left on screen to catch a failed open, so it is logged.
  auto logged = [action = std::move(action)] {
    try {
      action();
    } catch (const PanelError& e) {
      engine::Log::Error(e.what());
    }
  };
  DelayHelper::Instance()
      .Repeat(false, 1, kLeaveDelaySeconds, {}, std::move(logged))
      .SetLink(PanelManager::Instance().canvasRoot.Get());
}

void MainPanel::OnStartMixClick() {
  ADS_HaldenSdk::Instance().PlayInsertAds();
  AnalyticsController::UploadButtonClick("开始合成");
  PanelManager::Instance().ClosePanel(kPanelName);
  AfterLeaving([] { PanelManager::Instance().OpenPanel<MixPanel>(); });
}

void MainPanel::OnCollectClick() {
  ADS_HaldenSdk::Instance().PlayInsertAds();
  AfterLeaving([] { PanelManager::Instance().OpenPanel<CollectPanel>(); });
  PanelManager::Instance().ClosePanel(kPanelName);
}

void MainPanel::OnSetClick() {
  AnalyticsController::UploadButtonClick("设置");
  PanelManager::Instance().OpenPanel<SetPanel>();
}

void MainPanel::OnOtherGameClick() {
  // Sets the flag that RefreshOtherGameButton reads, so the finger does not come back at exactly
  // two merges. The flag is also saved and synced before the scene change is scheduled.
  GameManager::Instance().guideDone = true;
  SaveManager& save = SaveManager::Instance();
  save.Save(SaveKeys::SaveIsGuide, true);
  guideFinger->SetActive(false);
  PanelManager::Instance().ClosePanel(kPanelName);
  save.Sync();
  AfterLeaving([] { engine::Engine::Get().Scenes().LoadScene(kFightSceneName); });
}
