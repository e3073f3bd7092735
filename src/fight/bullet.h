#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class GameObject;
}  // namespace engine

class Role;

// A long-range hero's shot. It flies straight for the time its distance
// takes at its speed and hits when that time is used up; a target that
// dies in flight is replaced by the attacker's nearest opponent. The
// battle manager steps it; it has no update of its own.
class Bullet : public engine::Component {
 public:
  // Turns the object about y so that its local +X points at the point on
  // the ground plane, keeping its other angles.
  static void AimAt(engine::GameObject& bullet, engine::Vector3 point);

  void Init(Role& attacker, Role& target, float flySpeed);
  void update(float dt);
  void removeSelf();
  void RefreshSpeedXYZ(engine::Vector3 displacement, float time);

  engine::Weak<Role> attacker;
  engine::Weak<Role> target;
  engine::Vector3 startPos{};
  engine::Vector3 targetPos{};
  float flySpeed = 0;
  float timeLeft = 0;
  engine::Vector3 velocity{};

 private:
  // Flies from where it is to the target's hit point at flySpeed.
  void FlyToTarget();
  void Retarget();
};
