#include "fight/board_hero.h"

#include <string>

#include "content/game_const.h"
#include "content/game_data_manager.h"
#include "engine/game_object.h"
#include "fight/role.h"
#include "framework/game_utils.h"

Role* PlaceBoardHero(engine::GameObject* hero, const RoleData& row, bool isEnemy, int32_t cell) {
  GameDataManager& data = GameDataManager::Instance();
  auto* role = hero->AddComponent<Role>();
  hero->SetName(std::string(isEnemy ? "enemy_" : "self_") + std::to_string(row.type) + "_" +
                std::to_string(row.ID) + "|" + std::to_string(cell));
  (isEnemy ? data.enemyRoles : data.roles).push_back(role);
  const engine::Vector2 at = GameUtils::GetCellPosition(isEnemy, cell);
  role->Init(row.ID, isEnemy, cell, {at.x, GameConst::RoleY, at.y});
  return role;
}
