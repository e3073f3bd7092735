/*
 * Keeps the state behind a one-time gold offer: offerTaken_ admits a single claim, and closing_ a
 * single pop. A derived page calls TakeOffer before PayGold, which does not check the offer
 * itself.
 */
#include "fight/reward_page.h"

#include "content/game_data_manager.h"
#include "engine/tween.h"
#include "fight/fight_feedback.h"
#include "fight/page_effects.h"
#include "framework/ui_manager.h"

bool RewardPage::TakeOffer() {
  if (offerTaken_) return false;
  offerTaken_ = true;
  return true;
}

void RewardPage::PayGold(double amount) {
  GameDataManager& data = GameDataManager::Instance();
  data.userData.gold += amount;
  data.SaveUserData();
}

void RewardPage::ShowGoldFlying(engine::SkeletonAnimation* graphic) {
  PlayGoldAnimation(graphic);
  PlayFightEffect("Audio/goldfly.wav");
}

void RewardPage::ClosePage() {
  // A delayed close and a button press can both get here; the second must not pop again.
  if (closing_) return;
  closing_ = true;
  // A page on its way out pays nothing more, whatever reports still come.
  offerTaken_ = true;
  UIManager::Instance().PopPage(GetPageName(), PageAnimation::None);
}

void RewardPage::ClosePageLater(float seconds) {
  engine::Tweens::DelayedCall(
      seconds, [this] { ClosePage(); }, true)
      .SetLink(this);
}
