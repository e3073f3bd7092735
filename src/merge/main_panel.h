#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/game_object.h"
#include "framework/panel_base.h"

namespace engine {
class Button;
}  // namespace engine

// The merge world's home screen. It reads the progress once, when it is
// built; every way back to it builds it anew.
class MainPanel : public PanelBase {
 public:
  // The fight world opens once this many merges are done; the guide shows
  // at exactly this count until the button has been used.
  static constexpr int32_t kMergesToUnlockFight = 2;
  static constexpr float kGuideDelaySeconds = 0.5f;
  static constexpr float kMaskFadeSeconds = 0.5f;
  // Between leaving the home screen and what comes next.
  static constexpr float kLeaveDelaySeconds = 0.5f;
  static constexpr float kBreathScale = 1.1f;
  static constexpr float kBreathHalfSeconds = 1.0f;

  engine::GameObject* collectRedDot = nullptr;
  engine::Button* otherGameBtn = nullptr;
  engine::GameObject* guideFinger = nullptr;

  void OnInit() override;
  void Inited() override;

  void RefreshOtherGameButton();
  void ShowGuideFinger();
  void PlayBreathTween();

  void OnStartMixClick();
  void OnCollectClick();
  void OnSetClick();
  void OnOtherGameClick();

 private:
  // The button at `path` under the panel's root, calling `handler` on click.
  engine::Button* BindButton(const char* path, void (MainPanel::*handler)());
  // Runs `action` after kLeaveDelaySeconds, unless the scene goes first: the
  // home panel itself is gone by then.
  static void AfterLeaving(std::function<void()> action);

  engine::Button* startMixBtn_ = nullptr;
  engine::Button* collectBtn_ = nullptr;
};
