#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/math.h"

namespace engine {

class BoxCollider;
class GameObject;
struct Ray;

struct RaycastHit {
  Vector3 point;
  float distance = 0;  // from the ray's origin
  GameObject* object = nullptr;
  BoxCollider* collider = nullptr;
};

// Ray casts against the enabled colliders of active objects. A layer mask
// has bit 1 << layer set for each layer it takes (512 is layer 9 alone).
// The engine owns one Physics, which the colliders join while enabled;
// game code calls the static Raycast.
class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  // Every layer but "Ignore Raycast", as casts take by default.
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest hit within maxDistance; on a tie the collider enabled first.
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                           int layerMask = kDefaultRaycastLayers);
  // The same, filling `hit`; false when nothing is hit.
  static bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit);

  void AddCollider(BoxCollider* collider) { colliders_.push_back(collider); }
  void RemoveCollider(BoxCollider* collider);

 private:
  std::optional<RaycastHit> Cast(const Ray& ray, float maxDistance, int layerMask) const;

  std::vector<BoxCollider*> colliders_;
};

}  // namespace engine
