#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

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
  // Turns the picture in the screen plane so that its right points along
  // the object's +X axis as the camera shows it (a shot along its flight);
  // it is then never mirrored.
  bool alignToAxis = false;
  // 0 draws the sprite as it is, 1 as a white shape: a hit flash.
  float flashAmount = 0;
  // Draws the sprite's shape in outlineColor around it: the picked look.
  bool outline = false;
  Color outlineColor{1, 0.85f, 0.1f, 1};

  // Named material floats, as game code sets them on a model's material.
  // Two drive the drawing: kFlashFloat is flashAmount and kOutlineFloat
  // turns the outline on when not 0; any other name is only kept.
  static constexpr std::string_view kFlashFloat = "_hit";
  static constexpr std::string_view kOutlineFloat = "_UseOutLine";
  void SetFloat(std::string_view name, float value);
  // 0 for a name never set.
  float GetFloat(std::string_view name) const;

  bool IsMirrored() const;
  void DrawWorld(const Camera& camera, Renderer& renderer) override;

 private:
  // The on-screen turn of the object's +X, in radians, y down.
  float ScreenAngle(const Camera& camera) const;

  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
