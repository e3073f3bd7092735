#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/game_object.h"

namespace engine {
namespace {

// Sprite pixels per canvas unit at which a sprite shows at its pixel size.
constexpr float kReferencePixelsPerUnit = 100;

float CanvasUnitsPerPixel(const Sprite& s) { return kReferencePixelsPerUnit / s.pixelsPerUnit(); }

// Two opposite borders, shrunk together when they do not fit the length.
std::pair<float, float> FitBorders(float a, float b, float length) {
  float sum = a + b;
  if (sum <= length || sum <= 0) return {a, b};
  float k = std::max(0.0f, length) / sum;
  return {a * k, b * k};
}

}  // namespace

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

Vector2 Image::PreferredSize() const {
  const Sprite* s = overrideSprite().get();
  if (!s) return {};
  float k = CanvasUnitsPerPixel(*s);
  return {s->rect().width * k, s->rect().height * k};
}

void Image::SetNativeSize() {
  if (overrideSprite()) rectTransform()->SetSize(PreferredSize());
}

Rect Image::DrawingRect() const {
  Rect r = rectTransform()->rect();
  const Sprite* s = overrideSprite().get();
  if (!preserveAspect_ || !s || s->rect().width <= 0 || s->rect().height <= 0 || r.height <= 0) return r;
  const float spriteAspect = s->rect().width / s->rect().height;
  const Vector2 pivot = rectTransform()->pivot();
  if (spriteAspect > r.width / r.height) {
    float height = r.width / spriteAspect;
    r.y += (r.height - height) * pivot.y;
    r.height = height;
  } else {
    float width = r.height * spriteAspect;
    r.x += (r.width - width) * pivot.x;
    r.width = width;
  }
  return r;
}

void Image::PopulateMesh(UiMesh& mesh) {
  const Sprite* s = overrideSprite().get();
  mesh.UseTexture(s ? s->texture().get() : nullptr);
  const Rect uv = s ? s->uvRect() : Rect{0, 0, 1, 1};
  switch (type_) {
    case Type::Simple:
      mesh.AddRect(DrawingRect(), color(), uv);
      break;
    case Type::Sliced:
      if (s)
        AddSliced(mesh, rectTransform()->rect(), *s);
      else
        mesh.AddRect(rectTransform()->rect(), color(), uv);
      break;
    case Type::Filled:
      AddFilled(mesh, DrawingRect(), uv);
      break;
  }
}

void Image::AddSliced(UiMesh& mesh, Rect r, const Sprite& sprite) const {
  const float k = CanvasUnitsPerPixel(sprite);
  const SpriteBorder b = sprite.border();
  const auto [left, right] = FitBorders(b.left * k, b.right * k, r.width);
  const auto [bottom, top] = FitBorders(b.bottom * k, b.top * k, r.height);
  const Rect outer = sprite.uvRect(), inner = sprite.innerUvRect();
  const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
  const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
  const float us[4] = {outer.x, inner.x, inner.xMax(), outer.xMax()};
  const float vs[4] = {outer.y, inner.y, inner.yMax(), outer.yMax()};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
      mesh.AddRect({xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]}, color(),
                   {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]});
    }
}

void Image::AddFilled(UiMesh& mesh, Rect r, Rect uv) const {
  if (fillAmount_ <= 0) return;
  if (fillMethod_ == FillMethod::Radial360) {
    AddRadial(mesh, r, uv);
    return;
  }
  const bool fromEnd = fillOrigin_ == 1;
  if (fillMethod_ == FillMethod::Horizontal) {
    float width = r.width * fillAmount_, uvWidth = uv.width * fillAmount_;
    if (fromEnd) r.x = r.xMax() - width, uv.x = uv.xMax() - uvWidth;
    r.width = width, uv.width = uvWidth;
  } else {
    float height = r.height * fillAmount_, uvHeight = uv.height * fillAmount_;
    if (fromEnd) r.y = r.yMax() - height, uv.y = uv.yMax() - uvHeight;
    r.height = height, uv.height = uvHeight;
  }
  mesh.AddRect(r, color(), uv);
}

// A fan from the centre to the rect's edge, its angles taken as if the rect
// were the square [-1, 1]: on a square rect the cut is a true clock hand, and
// a round sprite in any rect shows the amount's share of its area.
void Image::AddRadial(UiMesh& mesh, Rect r, Rect uv) const {
  constexpr double kQuarter = std::numbers::pi / 2;
  const double start = (fillOrigin_ & 3) * kQuarter - kQuarter;  // bottom points down
  const double turn = fillClockwise_ ? -1 : 1;
  const double sweep = fillAmount_ * 4 * kQuarter;
  const Color c = color();

  auto at = [&](double sx, double sy) -> UiMesh::Corner {
    float tx = static_cast<float>((sx + 1) / 2), ty = static_cast<float>((sy + 1) / 2);
    return {{r.x + r.width * tx, r.y + r.height * ty}, c, {uv.x + uv.width * tx, uv.y + uv.height * ty}};
  };
  auto edgeAt = [&](double offset) {
    double a = start + turn * offset, x = std::cos(a), y = std::sin(a);
    double m = std::max(std::abs(x), std::abs(y));
    return at(x / m, y / m);
  };

  // Every origin is an edge's middle, so the corners come at the same
  // offsets from it.
  UiMesh::Corner edge[6];
  int count = 0;
  edge[count++] = edgeAt(0);
  for (int k = 0; k < 4; ++k)
    if (double corner = (k + 0.5) * kQuarter; corner < sweep) edge[count++] = edgeAt(corner);
  edge[count++] = edgeAt(sweep);

  // Wound like UiMesh's quads, whichever way the fill turns.
  const UiMesh::Corner centre = at(0, 0);
  for (int i = 0; i + 1 < count; ++i) {
    if (fillClockwise_)
      mesh.AddTriangle(centre, edge[i], edge[i + 1]);
    else
      mesh.AddTriangle(centre, edge[i + 1], edge[i]);
  }
}

}  // namespace engine
