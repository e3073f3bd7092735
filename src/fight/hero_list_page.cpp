#include "fight/hero_list_page.h"

#include <algorithm>

#include "content/game_data_manager.h"
#include "engine/delegate.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "fight/fight_feedback.h"
#include "framework/ui_manager.h"
#include "services/native_controller.h"

void HeroListPage::Start() {
  if (NativeController::GetIsTablet())
    gameObject()->SetLocalScale({kTabletScale, kTabletScale, kTabletScale});
  if (closeBtn) closeBtn->onClick.AddListener(engine::Delegate<>(this, &HeroListPage::OnCloseClicked));
  BindOwnButtons(true);
  BindTabs(true);
  shortTabSelected = true;
  BuildOnStart();
  RefreshTab();
}

void HeroListPage::OnDestroy() {
  if (closeBtn) closeBtn->onClick.RemoveListener(engine::Delegate<>(this, &HeroListPage::OnCloseClicked));
  BindOwnButtons(false);
  BindTabs(false);
}

void HeroListPage::BindTabs(bool bind) {
  auto on = [bind, this](engine::Toggle* toggle, void (HeroListPage::*method)(bool)) {
    if (!toggle) return;
    if (bind)
      toggle->onValueChanged.AddListener(engine::Delegate<bool>(this, method));
    else
      toggle->onValueChanged.RemoveListener(engine::Delegate<bool>(this, method));
  };
  on(shortToggle, &HeroListPage::OnShortToggleChanged);
  on(longToggle, &HeroListPage::OnLongToggleChanged);
}

HeroListPage::Rows HeroListPage::CardRows(int32_t type, const std::function<bool(const RoleData&)>& listed,
                                          bool highestFirst) {
  Rows rows;
  for (const auto& [id, row] : GameDataManager::Instance().roleTable)
    if (row.type == type && row.card && listed(row)) rows.push_back(&row);
  std::stable_sort(rows.begin(), rows.end(), [highestFirst](const RoleData* a, const RoleData* b) {
    return highestFirst ? a->level > b->level : a->level < b->level;
  });
  return rows;
}

void HeroListPage::RefreshTab() {
  SetShown(shortSV, shortTabSelected);
  SetShown(longSV, !shortTabSelected);
}

void HeroListPage::OnCloseClicked() {
  PlayFightEffect("Audio/click.wav");
  UIManager::Instance().PopPage(GetPageName(), PageAnimation::None);
}

void HeroListPage::OnShortToggleChanged(bool isOn) {
  PlayFightEffect("Audio/click.wav");
  if (isOn && !shortTabSelected) {
    shortTabSelected = true;
    RefreshTab();
  }
  ShowTabArt(shortSelected, shortUnselected, isOn);
}

void HeroListPage::OnLongToggleChanged(bool isOn) {
  PlayFightEffect("Audio/click.wav");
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
