/*
 * Runs a page with two tabs of hero cards. Start binds the controls, has the subclass build both
 * lists and then shows the short tab. After that the toggles only switch which scroll view is
 * visible, so changing tabs rebuilds nothing.
 */
#include "fight/hero_list_page.h"

#include <algorithm>

#include "content/game_data_manager.h"
#include "engine/delegate.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "fight/fight_feedback.h"
#include "fight/page_effects.h"
#include "framework/ui_manager.h"
#include "services/native_controller.h"

void HeroListPage::Start() {
  if (NativeController::GetIsTablet())
    gameObject()->SetLocalScale({kTabletScale, kTabletScale, kTabletScale});
  BindButtons(true);
  shortTabSelected = true;
  BuildOnStart();
  RefreshTab();
}

void HeroListPage::OnDestroy() { BindButtons(false); }

void HeroListPage::BindButtons(bool bind) {
  BindButton(bind, closeBtn, this, &HeroListPage::OnCloseClicked);
  BindToggle(bind, shortToggle, this, &HeroListPage::OnShortToggleChanged);
  BindToggle(bind, longToggle, this, &HeroListPage::OnLongToggleChanged);
  // Lets a subclass bind and unbind its own buttons together with the shared ones.
  BindOwnButtons(bind);
}

HeroListPage::Rows HeroListPage::CardRows(int32_t type, const std::function<bool(const RoleData&)>& listed,
                                          bool highestFirst) {
  // Holds pointers into roleTable, so the rows are good only while the table stays unchanged;
  // AddCells copies each row into its cell.
  Rows rows;
  for (const auto& [id, row] : GameDataManager::Instance().roleTable)
    if (row.type == type && row.card && listed(row)) rows.push_back(&row);
  std::stable_sort(rows.begin(), rows.end(), [highestFirst](const RoleData* a, const RoleData* b) {
    // Strict comparisons, as the sort requires; they also leave equal levels in table order.
    return highestFirst ? a->level > b->level : a->level < b->level;
  });
  return rows;
}

void HeroListPage::RefreshTab() {
  SetShown(shortSV, shortTabSelected);
  SetShown(longSV, !shortTabSelected);
}

void HeroListPage::OnCloseClicked() {
  PlayClickSound();
  UIManager::Instance().PopPage(GetPageName(), PageAnimation::None);
}

void HeroListPage::OnShortToggleChanged(bool isOn) {
  PlayClickSound();
  // Being switched off changes only this toggle's art; the list moves when the other toggle
  // reports on. A repeated "on" skips the refresh.
  if (isOn && !shortTabSelected) {
    shortTabSelected = true;
    RefreshTab();
  }
  ShowTabArt(shortSelected, shortUnselected, isOn);
}

void HeroListPage::OnLongToggleChanged(bool isOn) {
  PlayClickSound();
  // The mirror of the short toggle: acts only while the short tab is still selected.
  if (isOn && shortTabSelected) {
    shortTabSelected = false;
    RefreshTab();
  }
  ShowTabArt(longSelected, longUnselected, isOn);
}

void HeroListPage::ShowTabArt(engine::GameObject* selected, engine::GameObject* unselected, bool isOn) {
  SetShown(selected, isOn);
  SetShown(unselected, !isOn);
}
