/*
 * Answers ray casts by testing the registered colliders one after another, with no spatial index,
 * so the cost grows with their number. The static Raycast forwards to the engine's instance, where
 * Cast keeps the nearest hit.
 */
#include "engine/world/physics.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/world/camera.h"
#include "engine/world/collider.h"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
  return Engine::Get().GetPhysics().Cast(ray, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) {
  std::optional<RaycastHit> found = Raycast(ray, maxDistance, layerMask);
  // On a miss the caller's `hit` keeps its old contents.
  if (found) hit = *found;
  return found.has_value();
}

void Physics::RemoveCollider(BoxCollider* collider) { std::erase(colliders_, collider); }

std::optional<RaycastHit> Physics::Cast(const Ray& ray, float maxDistance, int layerMask) const {
  std::optional<RaycastHit> nearest;
  const auto mask = static_cast<uint32_t>(layerMask);
  for (BoxCollider* c : colliders_) {
    GameObject* o = c->gameObject();
    // The range check comes first because shifting by a negative count or by 32 and more is
    // undefined.
    if (o->layer() < 0 || o->layer() > 31 || !(mask >> o->layer() & 1u)) continue;
    std::optional<float> t = c->Intersect(ray);
    // With >=, an equally near later collider does not replace the earlier one.
    if (!t || *t > maxDistance || (nearest && *t >= nearest->distance)) continue;
    nearest = RaycastHit{ray.GetPoint(*t), *t, o, c};
  }
  return nearest;
}

}  // namespace engine
