/*
 * Pays out a finished fight and runs the bonus wheel until the page closes. Start works out the
 * base reward, credits and saves it at once, then sets the pointer turning; LateUpdate keeps the
 * multiplier and wheel reward in step with it. The spin button freezes the pointer and asks for a
 * video, whose report adds the wheel reward, while the thank button leaves without it. Both ways
 * meet in RealClose, which sets the shared `closing` flag, plays the gold and hands over to
 * FinishClose after a short delay.
 */
#include "fight/game_over_page.h"

#include <any>
#include <cmath>
#include <string>

#include "content/game_const.h"
#include "content/game_data_manager.h"
#include "engine/animation/animator.h"
#include "engine/delegate.h"
#include "engine/effects/skeletal_animation.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "fight/battle_manager.h"
#include "fight/fight_feedback.h"
#include "fight/page_effects.h"
#include "fight/wheel_sectors.h"
#include "framework/game_utils.h"
#include "framework/message_center.h"
#include "framework/ui_manager.h"
#include "services/activity_bridge.h"

namespace {

constexpr float kThankButtonDelay = 2.0f;
constexpr float kCloseSeconds = 0.7f;
constexpr int64_t kThankVibration = 200;
// 200,000 s at an average of 180 degrees a second, clockwise.
constexpr float kSpinDegrees = -36'000'000.0f;
constexpr float kSpinSeconds = GameConst::WheelSpinFactor * 100'000.0f;

// Interface objects turn about z only, so the world angle is the sum of the
// local ones; summing keeps the sector edges exact, where a rotation read
// back through a quaternion would land a hair either side.
float WorldZAngle(const engine::GameObject* object) {
  double angle = 0;
  for (const engine::GameObject* o = object; o; o = o->parent()) angle += o->localEulerAngles().z;
  // fmod keeps the sign of its input, so -450 becomes -90 here and 270 after the step below.
  angle = std::fmod(angle, 360.0);
  return float(angle < 0 ? angle + 360.0 : angle);
}

}  // namespace

void GameOverPage::OnReceiveData(const PageArgs& data) {
  // The pointer form of any_cast gives null on a type mismatch, so a missing or wrongly typed
  // argument leaves the field at its old value. The share must be a float; a double would be
  // ignored.
  if (const bool* win = data.size() > 0 ? std::any_cast<bool>(&data[0]) : nullptr) isWin = *win;
  if (const float* share = data.size() > 1 ? std::any_cast<float>(&data[1]) : nullptr) damagePercent = *share;
}

void GameOverPage::Start() {
  GameDataManager& data = GameDataManager::Instance();
  closing = false;
  BindButtons(true);
  // Set before ShowWin, which lowers it by one, and before ApplyAbGap, which reads the result.
  stageId = data.userData.stage;
  // Either branch sets baseReward, so this has to come before the gold is credited.
  if (isWin)
    ShowWin();
  else
    ShowLoss();
  ShowWheelLook();
  SetShown(buttonPressed.Get(), false);
  SetShown(buttonNormal.Get(), true);
  // The base gold is paid here without waiting for a button. ShowWin has already added its
  // diamonds, so this one save covers both.
  data.userData.gold += baseReward;
  data.SaveUserData();
  MessageCenter::Instance().Broadcast("RefreshMainUI");
  if (pointer) spinTween = engine::Tweens::LocalRotate(pointer.Get(), {0, 0, kSpinDegrees}, kSpinSeconds);
  // The lambda holds a bare `this`, so the call is linked to the page and must not outlive it.
  engine::Tweens::DelayedCall(
      kThankButtonDelay, [this] { ShowThankButton(); }, true)
      .SetLink(this);
  if (BattleManager::HasInstance()) BattleManager::Instance().earnedMoney = 0;
  if (GameDataManager::GetSetting(SettingKind::Effect) == 0 && audio)
    engine::GameObject::Destroy(audio.Get());
  ApplyAbGap();
  RefreshWheel();
}

