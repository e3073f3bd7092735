// Holds the board and purchase work of the main page until the board branch lands.
#include "content/game_data_manager.h"
#include "engine/log.h"
#include "engine/template.h"
#include "fight/board_hero.h"
#include "fight/role.h"
#include "fight/show_info_page.h"
#include "framework/game_utils.h"

namespace {

// Spawns one side from a map of cell to hero id, each model instance under actorRoot. An entry
// that cannot be spawned is logged and skipped, so one bad id does not cost the rest of the side.
void SpawnSide(engine::GameObject* actorRoot, const std::map<int32_t, int32_t>& board, bool isEnemy) {
  GameDataManager& data = GameDataManager::Instance();
  for (const auto& [cell, heroId] : board) {
    const RoleData* row = data.GetRoleData(heroId);
    // A missing row leaves model null too, so the single test below covers both failures and row
    // tells the log which one it was. Past that test row is known to be non-null.
    auto model = row ? data.GetModel(row->model) : nullptr;
    if (!model) {
      engine::Log::Error("board: hero " + std::to_string(heroId) + " on cell " + std::to_string(cell) +
                         (row ? " has no model \"" + row->model + "\"" : " has no RoleData row") +
                         ", skipped");
      continue;
    }
    PlaceBoardHero(model->Instantiate(actorRoot), *row, isEnemy, cell);
  }
}

}  // namespace

// The stage layout supplies the enemies and the saved board the own heroes. Without a StageData
// row the enemy side stays empty, but the own side and the labels are still handled.
void ShowInfoPage::RebuildBoard() {
  GameDataManager& data = GameDataManager::Instance();
  if (const StageData* stage = data.GetStageData(data.userData.stage))
    SpawnSide(actorRoot, data.GetStageLayout(*stage), true);
  SpawnSide(actorRoot, data.userData.board, false);
  refreshUI();
}

// 0 is the result for "nothing placed", so callers must not take it for a cell.
int32_t ShowInfoPage::PlaceNewRole(int32_t /*heroId*/) { return 0; }
void ShowInfoPage::OnFloorPointerDown(int32_t /*cell*/) {}
void ShowInfoPage::OnFloorPointerUp(int32_t /*cell*/) {}
void ShowInfoPage::OnFloorPointerEnter(int32_t /*cell*/) {}
void ShowInfoPage::OnFloorPointerExit(int32_t /*cell*/) {}
void ShowInfoPage::FollowDrag() {}
void ShowInfoPage::RefreshAddButton() {}
void ShowInfoPage::OnShortGoldBtnClicked() {}
void ShowInfoPage::OnLongGoldBtnClicked() {}
void ShowInfoPage::OnShortAdBtnClicked() {}
void ShowInfoPage::OnLongAdBtnClicked() {}
void ShowInfoPage::OnShortSuperAdBtnClicked() {}
void ShowInfoPage::OnLongSuperAdBtnClicked() {}
void ShowInfoPage::SummonHero(int32_t /*heroId*/) {}
void ShowInfoPage::BuyDiamondFirstTime(int32_t /*payId*/) {}
