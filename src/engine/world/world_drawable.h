#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Camera;
class Renderer;

// Something drawn in the world view (a sprite, a particle effect). The
// world pass draws every enabled one on an active object, farthest first
// (by Camera::Depth of SortPoint, then by sortingOrder), before the
// interface.
class WorldDrawable : public Component {
 public:
  int sortingOrder = 0;

  // The point whose depth orders this drawable; the object's position by
  // default.
  virtual Vector3 SortPoint() const;
  virtual void DrawWorld(const Camera& camera, Renderer& renderer) = 0;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
