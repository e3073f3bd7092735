/*
 * Tests rays against a box that stays aligned to the world axes. WorldBounds derives the box from
 * the object's current transform at each test, so a moved object needs no update call. Physics
 * calls Intersect on the colliders that OnEnable added to its list.
 */
#include "engine/world/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/world/camera.h"
#include "engine/world/physics.h"

namespace engine {

BoxCollider::Bounds BoxCollider::WorldBounds() const {
  const GameObject* o = gameObject();
  Vector3 scale = o->lossyScale();
  Vector3 c = o->position() + Vector3::Scale(center, scale);
  Vector3 s = Vector3::Scale(size, scale);
  // A negative scale would swap min and max: size 2 at scale -3 gives half 3, not -3.
  Vector3 half{std::abs(s.x) / 2, std::abs(s.y) / 2, std::abs(s.z) / 2};
  return {c - half, c + half};
}

std::optional<float> BoxCollider::Intersect(const Ray& ray) const {
  // Slabs: the ray is inside the box between its last entry into and its
  // first exit from the three pairs of planes.
  Bounds b = WorldBounds();
  const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const float dir[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const float lo[3] = {b.min.x, b.min.y, b.min.z}, hi[3] = {b.max.x, b.max.y, b.max.z};
  // Starting at 0 rejects boxes behind the ray, whose exit is negative.
  float enter = 0, exit = INFINITY;
  for (int axis = 0; axis < 3; ++axis) {
    // A parallel ray never crosses these planes, and dividing by 0 could give NaN.
    if (dir[axis] == 0) {
      if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return std::nullopt;
      continue;
    }
    float t0 = (lo[axis] - origin[axis]) / dir[axis], t1 = (hi[axis] - origin[axis]) / dir[axis];
    // A ray going down the axis meets the high plane first.
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
    if (enter > exit) return std::nullopt;
  }
  return enter;
}

void BoxCollider::OnEnable() { Engine::Get().GetPhysics().AddCollider(this); }
void BoxCollider::OnDisable() { Engine::Get().GetPhysics().RemoveCollider(this); }

}  // namespace engine
