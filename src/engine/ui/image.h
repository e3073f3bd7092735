#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"

namespace engine {

// A sprite drawn in the object's rect, multiplied by the colour; plain
// colour without a sprite. Sprite pixels map 1:1 to canvas units at 100
// pixels per unit.
class Image : public Graphic, public ILayoutElement {
 public:
  // Simple stretches the sprite over the rect. Sliced keeps the sprite's
  // border at its size and stretches the middle; when the rect is smaller
  // than two opposite borders, they shrink in proportion. Filled draws the
  // part of the sprite given by the fill settings.
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  // Reads what is drawn: the override when one is set, else the sprite.
  const std::shared_ptr<Sprite>& overrideSprite() const { return override_ ? override_ : sprite_; }
  void SetOverrideSprite(std::shared_ptr<Sprite> sprite) { override_ = std::move(sprite); }

  Type type() const { return type_; }
  void SetType(Type type) { type_ = type; }
  // Simple and filled images draw the sprite at its aspect ratio, as large
  // as fits the rect, placed by the rect's pivot.
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }

  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom,
  // 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  // Which way a radial fill turns from its origin, as seen on screen.
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }
  // 0 draws nothing, 1 the whole image; clamped to that.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  // Sizes the rect to the drawn sprite's pixels; does nothing without one.
  void SetNativeSize();
  // The drawn sprite's size in canvas units; zero without one.
  Vector2 PreferredSize() const override;
  void PopulateMesh(UiMesh& mesh) override;

 private:
  Rect DrawingRect() const;
  void AddSliced(UiMesh& mesh, Rect r, const Sprite& sprite) const;
  void AddFilled(UiMesh& mesh, Rect r, Rect uv) const;
  void AddRadial(UiMesh& mesh, Rect r, Rect uv) const;

  std::shared_ptr<Sprite> sprite_, override_;
  Type type_ = Type::Simple;
  bool preserveAspect_ = false;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1;
};

}  // namespace engine
