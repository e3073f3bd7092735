/*
 * Fills one summon card with its price and icons and runs the purchase when its button is tapped.
 * ShowOwnParts looks up the widgets and binds the tap, which OnDestroy unbinds again. A tap while
 * the summon page is open closes that page and then takes one of three ways: the shop page, a
 * toast about the full board, or a paid summon. The hero is not placed here; the cell saves the
 * new balance and broadcasts the hero's ID.
 */
#include "fight/summon_cell.h"

#include <string>
#include <utility>

#include "content/game_data_manager.h"
#include "content/resource_loader.h"
#include "engine/delegate.h"
#include "engine/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "fight/buy_diamond_page.h"
#include "fight/fight_feedback.h"
#include "fight/page_effects.h"
#include "framework/game_utils.h"
#include "framework/message_center.h"
#include "framework/toast.h"
#include "framework/ui_manager.h"

namespace {

constexpr const char* kSummonPageName = "SummonPage";

}  // namespace

void SummonCell::ShowOwnParts() {
  engine::GameObject* price = gameObject()->Find("unlocked/container/price");
  priceText = price ? price->GetComponent<engine::Text>() : nullptr;
  engine::GameObject* button = gameObject()->Find("unlocked/summonBtn");
  summonButton = button ? button->GetComponent<engine::Button>() : nullptr;
  BindButton(true, summonButton, this, &SummonCell::OnSummonBtnClicked);
  ResourceLoader& loader = ResourceLoader::Instance();
  // The same buyIcon feeds both the unlocked and the locked image, through two loads. Each setter
  // checks its image only when the sprite arrives, so a card without one of them is fine.
  StartCoroutine(loader.LoadAssetAsync<engine::Sprite>(
      roleData.buyIcon,
      [this](std::shared_ptr<engine::Sprite> sprite) { SetUnlockedIcon(std::move(sprite)); }));
  StartCoroutine(loader.LoadAssetAsync<engine::Sprite>(
      roleData.buyIcon,
      [this](std::shared_ptr<engine::Sprite> sprite) { SetLockedIcon(std::move(sprite)); }));
  if (priceText) priceText->SetText(std::to_string(roleData.price));
}

void SummonCell::OnDestroy() { BindButton(false, summonButton, this, &SummonCell::OnSummonBtnClicked); }

void SummonCell::OnSummonBtnClicked() {
  PlayClickSound();
  GameDataManager& data = GameDataManager::Instance();
  UIManager& pages = UIManager::Instance();
  // By name: the page is the top one, and a second tap before it is gone
  // must not close the main page under it.
  if (!pages.FindActivePage(kSummonPageName)) return;
  // A price equal to the balance still passes: 50 diamonds pay for a price of 50 and leave 0,
  // while a price of 51 leads to the shop.
  if (data.userData.diamonds < roleData.price) {
    pages.PopPage(kSummonPageName, PageAnimation::None);
    pages.PushPageOnce<BuyDiamondPage>();
    return;
  }
  // Looked up before any diamonds are taken, so a full board costs nothing. 0 means no free cell;
  // the number is only a check and is not sent on.
  const int32_t cell = GameUtils::FindFreeCell();
  pages.PopPage(kSummonPageName, PageAnimation::None);
  if (cell == 0) {
    Toast::Instance()->Show(kBoardFullText);
    return;
  }
  // Taken and saved before the broadcasts, so a listener that reads the balance finds the reduced
  // one.
  data.userData.diamonds -= roleData.price;
  data.SaveUserData();
  MessageCenter::Instance().Broadcast("RefreshMainUI");
  MessageCenter::Instance().Broadcast("SummonHero", roleData.ID);
  PlayFightEffect("Audio/get_diamond.mp3");
}

void SummonCell::SetUnlockedIcon(std::shared_ptr<engine::Sprite> sprite) {
  if (iconImage) iconImage->SetOverrideSprite(std::move(sprite));
}

void SummonCell::SetLockedIcon(std::shared_ptr<engine::Sprite> sprite) {
  if (lockedIconImage) lockedIconImage->SetOverrideSprite(std::move(sprite));
}
