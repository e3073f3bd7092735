/*
 * Flies a shot in a straight line and settles its hit by time, not by contact. Init sets the
 * course through FlyToTarget; each update moves the bullet and counts timeLeft down, and at zero
 * the target takes the attack and the bullet leaves the fight. If the target is dead or gone,
 * Retarget sets a new course from the current position or withdraws the bullet.
 */
#include "fight/bullet.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "fight/battle_manager.h"
#include "fight/role.h"

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
}  // namespace

void Bullet::AimAt(engine::GameObject& bullet, engine::Vector3 point) {
  const engine::Vector3 at = bullet.localPosition();
  const float dx = point.x - at.x, dz = point.z - at.z;
  const float length = std::sqrt(dx * dx + dz * dz);
  // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp; a zero
  // length would divide by zero.
  const float alpha =
      length < 1e-15f ? 0.0f : std::acos(std::clamp(dx / length, -1.0f, 1.0f)) * kDegreesPerRadian;
  const engine::Vector3 euler = bullet.localEulerAngles();
  // acos yields only 0 to 180 degrees, so the sign of dz picks the side: an offset of (0, 1) in x
  // and z gives -90, (0, -1) gives 90.
  bullet.SetLocalEulerAngles({euler.x, dz <= 0 ? alpha : -alpha, euler.z});
}

void Bullet::Init(Role& shooter, Role& aimed, float speed) {
  attacker = &shooter;
  target = &aimed;
  flySpeed = speed;
  startPos = gameObject()->localPosition();
  FlyToTarget();
}

void Bullet::FlyToTarget() {
  // The point is read once per course: a target that moves on is not followed, yet still takes the
  // hit. 6 units at speed 12 take 0.5 seconds.
  targetPos = target->GetBeatPos();
  const engine::Vector3 at = gameObject()->localPosition();
  timeLeft = engine::Vector3::Distance(targetPos, at) / flySpeed;
  // A point where the bullet already is needs no flight: it hits on its first step.
  if (timeLeft > 0)
    RefreshSpeedXYZ(targetPos - at, timeLeft);
  else
    velocity = {};
}

void Bullet::update(float dt) {
  if (!target || target->life == 0) {
    Retarget();
    if (!target) return;
  }
  gameObject()->SetLocalPosition(gameObject()->localPosition() + velocity * dt);
  timeLeft -= dt;
  if (timeLeft > 0) return;
  // With the attacker destroyed, the shot ends without a hit.
  if (attacker) target->OnAttack(*attacker);
  removeSelf();
}

void Bullet::Retarget() {
  Role* next = attacker ? BattleManager::Instance().FindNearestEnemy(*attacker) : nullptr;
  if (!next) {
    // The empty target is what tells update to stop after this call.
    target.Reset();
    removeSelf();
    return;
  }
  AimAt(*gameObject(), next->GetBeatPos());
  target = next;
  FlyToTarget();
}

void Bullet::removeSelf() {
  BattleManager& battle = BattleManager::Instance();
  battle.bulletPool.Give(*gameObject());
  std::erase_if(battle.bullets, [this](const engine::Weak<Bullet>& b) { return b.Get() == this; });
}

void Bullet::RefreshSpeedXYZ(engine::Vector3 displacement, float time) {
  velocity = {displacement.x / time, displacement.y / time, displacement.z / time};
}