void GameOverPage::ShowWin() {
  GameDataManager& data = GameDataManager::Instance();
  ActivityBridge::IncrementSavePic();
  // After a win the saved stage is already the next one, so the stage just won is one below it.
  stageId -= 1;
  const StageData* row = data.GetStageData(stageId);
  // Without a row baseReward keeps its initial 0 and Start adds no gold.
  if (!row) return;
  // The buff is already part of the base reward: a bonus of 100 with a buff of 3 pays 300, and the
  // wheel multiplies that 300.
  baseReward = row->bonus * row->bonusBuff;
  SetShown(victoryNode.Get(), true);
  SetShown(failNode.Get(), false);
  SetLabel(victoryReward, "+" + GameUtils::FormatBigNumber(baseReward));
  SetLabel(scaleText, "x" + std::to_string(row->bonusBuff));
  SetShown(pastNode.Get(), row->bonusBuff > 1);
  SetShown(victoryIcon.Get(), true);
  SetShown(failedIcon.Get(), false);
  SetLabel(diamondCount, "+" + std::to_string(row->diamond));
  data.userData.diamonds += row->diamond;
}

void GameOverPage::ShowLoss() {
  const StageData* row = GameDataManager::Instance().GetStageData(stageId);
  if (!row) return;
  // damagePercent is a share, not a percentage: 0.756 of a bonus of 1000 pays 756.
  baseReward = row->bonus * damagePercent;
  SetShown(victoryNode.Get(), false);
  SetShown(failNode.Get(), true);
  SetLabel(failedReward, "+" + GameUtils::FormatBigNumber(baseReward));
  if (failProgress) failProgress->SetFillAmount(damagePercent);
  // Rounded down, so a loss at 0.999 reads 99% and not 100%.
  SetLabel(percentText, std::to_string(int(std::floor(damagePercent * 100.0f))) + "%");
  SetShown(victoryIcon.Get(), false);
  SetShown(failedIcon.Get(), true);
}

// The orange wheel, whose top pays double, after the second, fourth, ...
// loss on one stage.
void GameOverPage::ShowWheelLook() {
  const int32_t losses = GameDataManager::Instance().userData.stageLosses;
  // Losses of 0, 1 and 3 give blue, 2 and 4 give orange. GetWheelMultiplier reads the same flag,
  // so the wheel shown and the values paid agree.
  blueWheel = losses == 0 || losses % 2 == 1;
  SetShown(blue.Get(), blueWheel);
  SetShown(orange.Get(), !blueWheel);
}

// Group "c" leaves the gap alone below stage 3, then uses 75 for stages 3 to 7, 60 for 8 to 12 and
// 45 from 13 on; group "d" uses 45 throughout. After a win the stage meant is the one just won.
void GameOverPage::ApplyAbGap() const {
  const std::string& letter = GameDataManager::Instance().abGroupLetter;
  if (letter == "c") {
    if (stageId < 3) return;
    SetGap(stageId <= 7 ? 75 : stageId <= 12 ? 60 : 45);
  } else if (letter == "d") {
    SetGap(45);
  }
}

// Overwrites the first two entries of both tables. They belong to ActivityBridge, not to the page,
// so the new gap stays after the page closes.
void GameOverPage::SetGap(int32_t gap) {
  for (auto* table : {&ActivityBridge::gapTableA, &ActivityBridge::gapTableB}) {
    (*table)[0] = gap;
    (*table)[1] = gap;
  }
}

void GameOverPage::LateUpdate() { RefreshWheel(); }

void GameOverPage::RefreshWheel() {
  // Both results are kept in fields because OnWheelAdRewarded later pays wheelReward as it stands.
  wheelMultiplier = GetWheelMultiplier();
  wheelReward = baseReward * wheelMultiplier;
  SetLabel(adGold, GameUtils::FormatBigNumber(wheelReward));
}

int32_t GameOverPage::GetWheelMultiplier() const {
  const float angle = pointer ? WorldZAngle(pointer.Get()) : 0;
  return WheelSectors::Multiplier(blueWheel, WheelSectors::SectorOf(angle));
}

void GameOverPage::OnDestroy() { BindButtons(false); }

void GameOverPage::BindButtons(bool bind) {
  BindButton(bind, thankBtn, this, &GameOverPage::ThankBtnClicked);
  BindButton(bind, spinBtn, this, &GameOverPage::SpinBtnClicked);
}

