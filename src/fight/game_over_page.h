#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/tween.h"
#include "framework/ui_page.h"

namespace engine {
class Button;
class GameObject;
class Image;
class SkeletonAnimation;
class Text;
}  // namespace engine

// What one close of the result page decided.
struct GameOverCloseContext {
  bool isChangeScene = false;
};

// The page after every fight: it grants the fight's reward as it starts,
// spins a multiplier wheel whose stop costs a video and pays the reward once
// more times the multiplier under the pointer, and offers a no-thanks
// button after 2 s. Closing plays the gold, loads the next scenery when a
// won stage changes it, and tells the main page how to come back.
//
// Every reward pays once per page: once closing has begun (by the wheel's
// pay or by the thank button) later taps and video reports do nothing, and
// the spin button works once.
class GameOverPage : public UIPage {
 public:
  static constexpr std::string_view GetPrefabPath() { return "Prefab/GameOverPage"; }
  std::string GetPageName() const override { return "GameOverPage"; }

  // Template fields, bound from the "@" children.
  engine::Weak<engine::Button> thankBtn;
  engine::Weak<engine::Button> spinBtn;
  engine::Weak<engine::GameObject> victoryNode;
  engine::Weak<engine::GameObject> failNode;
  engine::Weak<engine::Text> victoryReward;
  engine::Weak<engine::GameObject> pastNode;
  engine::Weak<engine::Text> scaleText;
  engine::Weak<engine::Text> diamondCount;
  engine::Weak<engine::Text> failedReward;
  engine::Weak<engine::Image> failProgress;
  engine::Weak<engine::Text> percentText;
  engine::Weak<engine::GameObject> victoryIcon;
  engine::Weak<engine::GameObject> failedIcon;
  engine::Weak<engine::SkeletonAnimation> getGoldVictory;
  engine::Weak<engine::SkeletonAnimation> getGoldFailed;
  engine::Weak<engine::GameObject> blue;
  engine::Weak<engine::GameObject> orange;
  engine::Weak<engine::GameObject> pointer;
  engine::Weak<engine::GameObject> buttonPressed;
  engine::Weak<engine::GameObject> buttonNormal;
  engine::Weak<engine::Text> adGold;
  engine::Weak<engine::GameObject> audio;

  // State.
  bool isWin = false;
  float damagePercent = 0;
  int32_t stageId = 0;
  double baseReward = 0;
  bool blueWheel = true;
  int32_t wheelMultiplier = 0;
  double wheelReward = 0;
  engine::Tween spinTween;
  bool closing = false;

  // [isWin, damage share].
  void OnReceiveData(const PageArgs& data) override;
  void Start() override;
  // After the tweens have turned the pointer, so the label shows what the
  // pointer is drawn on.
  void LateUpdate() override;
  void OnDestroy() override;

  // The value of the sector under the pointer's world z angle.
  int32_t GetWheelMultiplier() const;
  void SpinBtnClicked();
  void OnWheelAdRewarded();
  void ThankBtnClicked();
  void RealClose();
  void FinishClose(GameOverCloseContext context);
  engine::Routine LoadNextScene();
  void ShowThankButton();
  static void SetGap(int32_t gap);

 private:
  void BindButtons(bool bind);
  void ShowWin();
  void ShowLoss();
  void ShowWheelLook();
  void ApplyAbGap() const;
  void RefreshWheel();

  bool spun_ = false;
};
