#pragma once

#include <memory>

#include "engine/math.h"
#include "engine/render/sprite.h"
#include "engine/world/world_drawable.h"

namespace engine {

// A sprite standing in the world, facing the camera: its pivot at the
// object's world position, its size the sprite's pixels over its
// pixelsPerUnit, in world units, times the object's world scale. It faces
// right as drawn; flipX, or turning the object about y so that it faces
// the other way (its x axis pointing to -x), mirrors it. The colour is
// multiplied by the tint of the animator on the object or above it.
//
// Facing the camera, the picture shows at its full height, while a world
// height y shows as y * cos(tilt) (see Camera): a point of the model meant
// to sit u units up the picture (a hit point, a muzzle) goes at height
// u / cos(tilt).
class SpriteRenderer : public WorldDrawable {
 public:
  // How far the outline reaches out of the sprite's shape, in pixels.
  static constexpr float kOutlinePixels = 2;

  std::shared_ptr<Sprite> sprite;
  Color color{1, 1, 1, 1};
  bool flipX = false;
  // 0 draws the sprite as it is, 1 as a white shape: a hit flash.
  float flashAmount = 0;
  // Draws the sprite's shape in outlineColor around it: the picked look.
  bool outline = false;
  Color outlineColor{1, 0.85f, 0.1f, 1};

  bool IsMirrored() const;
  void DrawWorld(const Camera& camera, Renderer& renderer) override;
};

}  // namespace engine