void GameOverPage::SpinBtnClicked() {
  // One stop per page, and none once the page is closing.
  if (spun_ || closing) return;
  spun_ = true;
  PlayClickSound();
  // The tween must stop before the refresh below. With the pointer at rest, LateUpdate goes on
  // computing the same reward until the video reports.
  spinTween.Kill();
  // What is paid is the sector the pointer stopped on, not last frame's.
  RefreshWheel();
  // Start may have destroyed this object already when the effect setting is off, hence the check.
  if (audio) engine::GameObject::Destroy(audio.Get());
  SetShown(buttonPressed.Get(), true);
  SetShown(buttonNormal.Get(), false);
  if (spinBtn) spinBtn->SetInteractable(false);
  PlayRewardedVideo(engine::Delegate<>(this, &GameOverPage::OnWheelAdRewarded));
}

void GameOverPage::OnWheelAdRewarded() {
  // A report after the thank button closed the page, or a second report,
  // pays nothing.
  if (closing) return;
  GameDataManager& data = GameDataManager::Instance();
  // Comes on top of the base reward from Start: a base of 1000 at x3 adds 3000, for 4000 in all.
  data.userData.gold += wheelReward;
  data.userData.wheelCount += 1;
  data.SaveUserData();
  RealClose();
}

// Grants nothing itself, since Start has already credited and saved the base reward.
void GameOverPage::ThankBtnClicked() {
  if (closing) return;
  VibrateFight(kThankVibration);
  closing = true;
  PlayClickSound();
  RealClose();
}

void GameOverPage::RealClose() {
  closing = true;
  if (spinBtn) spinBtn->SetInteractable(false);
  GameOverCloseContext context;
  engine::SkeletonAnimation* graphic = nullptr;
  if (isWin) {
    graphic = getGoldVictory.Get();
    const GameDataManager& data = GameDataManager::Instance();
    const int32_t stage = data.userData.stage;
    // As in ShowWin, the saved stage is the next one, so the stage just won is at stage - 1.
    const StageData* won = data.GetStageData(stage - 1);
    const StageData* next = data.GetStageData(stage);
    // The scenery changes only if both rows exist and name different scenes; a missing row, such
    // as one past the table's end, keeps the current one.
    if (stage > 2 && won && next && won->scene != next->scene) {
      context.isChangeScene = true;
      StartCoroutine(LoadNextScene());
    }
  } else {
    graphic = getGoldFailed.Get();
  }
  PlayGoldAnimation(graphic);
  PlayFightEffect("Audio/goldfly.wav");
  // The context is captured by value because the local is gone by the time the delay ends.
  engine::Tweens::DelayedCall(
      kCloseSeconds, [this, context] { FinishClose(context); }, true)
      .SetLink(this);
}

void GameOverPage::FinishClose(GameOverCloseContext context) {
  // The saved stage has moved on after a win, so winning stage 2 already plays an interstitial,
  // while losing it does not.
  if (GameDataManager::Instance().userData.stage > 2) PlayInterstitial();
  // From here on only the parameter and shared objects are used, so nothing below depends on the
  // page still existing.
  UIManager::Instance().PopPage("GameOverPage", PageAnimation::None);
  engine::GameObject* camera = engine::Engine::Get().GetWorld().Find("CameraRoot");
  auto* animator = camera ? camera->GetComponent<engine::Animator>() : nullptr;
  // The camera trigger and the broadcast below are chosen by the same flag and must stay paired.
  if (animator) animator->SetTrigger(context.isChangeScene ? "newstage" : "reset");
  MessageCenter::Instance().Broadcast(context.isChangeScene ? "ShowChangeScene" : "ShowShowInfoPage");
}

engine::Routine GameOverPage::LoadNextScene() {
  GameUtils::LoadStageScene();
  // Waits one frame after the load call; the co_await is also what makes this function a
  // coroutine.
  co_await engine::NextFrame();
}

void GameOverPage::ShowThankButton() {
  if (thankBtn) thankBtn->gameObject()->SetActive(true);
}
