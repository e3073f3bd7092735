#pragma once

#include <cstdint>

#include "content/table_rows.h"

namespace engine {
class GameObject;
}  // namespace engine
class Role;

// Makes a hero model's instance a fighter on a board cell, as the board
// does: a `Role` on it, named by side, type, id and cell ("self_1_101|3"),
// registered with its side's heroes and placed on the cell.
Role* PlaceBoardHero(engine::GameObject* hero, const RoleData& row, bool isEnemy, int32_t cell);
