#pragma once

#include <optional>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

struct Ray;

// An axis-aligned box in world space, hit by ray casts on its object's
// layer. It sits at the object's world position plus `center`, both centre
// and size scaled by the object's world scale. The object's rotation is
// not applied: the boxes of this game are board cells and scenery, seen
// square from above, and heroes only turn about y by half turns.
class BoxCollider : public Component {
 public:
  Vector3 center{};
  Vector3 size = Vector3::One();

  struct Bounds {
    Vector3 min, max;
  };
  Bounds WorldBounds() const;
  // How far along the ray it enters the box; 0 when the ray starts inside.
  std::optional<float> Intersect(const Ray& ray) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
