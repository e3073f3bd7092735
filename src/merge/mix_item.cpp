/*
 * Drives one cell of the choice list: its icon, time lock, video badge and taps. Init copies the
 * table row and, in group "A", starts a timer that counts the lock down and frees the button at
 * zero. A tap either asks for a rewarded video or goes out through EventCenter, and the panel
 * answers by calling ChooseState. The cell keeps no chosen flag: whether chooseNode is active
 * decides between the choose and the cancel event.
 */
#include "merge/mix_item.h"

#include <cstdio>

#include "app/game_manager.h"
#include "engine/delegate.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/delay_helper.h"
#include "framework/event_center.h"
#include "merge/mix_manager.h"
#include "services/ads_halden_sdk.h"
#include "services/service_stubs.h"

namespace {

constexpr int32_t kVideoUnlock = 1;
constexpr float kTimeLockTickSeconds = 1.0f;

}  // namespace

void MixItem::Awake() {
  button_ = gameObject()->GetComponent<engine::Button>();
  if (button_) button_->onClick.AddListener(engine::Delegate<>(this, &MixItem::OnClick));
}

void MixItem::Init(const OriginalAnimalExcelItem& row, int32_t cellIndex) {
  data_ = row;
  index = cellIndex;
  if (icon) icon->SetSprite(GameManager::Instance().GetItemSprite(std::to_string(row.id)));
  UpdateView();
  if (GameManager::Instance().abGroup == "A") StartTimeLock();
}

void MixItem::StartTimeLock() {
  // An UnlockTime of 300 with 120 seconds elapsed leaves 180 to wait; from 300 on the result is 0
  // or less and the cell is open.
  countdown_ = data_.UnlockTime - GameManager::Instance().GetElapsedSeconds();
  const bool locked = countdown_ > 0;
  if (lockNode) lockNode->SetActive(locked);
  if (button_) button_->SetInteractable(!locked);
  if (!locked) return;
  if (timeNum) timeNum->SetText(FormatCountdown(countdown_));
  // A count of -1 repeats without end; UpdateTime kills the timer at zero, and the link ends it
  // with the cell.
  lockTimer_ = DelayHelper::Instance()
                   .Repeat(false, -1, kTimeLockTickSeconds, nullptr, [this] { UpdateTime(); })
                   .SetLink(this);
}

void MixItem::UpdateView() {
  if (ads) ads->SetActive(NeedsVideo());
}

void MixItem::UpdateTime() {
  if (data_.UnlockTime <= 0 || countdown_ <= 0) return;
  --countdown_;
  if (timeNum) timeNum->SetText(FormatCountdown(countdown_));
  // What follows runs once, when the count reaches zero: the timer is killed and the first check
  // turns later calls away.
  if (countdown_ > 0) return;
  lockTimer_.Kill();
  if (button_) button_->SetInteractable(true);
  if (lockNode) lockNode->SetActive(false);
  if (newNode) newNode->SetActive(true);
}

void MixItem::OnClick() {
  // Also refused while the panel holds the list (rearranging, merging).
  if (button_ && !button_->IsInteractable()) return;
  if (NeedsVideo()) {
    ADS_HaldenSdk::Instance().PlayStimulateAds(engine::Delegate<>(this, &MixItem::OnUnlockAdRewarded));
    return;
  }
  if (newNode) newNode->SetActive(false);
  BroadcastTap();
}

void MixItem::OnUnlockAdRewarded() {
  MixManager& mix = MixManager::Instance();
  AnalyticsController::UploadUnlockAnimal(data_.id, mix.mixStep);
  // Unlocked before the tap goes out, so NeedsVideo is already false for this animal and its next
  // tap needs no video.
  mix.UnlockItem(data_.id);
  BroadcastTap();
  if (ads) ads->SetActive(false);
  if (newNode) newNode->SetActive(false);
}

void MixItem::ChooseState(bool chosen) {
  if (chooseNode) chooseNode->SetActive(chosen);
}

std::string MixItem::FormatCountdown(int32_t seconds) {
  char text[32];
  // 3725 seconds give "01:02:05".
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
  return text;
}

bool MixItem::NeedsVideo() const {
  const MixManager& mix = MixManager::Instance();
  // The same animal is free as a first choice; all three conditions must hold for a video to be
  // asked.
  return data_.UnlockType == kVideoUnlock && mix.mixStep == 2 && !mix.IsItemUnlocked(data_.id);
}

void MixItem::BroadcastTap() {
  const bool chosen = chooseNode && chooseNode->activeSelf();
  EventCenter::Broadcast(chosen ? ItemClickEvent::MixItemCancelClick : ItemClickEvent::MixItemClick, index);
}
