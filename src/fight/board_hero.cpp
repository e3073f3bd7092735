/*
 * Puts heroes on the board and takes them off again. A rebuild clears both sides and spawns one
 * hero per map entry; spawning looks up the hero's row and model, and PlaceBoardHero turns the new
 * instance into a Role. The Role is listed in GameDataManager, where the fight finds it.
 */
#include "fight/board_hero.h"

#include <string>

#include "content/game_const.h"
#include "content/game_data_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/template.h"
#include "fight/role.h"
#include "framework/game_utils.h"

Role* PlaceBoardHero(engine::GameObject* hero, const RoleData& row, bool isEnemy, int32_t cell) {
  GameDataManager& data = GameDataManager::Instance();
  auto* role = hero->AddComponent<Role>();
  hero->SetName(std::string(isEnemy ? "enemy_" : "self_") + std::to_string(row.type) + "_" +
                std::to_string(row.ID) + "|" + std::to_string(cell));
  (isEnemy ? data.enemyRoles : data.roles).push_back(role);
  const engine::Vector2 at = GameUtils::GetCellPosition(isEnemy, cell);
  // The cell position is flat: its y becomes the world's z, and the height is the same RoleY for
  // every hero.
  role->Init(row.ID, isEnemy, cell, {at.x, GameConst::RoleY, at.y});
  return role;
}

Role* SpawnBoardHero(engine::GameObject* actors, int32_t cell, int32_t heroId, bool isEnemy) {
  GameDataManager& data = GameDataManager::Instance();
  const RoleData* row = data.GetRoleData(heroId);
  // A missing row leaves the model null as well, so the one test below covers both cases and the
  // row can be dereferenced after it.
  const auto model = row ? data.GetModel(row->model) : nullptr;
  if (!model) {
    engine::Log::Error("board: hero " + std::to_string(heroId) + " on cell " + std::to_string(cell) +
                       (row ? " has no model \"" + row->model + "\"" : " has no RoleData row") + ", skipped");
    return nullptr;
  }
  return PlaceBoardHero(model->Instantiate(actors), *row, isEnemy, cell);
}

void ClearBoardHeroes() {
  GameDataManager& data = GameDataManager::Instance();
  for (auto* side : {&data.roles, &data.enemyRoles}) {
    for (const engine::Weak<Role>& hero : *side)
      if (hero) engine::GameObject::Destroy(hero->gameObject());
    // Destroyed objects last until the end of the frame, so the list is emptied at once; otherwise
    // the old heroes would stand in it beside the new ones.
    side->clear();
  }
}

void RebuildBoardHeroes(engine::GameObject* actors, const std::map<int32_t, int32_t>& enemy,
                        const std::map<int32_t, int32_t>& own) {
  ClearBoardHeroes();
  for (const auto& [cell, heroId] : enemy) SpawnBoardHero(actors, cell, heroId, true);
  for (const auto& [cell, heroId] : own) SpawnBoardHero(actors, cell, heroId, false);
}
