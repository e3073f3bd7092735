#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The camera over the world: a fixed oblique projection of the ground plane
// (x across, z into the screen, y up), placed by its object's transform.
// Screen points are pixels from the lower left, like pointer positions.
class Camera : public Component {
 public:
  // The first enabled camera on an active object, or null.
  static Camera* main();

  // Pixels per world unit at the camera's focus.
  float pixelsPerUnit = 40;

  Vector2 WorldToScreenPoint(Vector3 world) const;
  Ray ScreenPointToRay(Vector2 screen) const;
  // Distance along the view direction; larger is farther. World drawing
  // goes from far to near.
  float Depth(Vector3 world) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
