/*
 * Cuts rectangles out of textures, converts them from pixels to texture fractions for drawing, and
 * looks them up by name through a map of positions into an ordered list.
 */
#include "engine/render/sprite.h"

#include "engine/render/texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       SpriteBorder border, float pixelsPerUnit) {
  if (!texture) return nullptr;
  std::shared_ptr<Sprite> sprite(new Sprite());
  sprite->texture_ = std::move(texture);
  sprite->rect_ = rect;
  sprite->pivot_ = pivot;
  sprite->border_ = border;
  // Zero, negative and NaN values all fail the comparison and get the default.
  sprite->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit;
  return sprite;
}

// Scales without flipping y: {32, 0, 32, 16} in a 64x64 texture gives {0.5, 0, 0.5, 0.25}.
Rect Sprite::ToUv(Rect pixels) const {
  float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  return {pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h};
}

Rect Sprite::uvRect() const { return ToUv(rect_); }

Rect Sprite::innerUvRect() const {
  return ToUv({rect_.x + border_.left, rect_.y + border_.bottom, rect_.width - border_.left - border_.right,
               rect_.height - border_.bottom - border_.top});
}

void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
  if (!sprite) return;
  if (auto it = byName_.find(sprite->name()); it != byName_.end()) {
    // The replacement takes the old slot, so the order and the stored positions stay valid.
    sprites_[it->second] = std::move(sprite);
    return;
  }
  // The size before the push is the new sprite's position. The key is the name at this moment; a
  // later SetName does not move it.
  byName_.emplace(sprite->name(), sprites_.size());
  sprites_.push_back(std::move(sprite));
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : sprites_[it->second];
}

}  // namespace engine
