#include "fight/role_state.h"

#include <cmath>
#include <string>

#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "fight/battle_manager.h"
#include "fight/fight_feedback.h"
#include "fight/role.h"
#include "fight/role_state_machine.h"
#include "framework/game_utils.h"

namespace {

constexpr int32_t kShortRange = 1;

void Trigger(Role& hero, const char* name) {
  if (hero.anim) hero.anim->SetTrigger(name);
}

bool Alive(const engine::Weak<Role>& role) { return role && role->life > 0; }

// An ally of the same side in front, close enough to stand in the way.
bool BlockedByAlly(Role& hero) {
  Role* ally = BattleManager::Instance().FindNearestAllyAhead(hero);
  return ally && GameUtils::GetDistance(hero, *ally) <= hero.roleData.radius + ally->roleData.radius;
}

}  // namespace

IdleState& IdleState::Instance() {
  static IdleState state;
  return state;
}

void IdleState::Enter(Role& hero) { Trigger(hero, "idle"); }

FightState& FightState::Instance() {
  static FightState state;
  return state;
}

void FightState::Execute(Role& hero, float /*dt*/) {
  BattleManager& battle = BattleManager::Instance();
  // While an attack plays only the win is looked for; a ready hero needs
  // the nearest opponent too, found in the same pass.
  const bool ready = hero.attackOver;
  const BattleManager::EnemySearch search =
      ready ? battle.SearchEnemies(hero) : BattleManager::EnemySearch{battle.HasLiveEnemy(hero)};
  if (!search.anyLiving) {
    hero.machine->ChangeState(WinState::Instance());
    return;
  }
  if (!ready || !search.nearest) return;
  Role* nearest = search.nearest;
  if (hero.roleData.type != kShortRange) {
    // Long range: shoots from where it stands and keeps its target while it lives.
    if (!Alive(hero.attackRole)) hero.attackRole = nearest;
    AttackTarget(hero, *hero.attackRole);
    return;
  }
  MeleeStep(hero, *nearest);
}

void FightState::MeleeStep(Role& hero, Role& nearest) {
  if (Alive(hero.attackRole)) {
    if (GameUtils::GetDistance(hero, *hero.attackRole) <= hero.roleData.attackDistance || BlockedByAlly(hero))
      AttackTarget(hero, *hero.attackRole);
    else
      hero.machine->ChangeState(MoveState::Instance());
    return;
  }
  const engine::Vector3 a = hero.gameObject()->localPosition(), b = nearest.gameObject()->localPosition();
  const float d = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
  // Strictly closer: a new target at exactly the reach is taken by the move step.
  if (d < hero.roleData.attackDistance) {
    hero.attackRole = &nearest;
    AttackTarget(hero, nearest);
  } else {
    hero.machine->ChangeState(MoveState::Instance());
  }
}

void FightState::AttackTarget(Role& hero, Role& target) {
  GameUtils::FaceTarget(hero, target);
  hero.PlayAttackAnimation();
}

MoveState& MoveState::Instance() {
  static MoveState state;
  return state;
}

void MoveState::Enter(Role& hero) {
  if (hero.anim && hero.anim->GetCurrentStateName() == "move") return;
  Trigger(hero, "move");
}

void MoveState::Execute(Role& hero, float dt) {
  const BattleManager::EnemySearch search = BattleManager::Instance().SearchEnemies(hero);
  if (!search.anyLiving) {
    hero.machine->ChangeState(WinState::Instance());
    return;
  }
  Role* nearest = search.nearest;
  if (!nearest) return;
  // Facing does not move the hit points, so the angle is the walk's heading too.
  const float angle = GameUtils::FaceTarget(hero, *nearest);
  if (GameUtils::GetDistance(hero, *nearest) <= hero.roleData.attackDistance || BlockedByAlly(hero)) {
    hero.attackRole = nearest;
    hero.machine->ChangeState(FightState::Instance());
    return;
  }
  const float r = angle * 3.1415927f / 180;
  const float step = hero.roleData.speed * dt;
  engine::GameObject* self = hero.gameObject();
  self->SetLocalPosition(self->localPosition() + engine::Vector3{std::sin(r) * step, 0, std::cos(r) * step});
}

DieState& DieState::Instance() {
  static DieState state;
  return state;
}

void DieState::Enter(Role& hero) {
  Trigger(hero, "die");
  hero.HideLifeStatus();
  PlayFightEffect(hero.roleData.dieSound);
  VibrateFight(AlwaysAdHere::kDeathVibrationMs);
  engine::GameObject* self = hero.gameObject();
  self->SetName(std::string(hero.isEnemy ? "die_enemy_" : "die_self_") + std::to_string(hero.roleData.type) +
                "_" + std::to_string(hero.roleData.ID) + "|" + std::to_string(hero.brickIndex));
  self->SetAsLastSibling();
}

WinState& WinState::Instance() {
  static WinState state;
  return state;
}

void WinState::Enter(Role& hero) { Trigger(hero, "win"); }
