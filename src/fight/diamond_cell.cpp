/*
 * Shows one pack of the diamond shop and reacts to its purchase. Start finds the child parts,
 * picks the look by whether the pack was bought before, and subscribes to "BuyDiamondSuccess".
 * When that message names this pack, the cell plays its effects and, after a delay, asks the main
 * page and the shop to refresh; the shop then replaces the cells, and the new one reads the bought
 * state afresh.
 */
#include "fight/diamond_cell.h"

#include "engine/delegate.h"
#include "engine/effects/skeletal_animation.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "fight/fight_feedback.h"
#include "fight/page_effects.h"
#include "framework/message_center.h"

void DiamondCell::Start() {
  FindParts();
  const bool bought = WasBought();
  SetShown(bg1, bought);
  SetShown(bg2, !bought);
  SetShown(flag, payData.type);
  if (auto atlas = engine::Resources::Load<engine::SpriteAtlas>(kAtlasPath); atlas && icon) {
    // The two icons come from different columns of the row: packIcon once bought, iconFirst before
    // that.
    icon->SetSprite(atlas->GetSprite(bought ? payData.packIcon : payData.iconFirst));
    icon->SetNativeSize();
  }
  SetLabel(diamondCount, std::to_string(payData.diamond));
  SetLabel(price, payData.price);
  SetShown(extra, !bought);
  if (!bought) SetLabel(extraCount, std::to_string(payData.firstMore));
  BindButton(true, buyBtn, this, &DiamondCell::OnBuyClicked);
  MessageCenter::Instance().AddListener(
      "BuyDiamondSuccess", engine::Delegate<int32_t>(this, &DiamondCell::OnBuyDiamondSuccess), 0);
}

// Has to run before anything else in Start, as the part pointers are null until then. The paths
// are relative to the cell's own object.
void DiamondCell::FindParts() {
  engine::GameObject& cell = *gameObject();
  bg1 = cell.Find("bg1");
  bg2 = cell.Find("bg2");
  icon = PartAt<engine::Image>(cell, "icon");
  diamondCount = PartAt<engine::Text>(cell, "get/diamondCount");
  price = PartAt<engine::Text>(cell, "price");
  extra = cell.Find("extra");
  extraCount = PartAt<engine::Text>(cell, "extra/extra/extraCount");
  flag = cell.Find("flag");
  buyBtn = PartAt<engine::Button>(cell, "buyBtn");
  sg = PartAt<engine::SkeletonAnimation>(cell, "ani");
}

// Each pack has its own key: a packKey of "a" is looked up as "IS_BUY_a". A key never stored reads
// as 0, so the pack counts as not bought.
bool DiamondCell::WasBought() const {
  return engine::Engine::Get().Prefs().GetInt(kBoughtKeyPrefix + payData.packKey, 0) != 0;
}

void DiamondCell::OnDestroy() {
  BindButton(false, buyBtn, this, &DiamondCell::OnBuyClicked);
  MessageCenter::Instance().RemoveListener(
      "BuyDiamondSuccess", engine::Delegate<int32_t>(this, &DiamondCell::OnBuyDiamondSuccess));
}

// No store exists on this platform: the greyed button with its price says so.
void DiamondCell::OnBuyClicked() {}

void DiamondCell::OnBuyDiamondSuccess(int32_t packId) {
  // Every cell in the shop hears the message; only the one with the matching ID goes on.
  if (packId != payData.ID) return;
  PlayGoldAnimation(sg);
  PlayFightEffect("Audio/get_diamond.mp3");
  // The refresh destroys this cell, so the delay gives the animation time to show. The link drops
  // the call if the cell goes first.
  engine::Tweens::DelayedCall(
      kRefreshDelay, [this] { RefreshAfterPurchase(); }, true)
      .SetLink(this);
}

void DiamondCell::RefreshAfterPurchase() {
  MessageCenter::Instance().Broadcast("RefreshMainUI");
  MessageCenter::Instance().Broadcast("RefreshBuyPage");
}
