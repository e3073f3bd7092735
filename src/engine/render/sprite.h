#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"
#include "engine/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Texture;

// Edges of a sprite kept at their size when it is drawn sliced, in texture
// pixels.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

// A rectangle of a texture to draw. The rect is in texture pixels with y up
// and the origin at the texture's lower-left corner, so that it reads like
// interface rects; the pivot is a fraction of the rect.
class Sprite : public Asset {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100;

  // Null when there is no texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                        Vector2 pivot = {0.5f, 0.5f}, SpriteBorder border = {},
                                        float pixelsPerUnit = kDefaultPixelsPerUnit);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  SpriteBorder border() const { return border_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // The rect, and the part inside the border, as fractions of the texture,
  // y up (v = 0 at the texture's bottom), as UiMesh takes them.
  Rect uvRect() const;
  Rect innerUvRect() const;

 private:
  Sprite() = default;
  Rect ToUv(Rect pixels) const;

  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  SpriteBorder border_;
  float pixelsPerUnit_ = kDefaultPixelsPerUnit;
  std::string name_;
};

// Named sprites, over one or more textures.
class SpriteAtlas : public Asset {
 public:
  // Under the sprite's name; a sprite of the same name is replaced.
  void Add(std::shared_ptr<Sprite> sprite);
  // Null when there is none of that name.
  std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
  // In the order first added.
  const std::vector<std::shared_ptr<Sprite>>& GetSprites() const { return sprites_; }

 private:
  std::vector<std::shared_ptr<Sprite>> sprites_;
  std::map<std::string, size_t, std::less<>> byName_;
};

}  // namespace engine
