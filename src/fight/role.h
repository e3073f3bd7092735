#pragma once

#include <cstdint>

#include "content/table_rows.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Animator;
class GameObject;
class Image;
}  // namespace engine

// Makes a hero model on the board a fighter: its row, side, cell, life and
// life bar, and the two clip events of its attack animation.
class Role : public engine::Component {
 public:
  // The hero's row, copied, so reloading the tables never leaves it dangling.
  RoleData roleData;
  bool isEnemy = false;
  int32_t brickIndex = 0;
  engine::Vector2 speed{};
  double life = 0;
  // Home position, local to the heroes' parent.
  engine::Vector3 originalPos{};
  engine::Weak<engine::Animator> anim;
  // False from the start of an attack animation until its end event.
  bool attackOver = true;
  engine::Weak<engine::Image> blueLife;
  engine::Weak<engine::Image> redLife;
  engine::Weak<engine::Image> lifebg;
  engine::Weak<engine::GameObject> lifebgRed;
  engine::Weak<engine::GameObject> lifebgBlue;
  engine::Weak<Role> attackRole;
  engine::Weak<engine::GameObject> lifeGo;
  // Enemies take the stage's life factor; attack is never scaled.
  double lifeMultiplier = 1;

  // Readies a new hero on its cell: row, full life, facing and life bar.
  void Init(int32_t heroId, bool isEnemy, int32_t cell, engine::Vector3 position);
  void ShowLifeStatus();
  void HideLifeStatus();
  void RefreshOriginalPos(engine::Vector3 position);
  // The hit point: the "beatPos" child's offset, not turned with the hero.
  engine::Vector3 GetBeatPos() const;

  // Clip events of the attack animation.
  void AttackEvent();
  void AttackAnimationOver();

 private:
  void FindLifeBar();
  void ShowSide();
};

// Registers the fight world's components and their clip events.
void RegisterFightTypes();
