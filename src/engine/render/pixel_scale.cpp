#include "engine/render/pixel_scale.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Alpha-weighted channel sums of some pixels.
struct Sum {
  float r = 0, g = 0, b = 0, a = 0, weight = 0;
  void Add(uint32_t p, float w) {
    const float alpha = float(p >> 24) * w;
    r += float(p & 0xFF) * alpha, g += float(p >> 8 & 0xFF) * alpha, b += float(p >> 16 & 0xFF) * alpha;
    a += alpha, weight += w;
  }
  uint32_t Pixel() const {
    if (a <= 0 || weight <= 0) return 0;
    auto byte = [](float v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
    return byte(r / a) | byte(g / a) << 8 | byte(b / a) << 16 | byte(a / weight) << 24;
  }
};

// Where target pixel i's footprint starts and ends in the source, along one
// axis of `from` source pixels mapped onto `to` target pixels.
struct Span {
  float start, end;
};
Span Footprint(int i, int from, int to) {
  const float step = float(from) / float(to);
  return {float(i) * step, float(i + 1) * step};
}

uint32_t AreaAverage(const PixelRectView& s, Span sx, Span sy) {
  Sum sum;
  const int y0 = int(sy.start), y1 = std::min(s.height, int(std::ceil(sy.end)));
  const int x0 = int(sx.start), x1 = std::min(s.width, int(std::ceil(sx.end)));
  for (int y = y0; y < y1; ++y) {
    const float wy = std::min(sy.end, float(y + 1)) - std::max(sy.start, float(y));
    const uint32_t* row = s.pixels + size_t(s.y + y) * size_t(s.pitch) + s.x;
    for (int x = x0; x < x1; ++x) {
      const float wx = std::min(sx.end, float(x + 1)) - std::max(sx.start, float(x));
      sum.Add(row[x], wx * wy);
    }
  }
  return sum.Pixel();
}

// The source position of a target pixel's centre, clamped to the rect.
float CentreIn(int i, int from, int to) {
  return std::clamp((float(i) + 0.5f) * float(from) / float(to) - 0.5f, 0.0f, float(from - 1));
}

uint32_t Bilinear(const PixelRectView& s, float fx, float fy) {
  const int x0 = int(fx), y0 = int(fy);
  const int x1 = std::min(x0 + 1, s.width - 1), y1 = std::min(y0 + 1, s.height - 1);
  const float tx = fx - float(x0), ty = fy - float(y0);
  auto at = [&](int x, int y) { return s.pixels[size_t(s.y + y) * size_t(s.pitch) + size_t(s.x + x)]; };
  Sum sum;
  sum.Add(at(x0, y0), (1 - tx) * (1 - ty));
  sum.Add(at(x1, y0), tx * (1 - ty));
  sum.Add(at(x0, y1), (1 - tx) * ty);
  sum.Add(at(x1, y1), tx * ty);
  return sum.Pixel();
}

}  // namespace

void ScalePixels(const PixelRectView& source, std::span<uint32_t> target, int width, int height, bool flipX,
                 bool flipY) {
  if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0) return;
  const bool shrinkX = width <= source.width, shrinkY = height <= source.height;
  for (int ty = 0; ty < height; ++ty) {
    const int sy = flipY ? height - 1 - ty : ty;
    for (int tx = 0; tx < width; ++tx) {
      const int sx = flipX ? width - 1 - tx : tx;
      uint32_t p;
      if (shrinkX && shrinkY)
        p = AreaAverage(source, Footprint(sx, source.width, width), Footprint(sy, source.height, height));
      else
        p = Bilinear(source, CentreIn(sx, source.width, width), CentreIn(sy, source.height, height));
      target[size_t(ty) * size_t(width) + size_t(tx)] = p;
    }
  }
}

}  // namespace engine
