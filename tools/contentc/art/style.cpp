/*
 * Combines the basic shapes and paints into the shared look: outlines, shadows, gloss, stickers
 * and badges. The drawing functions paint straight onto the canvas they are given, so call order
 * is layer order: shadows go first and gloss goes after the fill it lies on.
 */
#include "contentc/art/style.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "contentc/art/glyphs.h"

namespace contentc::art {

Colour OutlineOf(Colour fill) { return Darker(Mix(fill, palette::kInk, 0.4f), 0.25f); }

void DropShadow(Canvas& canvas, const Shape& shape, float drop, int blur, Colour colour) {
  // The shadow gets a canvas of its own so that the blur touches only the shadow and not what is
  // already drawn.
  Canvas shadow(canvas.width(), canvas.height());
  shadow.Fill(Moved(shape, 0, drop), Solid(colour));
  canvas.Draw(shadow.Blurred(blur), 0, 0);
}

Paint TintGradient(Colour tint, float y0, float y1) {
  return VerticalGradient(y0, Lighter(tint, 0.45f), y1, tint);
}

void Gloss(Canvas& canvas, const Shape& inside, Point centre, float radiusX, float radiusY, float alpha) {
  canvas.Fill(Intersection(inside, Ellipse(centre, radiusX, radiusY)),
              VerticalGradient(centre.y - radiusY, WithAlpha(palette::kWhite, alpha), centre.y + radiusY,
                               WithAlpha(palette::kWhite, 0)));
}

Shape Rays(Point centre, int count, float share) {
  const float sector = 2 * std::numbers::pi_v<float> / static_cast<float>(count);
  return [=](Point p) {
    float dx = p.x - centre.x, dy = p.y - centre.y;
    // Counts sectors around the centre; adding count keeps the value positive, and its fraction is
    // the place within one sector, with the wedge in the middle. With count 12 and share 0.5 a
    // sector is 30 degrees, so the angle below runs from -7.5 at the wedge's middle to 7.5 midway
    // between wedges.
    float turns = std::atan2(dy, dx) / sector + static_cast<float>(count);
    // The angle to the nearest wedge edge, negative inside a wedge.
    float angle = (std::abs(turns - std::floor(turns) - 0.5f) - share / 2) * sector;
    float half = std::numbers::pi_v<float> / 2;
    // Radius times sine turns the angle into a distance to the edge line. Past a quarter turn the
    // sine would fall again, hence the clamp.
    return std::sqrt(dx * dx + dy * dy) * std::sin(std::clamp(angle, -half, half));
  };
}

Shape Cloud(Point at, float size) {
  // The slab ends at at.y + 0.6 * size. The two circles end at 0.5 and 0.55, so they bulge only
  // above it and the bottom stays flat.
  Shape cloud = RoundedRect(at.x - size, at.y, size * 2, size * 0.6f, size * 0.3f);
  cloud = Union(cloud, Circle({at.x - size * 0.4f, at.y + size * 0.05f}, size * 0.45f));
  return Union(cloud, Circle({at.x + size * 0.25f, at.y - size * 0.05f}, size * 0.6f));
}

Shape Sparkle(Point centre, float size) { return Grown(Star(centre, size, size * 0.22f, 4), 1.5f); }

void DrawSticker(Canvas& canvas, const Canvas& picture, Point centre, float rim, Colour rimColour) {
  // The padding leaves room for the widest silhouette, rim + 2, and for the shadow's blur and
  // offset.
  int pad = static_cast<int>(std::ceil(rim)) + 12;
  Canvas layer(picture.width() + 2 * pad, picture.height() + 2 * pad);
  layer.Draw(picture, pad, pad);
  int x = static_cast<int>(std::lround(centre.x - static_cast<float>(layer.width()) / 2));
  int y = static_cast<int>(std::lround(centre.y - static_cast<float>(layer.height()) / 2));
  canvas.Draw(layer.Silhouette(rim, palette::kShadow).Blurred(3), x,
              y + static_cast<int>(std::lround(rim * 0.8f)));
  canvas.Draw(layer.Silhouette(rim + 2, WithAlpha(palette::kInk, 0.6f)), x, y);
  canvas.Draw(layer.Silhouette(rim, rimColour), x, y);
  canvas.Draw(layer, x, y);
}

void DrawBadge(Canvas& canvas, Point centre, float radius, const std::string& text) {
  Shape disc = Circle(centre, radius);
  DropShadow(canvas, disc, 3, 2);
  canvas.Fill(disc, Solid(palette::kInk));
  Shape face = Circle(centre, radius - 3.5f);
  canvas.Fill(face,
              VerticalGradient(centre.y - radius, palette::kGoldLight, centre.y + radius, palette::kGold));
  canvas.Fill(Stroke(Circle(centre, radius - 7), 2), Solid(WithAlpha(palette::kGoldDark, 0.5f)));
  Gloss(canvas, face, {centre.x, centre.y - radius * 0.45f}, radius * 0.7f, radius * 0.4f, 0.45f);
  auto box = [&](float share) { return static_cast<int>(std::lround(radius * share)); };
  DrawSticker(canvas, TextPicture(text, box(1.3f), box(0.95f), palette::kWhite), centre, radius * 0.12f,
              palette::kInk);
}

}  // namespace contentc::art
