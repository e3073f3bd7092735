/*
 * Fills the two tabs with summon cells and leads the extra button to the diamond shop. BuildLists
 * passes CardRows a type and a level filter, and hands the resulting rows to AddCells with the
 * tab's list.
 */
#include "fight/summon_page.h"

#include "content/game_data_manager.h"
#include "engine/delegate.h"
#include "engine/ui/button.h"
#include "fight/buy_diamond_page.h"
#include "fight/fight_feedback.h"
#include "fight/page_effects.h"
#include "fight/summon_cell.h"
#include "framework/ui_manager.h"

void SummonPage::BuildLists() {
  const UserData& record = GameDataManager::Instance().userData;
  // Copied into locals so that the filters capture plain numbers. The limit is inclusive: with a
  // best level of 4, a row of level 4 is listed and one of level 5 is not.
  const int32_t bestShort = record.bestShortLevel, bestLong = record.bestLongLevel;
  AddCells<SummonCell>(CardRows(
                           1, [bestShort](const RoleData& row) { return row.level <= bestShort; }, true),
                       shortSV, GetPrefabPath());
  AddCells<SummonCell>(CardRows(
                           2, [bestLong](const RoleData& row) { return row.level <= bestLong; }, true),
                       longSV, GetPrefabPath());
}

void SummonPage::OnMoreBtnClicked() {
  PlayClickSound();
  UIManager::Instance().PopPage(GetPageName(), PageAnimation::None);
  UIManager::Instance().PushPageOnce<BuyDiamondPage>();
}

void SummonPage::BindOwnButtons(bool bind) { BindButton(bind, moreBtn, this, &SummonPage::OnMoreBtnClicked); }
