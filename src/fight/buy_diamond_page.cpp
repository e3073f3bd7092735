/*
 * Fills the diamond shop with one cell per pack. Start builds the list and subscribes to
 * "RefreshBuyPage", which builds it again from nothing, so each cell re-reads whether its pack was
 * bought. OnDestroy undoes both the button binding and the subscription.
 */
#include "fight/buy_diamond_page.h"

#include "content/game_data_manager.h"
#include "engine/delegate.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "fight/diamond_cell.h"
#include "fight/fight_feedback.h"
#include "fight/page_effects.h"
#include "framework/message_center.h"
#include "framework/ui_manager.h"
#include "services/native_controller.h"

// Inserting at the front reverses the special packs: rows 1 special, 2 plain, 3 special, 4 plain
// come out as 3, 1, 2, 4. The pointers lead into payTable and hold only while its rows stay in
// place.
std::vector<const PayData*> BuyDiamondPage::ListedPacks() {
  std::vector<const PayData*> packs;
  for (const auto& [id, row] : GameDataManager::Instance().payTable)
    if (row.type)
      packs.insert(packs.begin(), &row);
    else
      packs.push_back(&row);
  return packs;
}

void BuyDiamondPage::Start() {
  if (NativeController::GetIsTablet() && pageBg)
    pageBg->SetLocalScale({kTabletScale, kTabletScale, kTabletScale});
  BindButtons(true);
  DoRefresh();
  MessageCenter::Instance().AddListener("RefreshBuyPage",
                                        engine::Delegate<>(this, &BuyDiamondPage::DoRefresh), 0);
}

void BuyDiamondPage::OnDestroy() {
  BindButtons(false);
  MessageCenter::Instance().RemoveListener("RefreshBuyPage",
                                           engine::Delegate<>(this, &BuyDiamondPage::DoRefresh));
}

void BuyDiamondPage::BindButtons(bool bind) {
  BindButton(bind, closeBtn, this, &BuyDiamondPage::OnCloseClicked);
}

void BuyDiamondPage::DoRefresh() {
  engine::GameObject* content = storeSV ? storeSV->content.Get() : nullptr;
  if (!content || !item) return;
  // Going from the last child down keeps the remaining indexes right, whether or not a destroyed
  // child leaves the list at once.
  for (int i = content->ChildCount() - 1; i >= 0; --i) engine::GameObject::Destroy(content->GetChild(i));
  // A cell gets its payData only after AddComponent returns, and its Start reads it, so Start has
  // to run later than this loop step.
  for (const PayData* pack : ListedPacks())
    if (engine::GameObject* copy = CopyPagePart(GetPrefabPath(), *gameObject(), *item, *content))
      copy->AddComponent<DiamondCell>()->payData = *pack;
}

void BuyDiamondPage::OnCloseClicked() {
  PlayClickSound();
  UIManager::Instance().PopPage(GetPageName(), PageAnimation::None);
}
