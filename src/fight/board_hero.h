#pragma once

#include <cstdint>
#include <map>

#include "content/table_rows.h"

namespace engine {
class GameObject;
}  // namespace engine
class Role;

// Makes a hero model's instance a fighter on a board cell, as the board
// does: a `Role` on it, named by side, type, id and cell ("self_1_101|3"),
// registered with its side's heroes and placed on the cell.
Role* PlaceBoardHero(engine::GameObject* hero, const RoleData& row, bool isEnemy, int32_t cell);

// A copy of the hero's model under `actors`, placed on the cell; null, with
// one error line, when the hero has no row or its model is not loaded.
Role* SpawnBoardHero(engine::GameObject* actors, int32_t cell, int32_t heroId, bool isEnemy);

// Destroys the heroes of both sides and forgets them.
void ClearBoardHeroes();

// The board's heroes, fresh: both sides cleared, then the enemy side and
// then the own side spawned, each in cell order. The game's board rebuild
// and the fight simulator both set a fight up through it, so they fight
// the same heroes in the same order.
void RebuildBoardHeroes(engine::GameObject* actors, const std::map<int32_t, int32_t>& enemy,
                        const std::map<int32_t, int32_t>& own);
