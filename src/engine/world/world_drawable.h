#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Camera;
class Renderer;

// Something drawn in the world view (a sprite, a particle effect). The
// world pass draws every enabled one on an active object, lowest
// sortingLayer first, and within a layer farthest first (by Camera::Depth
// of SortPoint, then by sortingOrder), before the interface. A lower layer
// is for what lies flat on the ground (floor, shadows, scenery ground),
// which nothing standing on it may be hidden under.
class WorldDrawable : public Component {
 public:
  int sortingLayer = 0;
  int sortingOrder = 0;

  // The point whose depth orders this drawable; the object's position by
  // default.
  virtual Vector3 SortPoint() const;
  virtual void DrawWorld(const Camera& camera, Renderer& renderer) = 0;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
