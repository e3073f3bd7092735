/*
 * Runs a fight from its start to its booked outcome. StartBattle readies both hero lists and
 * records their summed life; each UpdateBattle then steps the heroes first and the bullets after
 * them, and ends the fight once either side's sum is 0. The end books a win or a loss in the user
 * data, returns the bullets to their pool and schedules the page changes. The target searches and
 * the life ratios only read: the first from GameDataManager's two hero lists, the second from the
 * sums the steps leave behind.
 */
#include "fight/battle_manager.h"

#include <limits>

#include "content/game_data_manager.h"
#include "engine/effects/particle_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "fight/battle_result.h"
#include "fight/bullet.h"
#include "fight/fight_feedback.h"
#include "fight/role.h"
#include "framework/message_center.h"

namespace {

using RoleList = std::vector<engine::Weak<Role>>;

// The sides swap on isEnemy: an enemy hero fights `roles`, an own hero fights `enemyRoles`. The
// list comes back by reference, so it must not change while a search walks it.
const RoleList& Opponents(const Role& hero) {
  GameDataManager& data = GameDataManager::Instance();
  return hero.isEnemy ? data.roles : data.enemyRoles;
}

const RoleList& Allies(const Role& hero) {
  GameDataManager& data = GameDataManager::Instance();
  return hero.isEnemy ? data.enemyRoles : data.roles;
}

// Null both for a destroyed hero and for one whose life is used up, so the searches need a single
// test. A hero can still be listed after its death.
Role* Living(const engine::Weak<Role>& role) { return role && role->life > 0 ? role.Get() : nullptr; }

// Height is left out, and the square root too, since squares sort the same way. From (0, 5, 0) to
// (3, 0, 4) the result is 25.
float PlanarSquare(engine::Vector3 a, engine::Vector3 b) {
  return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
}

// Inits every hero of the side for the fight and sums their life.
double StartSide(const RoleList& side) {
  double total = 0;
  for (const engine::Weak<Role>& role : side) {
    if (!role) continue;
    role->InitBattle();
    total += role->life;
  }
  return total;
}

// Each hero's life is read right after its own update. Damage it takes later in the same step,
// from a bullet for instance, enters the sum only on the next step.
double StepSide(const RoleList& side, float dt) {
  double total = 0;
  for (const engine::Weak<Role>& role : side) {
    if (!role) continue;
    role->update(dt);
    total += role->life;
  }
  return total;
}

}  // namespace

// The node is looked up by name once, here, so it has to be in the world before the instance is
// made.
BattleManager::BattleManager() : actorNode(engine::Engine::Get().GetWorld().Find("actorNode")) {}

void BattleManager::StartBattle(int32_t stageId) {
  ownLifeTotal = 0;
  enemyLifeTotal = 0;
  GameDataManager& data = GameDataManager::Instance();
  stageData = data.GetStageData(stageId);
  ownLifeTotal = StartSide(data.roles);
  enemyLifeTotal = StartSide(data.enemyRoles);
  // Bullets still listed go back to the pool: dropped, their copies would
  // stay taken and never serve a shot again.
  ClearBullets();
  earnedMoney = 0;
}

void BattleManager::UpdateBattle(float dt) {
  GameDataManager& data = GameDataManager::Instance();
  ownLife = StepSide(data.roles, dt);
  enemyLife = StepSide(data.enemyRoles, dt);
  // A bullet may leave the list during its step; each one in it now moves
  // once. Leaving is all a step can do to the list, and objects are
  // destroyed only at the end of the frame, so plain pointers stay valid.
  flying_.clear();
  for (const engine::Weak<Bullet>& bullet : bullets)
    if (Bullet* b = bullet.Get()) flying_.push_back(b);
  for (Bullet* bullet : flying_) bullet->update(dt);
  // The sums are compared with exactly 0, which relies on a dead hero's life being 0 and not below
  // it.
  if (enemyLife != 0 && ownLife != 0) return;
  EndBattle();
}

