#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "content/table_rows.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Animator;
class Image;
class SpriteRenderer;
}  // namespace engine

class RoleState;
class RoleStateMachine;

// Makes a hero model on the board a fighter: its row, side, cell, life and
// life bar, its state machine, the hits it takes and the money they pay,
// and the two clip events of its attack animation, which carry its hits.
class Role : public engine::Component {
 public:
  static constexpr const char* kWeaponPath =
      "model/shooter_Reference/shooter_Hips/shooter_Spine/shooter_Spine1/shooter_Spine2/"
      "shooter_RightShoulder/shooter_RightArm/shooter_RightForeArm/shooter_RightHand/Weapons";
  static constexpr float kHitFlashSeconds = 0.3f;

  Role();
  ~Role() override;

  // What the fight reads of every hero in every step comes first, side by
  // side, and the row's figures lead it.
  bool isEnemy = false;
  // False from the start of an attack animation until its end event.
  bool attackOver = true;
  int32_t brickIndex = 0;
  double life = 0;
  // Enemies take the stage's life factor; attack is never scaled.
  double lifeMultiplier = 1;
  std::unique_ptr<RoleStateMachine> machine;
  engine::Weak<engine::Animator> anim;
  engine::Weak<Role> attackRole;
  engine::Weak<engine::Image> blueLife;
  engine::Weak<engine::Image> redLife;
  // The hero's row, copied, so reloading the tables never leaves it dangling.
  RoleData roleData;
  engine::Vector2 speed{};
  // Home position, local to the heroes' parent.
  engine::Vector3 originalPos{};
  engine::Weak<engine::Image> lifebg;
  engine::Weak<engine::GameObject> lifebgRed;
  engine::Weak<engine::GameObject> lifebgBlue;
  engine::Weak<engine::GameObject> lifeGo;

  // Readies a new hero on its cell: row, full life, facing and life bar.
  void Init(int32_t heroId, bool isEnemy, int32_t cell, engine::Vector3 position);
  // Full life, ready to attack, fighting.
  void InitBattle();
  // One fight step: the state machine, then the life bar.
  void update(float dt);
  // Takes the attacker's hit; an enemy pays the fight money for the life it lost.
  void OnAttack(Role& attacker);
  void PlayAttackAnimation();
  // A new machine starting in the state, which is not entered.
  void setStateMachineState(RoleState& state);
  // The floating "$" label over the hero.
  void ShowMoneyPopup(double amount);
  void ShowLifeStatus();
  void HideLifeStatus();
  void RefreshOriginalPos(engine::Vector3 position);
  // The hit point: the "beatPos" child's offset, not turned with the hero.
  // The point is found once, and again only if it went: the target
  // searches ask for every hero in every step.
  engine::Vector3 GetBeatPos() const {
    const engine::Vector3 own = gameObject()->localPosition();
    const engine::GameObject* point = beatPos_.Get();
    if (!point) [[unlikely]]
      point = FindBeatPoint();
    return point ? own + point->localPosition() : own;
  }

  // Clip events of the attack animation.
  void AttackEvent();
  void AttackAnimationOver();

 private:
  void FindLifeBar();
  void ShowSide();
  void LaunchBullet();
  void FlashHit();
  void ShowWeapon(bool shown);

  // A child found once and kept while it lives: the fight reads these
  // parts on every step or shot.
  engine::GameObject* Part(engine::Weak<engine::GameObject>& found, std::string_view path) const;

  const engine::GameObject* FindBeatPoint() const;

  mutable engine::Weak<engine::GameObject> beatPos_;  // the hit point's node
  engine::Weak<engine::GameObject> weapon_;
  engine::Weak<engine::GameObject> bulletTemplate_;
  engine::Weak<engine::SpriteRenderer> body_;
};

// Registers the fight world's components and their clip events.
void RegisterFightTypes();
