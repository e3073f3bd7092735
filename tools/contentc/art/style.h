#pragma once

#include <cstdint>
#include <string>

#include "contentc/art/canvas.h"
#include "contentc/art/shapes.h"

namespace contentc::art {

// The one look every generated picture shares: thick dark outlines, a white
// rim, soft drop shadows, gloss on top and gold for rewards.
namespace palette {
inline const Colour kWhite = Hex(0xFFFFFF);
inline const Colour kInk = Hex(0x2B2140);  // outlines and text edges
inline const Colour kShadow = Hex(0x1A1030, 0.35f);
inline const Colour kGoldLight = Hex(0xFFE66B);
inline const Colour kGold = Hex(0xFFB81C);
inline const Colour kGoldDark = Hex(0xC26A00);
}  // namespace palette

// The outline colour for a fill: the fill darkened towards ink.
Colour OutlineOf(Colour fill);

// Fills the shape blurred and offset downwards, under what comes next.
void DropShadow(Canvas& canvas, const Shape& shape, float drop, int blur, Colour colour = palette::kShadow);

// A gradient from a light version of `tint` at y0 to `tint` itself at y1.
Paint TintGradient(Colour tint, float y0, float y1);

// White gloss over the top part of `inside`: a flattened ellipse above
// `centre`.
void Gloss(Canvas& canvas, const Shape& inside, Point centre, float radiusX, float radiusY,
           float alpha = 0.28f);

// `count` wedges from `centre`, each `share` of its turn wide.
Shape Rays(Point centre, int count, float share);

// Fixed pseudo-random numbers, so that a picture never changes.
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : state_(seed) {}
  float Next(float lo, float hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state_ >> 8) / static_cast<float>(1 << 24);
  }

 private:
  uint32_t state_;
};

// A puffy cloud whose flat bottom starts at `at`, `size` half as wide.
Shape Cloud(Point at, float size);

// A four-pointed sparkle.
Shape Sparkle(Point centre, float size);

// Draws `picture` centred on `centre` as a sticker: a rim, a thin dark edge
// beyond it and a soft shadow below.
void DrawSticker(Canvas& canvas, const Canvas& picture, Point centre, float rim,
                 Colour rimColour = palette::kWhite);

// A round gold badge holding `text`.
void DrawBadge(Canvas& canvas, Point centre, float radius, const std::string& text);

}  // namespace contentc::art
