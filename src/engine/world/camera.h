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
//
// The projection is parallel (no perspective): the object's world rotation
// gives the view axes (its x is screen right, its y screen up, its z the
// view direction), and its world position lands on the middle of the screen.
// Turned down about x by an angle a, a point (x, y, z) appears at
//   screen x = width / 2  + s * (x - cx)
//   screen y = height / 2 + s * ((z - cz) * sin a + (y - cy) * cos a)
// with s = PixelScale(): rows farther away rise up the screen, shortened by
// sin a, and height lifts a point by cos a. Being parallel, it is exactly
// undone by ScreenPointToRay, and moving the camera along its view direction
// changes nothing on screen.
class Camera : public Component {
 public:
  // The first enabled camera on an active object, or null.
  static Camera* main();

  // Pixels per world unit at the camera's focus.
  float pixelsPerUnit = 40;
  // When set, pixelsPerUnit holds for a screen this many pixels high and the
  // view scales with the screen's height, as the interface does, so a
  // smaller window shows the same scene smaller. 0: pixels are pixels.
  float referenceScreenHeight = 0;
  // The same for the width. With both set the view scales by the smaller
  // of the two ratios, so what fits the reference screen fits any shape:
  // a taller screen shows more sky and ground, a wider one more sides.
  float referenceScreenWidth = 0;

  // Screen pixels per world unit: pixelsPerUnit, scaled to the screen when
  // a reference size is set, times the x of the object's world scale, so
  // scaling the camera object zooms in. A zero scale is taken as 1.
  float PixelScale() const;

  Vector2 WorldToScreenPoint(Vector3 world) const;
  // The ray starts kRayBackoff units behind the camera's focus, so that
  // what lies between the camera and its focus is hit too.
  Ray ScreenPointToRay(Vector2 screen) const;
  // Distance along the view direction; larger is farther. World drawing
  // goes from far to near.
  float Depth(Vector3 world) const;

  static constexpr float kRayBackoff = 1000;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct View {
    Vector3 focus, right, up, forward;
    float scale;
    Vector2 center;  // where the focus lands on screen
  };
  View CurrentView() const;
  float ScreenFit() const;
};

}  // namespace engine