void BattleManager::EndBattle() {
  BattleResult result;
  // UpdateBattle does not test this flag, so whoever steps the fight has to: another step with a
  // side at 0 would book the outcome again.
  GameDataManager::Instance().inFight = false;
  // Both sides gone in one step counts as a win.
  result.isWin = enemyLife == 0;
  // This value stands for a win; BookLoss overwrites it through its reference parameter.
  result.deamgePercent = 1;
  if (result.isWin)
    BookWin();
  else
    BookLoss(result.deamgePercent);
  ClearBullets();
  engine::Tweens::DelayedCall(
      kHideMainPageDelay, [] { MessageCenter::Instance().Broadcast("HideShowInfoPage"); }, true)
      .SetLink(&lifetime_);
  // The result is captured by value because EndBattle has long returned when this call runs.
  engine::Tweens::DelayedCall(
      kResultPageDelay, [result] { result.OpenResultPage(); }, true)
      .SetLink(&lifetime_);
}

void BattleManager::BookWin() {
  GameDataManager& data = GameDataManager::Instance();
  UserData& record = data.userData;
  record.stage += 1;
  // The stage counters restart at 1, not 0, so one is taken off before adding: a counter at 4 adds
  // 3 to the total.
  record.shortBuysTotal += record.shortBuysStage - 1;
  record.longBuysTotal += record.longBuysStage - 1;
  record.shortBuysStage = 1;
  record.longBuysStage = 1;
  record.stageLosses = 0;
  // Saved only after the counters are reset, so the stored record never pairs the new stage with
  // the old stage's counts.
  data.SaveUserData();
  PlayFightEffect("Audio/win.wav");
  if (data.winParticles) data.winParticles->Play();
}

// Enemy life of 250 left from 1000 gives 1 - 0.25 = 0.75. A loss means enemyLife is not 0.
void BattleManager::BookLoss(float& deamgePercent) {
  GameDataManager& data = GameDataManager::Instance();
  // The quotient in 64 bits, made 32-bit before the subtraction.
  deamgePercent = 1 - static_cast<float>(enemyLife / enemyLifeTotal);
  data.userData.stageLosses += 1;
  data.SaveUserData();
  PlayFightEffect("Audio/lose.wav");
}

Role* BattleManager::FindNearestEnemy(const Role& hero) const {
  if (hero.roleData.ID == 105) engine::Log::Info("qorv 105 nearRole:");
  const engine::Vector3 from = hero.gameObject()->localPosition();
  // Starting from infinity lets the first living opponent win at any finite distance, and leaves
  // the result null when none lives.
  float best = std::numeric_limits<float>::infinity();
  Role* nearest = nullptr;
  for (const engine::Weak<Role>& candidate : Opponents(hero)) {
    Role* role = Living(candidate);
    if (!role) continue;
    const float d = PlanarSquare(from, role->gameObject()->localPosition());
    if (d < best) {
      best = d;
      nearest = role;
    }
  }
  return nearest;
}

// Ahead means a greater z for an own hero and a smaller one for an enemy: an own hero at z 2
// considers an ally at 3, but not one at 2 or 1. That test uses the objects' positions, while the
// distance is measured between the GetBeatPos points.
Role* BattleManager::FindNearestAllyAhead(const Role& hero) const {
  const float z = hero.gameObject()->localPosition().z;
  const engine::Vector3 from = hero.GetBeatPos();
  float best = std::numeric_limits<float>::infinity();
  Role* nearest = nullptr;
  for (const engine::Weak<Role>& candidate : Allies(hero)) {
    Role* role = Living(candidate);
    if (!role || role == &hero) continue;
    const float other = role->gameObject()->localPosition().z;
    if (hero.isEnemy ? !(other < z) : !(other > z)) continue;
    const float d = PlanarSquare(from, role->GetBeatPos());
    if (d < best) {
      best = d;
      nearest = role;
    }
  }
  return nearest;
}

bool BattleManager::HasLiveEnemy(const Role& hero) const {
  for (const engine::Weak<Role>& candidate : Opponents(hero))
    if (Living(candidate)) return true;
  return false;
}

// An empty side shows an empty bar rather than 0 / 0.
double BattleManager::GetOwnLifeRatio() const { return ownLifeTotal > 0 ? ownLife / ownLifeTotal : 0; }

double BattleManager::GetEnemyLifeRatio() const {
  return enemyLifeTotal > 0 ? enemyLife / enemyLifeTotal : 0;
}

// Bullets are given back directly and not through removeSelf, which would erase from the list
// while this loop walks it.
void BattleManager::ClearBullets() {
  for (const engine::Weak<Bullet>& bullet : bullets)
    if (bullet) bulletPool.Give(*bullet->gameObject());
  bullets.clear();
}
