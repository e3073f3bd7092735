#include "engine/world/sprite_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/world/camera.h"

namespace engine {
namespace {

// The texture's shape in white: every pixel white with the source's alpha.
// A tint then draws the shape in any colour, for flashes and outlines.
// Made once per texture version; entries of textures gone are dropped.
const Texture& SilhouetteOf(const std::shared_ptr<Texture>& source) {
  struct Entry {
    std::weak_ptr<Texture> source;
    uint64_t version = 0;
    std::shared_ptr<Texture> silhouette;
  };
  static std::unordered_map<uint64_t, Entry> cache;
  auto it = cache.find(source->id());
  if (it == cache.end()) {
    std::erase_if(cache, [](const auto& e) { return e.second.source.expired(); });
    it = cache
             .emplace(source->id(),
                      Entry{source, 0, std::make_shared<Texture>(source->width(), source->height())})
             .first;
  }
  Entry& e = it->second;
  if (e.version != source->version()) {
    const uint32_t* from = source->Pixels();
    uint32_t* to = e.silhouette->Pixels();
    const size_t count = static_cast<size_t>(source->width()) * source->height();
    for (size_t i = 0; i < count; ++i) to[i] = (from[i] & 0xFF000000u) | 0x00FFFFFFu;
    e.silhouette->MarkChanged();
    e.version = source->version();
  }
  return *e.silhouette;
}

// The tint of the nearest animator on the object or above: a hero's
// animator sits on its root, its picture on "model/body". A disabled
// animator holds its pose, and so its tint.
Color AnimatorTint(const GameObject* o) {
  for (; o; o = o->parent())
    if (const Animator* a = o->GetComponent<Animator>()) return a->CurrentTint();
  return {1, 1, 1, 1};
}

}  // namespace

void SpriteRenderer::SetFloat(std::string_view name, float value) {
  if (name == kFlashFloat)
    flashAmount = value;
  else if (name == kOutlineFloat)
    outline = value != 0;
  else
    floats_.insert_or_assign(std::string(name), value);
}

float SpriteRenderer::GetFloat(std::string_view name) const {
  if (name == kFlashFloat) return flashAmount;
  if (name == kOutlineFloat) return outline ? 1.0f : 0.0f;
  const auto found = floats_.find(name);
  return found == floats_.end() ? 0.0f : found->second;
}

float SpriteRenderer::ScreenAngle(const Camera& camera) const {
  const GameObject* o = gameObject();
  const Vector2 from = camera.WorldToScreenPoint(o->position());
  const Vector2 to = camera.WorldToScreenPoint(o->position() + o->rotation().Rotate({1, 0, 0}));
  // Screen points count y upwards; the corners count it downwards.
  return std::atan2(-(to.y - from.y), to.x - from.x);
}

bool SpriteRenderer::IsMirrored() const {
  bool turned = gameObject()->rotation().Rotate({1, 0, 0}).x < 0;
  return flipX != turned;
}

void SpriteRenderer::DrawWorld(const Camera& camera, Renderer& renderer) {
  if (!sprite) return;
  const GameObject* o = gameObject();
  const Color tint = AnimatorTint(o);
  const Color drawn{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
  if (drawn.a <= 0) return;
  const Rect r = sprite->rect();
  const Vector3 scale = o->lossyScale();
  const float unit = camera.PixelScale() / sprite->pixelsPerUnit();
  const float w = r.width * scale.x * unit, h = r.height * scale.y * unit;
  if (w == 0 || h == 0) return;

  // Corners in pixels from the top left; a mirrored sprite swaps its
  // texture's left and right and turns about its pivot.
  const bool mirrored = !alignToAxis && IsMirrored();
  const Vector2 pivot = sprite->pivot();
  const Vector2 at = camera.WorldToScreenPoint(o->position());
  const float left = at.x - (mirrored ? 1 - pivot.x : pivot.x) * w;
  const float top = renderer.Height() - (at.y + (1 - pivot.y) * h);
  const Rect uv = sprite->uvRect();
  float u0 = uv.x, u1 = uv.xMax();
  if (mirrored) std::swap(u0, u1);
  const float v0 = 1 - uv.yMax(), v1 = 1 - uv.y;  // textures are stored top row first
  static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
  const float angle = alignToAxis ? ScreenAngle(camera) : 0;
  const float cosA = std::cos(angle), sinA = std::sin(angle);
  const Vector2 turnAbout{at.x, renderer.Height() - at.y};
  auto turned = [&](float x, float y) {
    const float dx = x - turnAbout.x, dy = y - turnAbout.y;
    return Vector2{turnAbout.x + dx * cosA - dy * sinA, turnAbout.y + dx * sinA + dy * cosA};
  };
  // An upright picture lands on whole pixels however it is drawn, so its
  // corners go there already: a breathing hero whose edges stay on the same
  // pixels then asks for just what the last frame drew.
  const auto snapped = [upright = angle == 0](float p) { return upright ? std::round(p) : p; };
  auto quad = [&](const Texture& texture, Color c, Vector2 offset) {
    const float x0 = snapped(left + offset.x), y0 = snapped(top + offset.y);
    const float x1 = snapped(left + offset.x + w), y1 = snapped(top + offset.y + h);
    const std::array<Vertex, 4> v{{{turned(x0, y0), c, {u0, v0}},
                                   {turned(x1, y0), c, {u1, v0}},
                                   {turned(x1, y1), c, {u1, v1}},
                                   {turned(x0, y1), c, {u0, v1}}}};
    renderer.DrawTriangles(&texture, v, kIndices);
  };

  if (outline) {
    const Texture& shape = SilhouetteOf(sprite->texture());
    Color c = outlineColor;
    c.a *= drawn.a;
    for (Vector2 d : {Vector2{-kOutlinePixels, 0}, Vector2{kOutlinePixels, 0}, Vector2{0, -kOutlinePixels},
                      Vector2{0, kOutlinePixels}})
      quad(shape, c, d);
  }
  quad(*sprite->texture(), drawn, {});
  if (float flash = std::clamp(flashAmount, 0.0f, 1.0f); flash > 0)
    quad(SilhouetteOf(sprite->texture()), {1, 1, 1, flash * drawn.a}, {});
}

}  // namespace engine
