#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace contentc::art {

// Straight alpha, channels 0..1 in sRGB.
struct Colour {
  float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB.
Colour Hex(uint32_t rgb, float alpha = 1);
Colour Mix(Colour from, Colour to, float t);
Colour Lighter(Colour c, float t);
Colour Darker(Colour c, float t);
Colour WithAlpha(Colour c, float alpha);

struct Point {
  float x = 0, y = 0;
};

// Signed distance in pixels from a shape's edge, negative inside; pixel
// centres sit at half coordinates, y down. It may understate the distance
// but must never change faster than the point moves: filling skips tiles
// by it.
using Shape = std::function<float(Point)>;
using Paint = std::function<Colour(Point)>;

// Pixels as premultiplied floats, so that layers add and scale without
// fringes, written out as straight 8-bit RGBA.
class Canvas {
 public:
  struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;
  };

  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Pixel& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const Pixel& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  // Transparent outside the canvas.
  Pixel Get(int x, int y) const;

  // Paints the shape, anti-aliased over one pixel, on top.
  void Fill(const Shape& shape, const Paint& paint);
  // Draws `top` over this canvas with its top-left corner at (x, y).
  void Draw(const Canvas& top, int x, int y);
  // Multiplies every pixel by the alpha of the same pixel of `mask`.
  void ClipTo(const Canvas& mask);
  // Scales every channel by the colour's, alpha too.
  void Multiply(Colour colour);
  // Moves every colour towards its grey by 1 - `saturation`, then scales it.
  void Desaturate(float saturation, float brightness);

  // The alpha grown by `radius` pixels and filled with `colour`: an outline
  // when drawn under the original.
  Canvas Silhouette(float radius, Colour colour) const;
  // Three box blurs, close to a Gaussian of the given radius.
  Canvas Blurred(int radius) const;
  // Resampled with a Catmull-Rom filter, widened when shrinking.
  Canvas Resized(int width, int height) const;
  // Left and right swapped.
  Canvas Mirrored() const;
  // The same size: `first` where the shape covers, `second` elsewhere.
  static Canvas Split(const Canvas& first, const Canvas& second, const Shape& firstPart);

  // A PNG file: 8-bit RGBA with straight alpha.
  std::string EncodePng() const;

 private:
  int width_, height_;
  std::vector<Pixel> pixels_;
};

}  // namespace contentc::art
