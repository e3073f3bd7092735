#include "engine/render/pixel_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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
  // Another sum, weighed by w.
  void Merge(const Sum& o, float w) {
    r += o.r * w, g += o.g * w, b += o.b * w, a += o.a * w, weight += o.weight * w;
  }
  uint32_t Pixel() const {
    if (a <= 0 || weight <= 0) return 0;
    auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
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

// The source pixels under each target pixel along one axis, with how much
// of each the footprint covers.
struct Taps {
  std::vector<int> first, count;
  std::vector<float> weights;  // count[i] of them for target pixel i, in order
  std::vector<int> offset;     // where target pixel i's weights start
};
Taps TapsOf(int from, int to) {
  Taps taps;
  for (int i = 0; i < to; ++i) {
    const Span f = Footprint(i, from, to);
    const int x0 = int(f.start), x1 = std::min(from, int(std::ceil(f.end)));
    taps.first.push_back(x0), taps.count.push_back(x1 - x0), taps.offset.push_back(int(taps.weights.size()));
    for (int x = x0; x < x1; ++x)
      taps.weights.push_back(std::min(f.end, float(x + 1)) - std::max(f.start, float(x)));
  }
  return taps;
}

// Alpha-weighted sums, first along rows into the target's columns, then
// down those columns: the same average as over each footprint's area, at
// the cost of a pass over the source instead of one per target pixel.
void AreaAverage(const PixelRectView& s, std::span<uint32_t> target, int width, int height, bool flipX,
                 bool flipY) {
  const Taps across = TapsOf(s.width, width), down = TapsOf(s.height, height);
  std::vector<Sum> columns(size_t(s.height) * size_t(width));
  for (int y = 0; y < s.height; ++y) {
    const uint32_t* row = s.pixels + size_t(s.y + y) * size_t(s.pitch) + s.x;
    Sum* out = &columns[size_t(y) * size_t(width)];
    for (int tx = 0; tx < width; ++tx) {
      const float* w = &across.weights[size_t(across.offset[tx])];
      for (int k = 0; k < across.count[tx]; ++k) out[tx].Add(row[across.first[tx] + k], w[k]);
    }
  }
  for (int ty = 0; ty < height; ++ty) {
    const int sy = flipY ? height - 1 - ty : ty;
    const float* w = &down.weights[size_t(down.offset[sy])];
    for (int tx = 0; tx < width; ++tx) {
      const int sx = flipX ? width - 1 - tx : tx;
      Sum sum;
      for (int k = 0; k < down.count[sy]; ++k)
        sum.Merge(columns[size_t(down.first[sy] + k) * size_t(width) + sx], w[k]);
      target[size_t(ty) * size_t(width) + size_t(tx)] = sum.Pixel();
    }
  }
}

// The source position of a target pixel's centre, clamped to the rect.
float CentreIn(int i, int from, int to) {
  return std::clamp((float(i) + 0.5f) * float(from) / float(to) - 0.5f, 0.0f, float(from - 1));
}

// A pixel's channels with the colour multiplied by its alpha: mixing these
// weighs each colour by its alpha.
void Premultiply(uint32_t p, float* out) {
  const float a = float(p >> 24);
  out[0] = float(p & 0xFF) * a, out[1] = float(p >> 8 & 0xFF) * a, out[2] = float(p >> 16 & 0xFF) * a;
  out[3] = a;
}
uint32_t Unpremultiply(const float* p) {
  if (p[3] <= 0) return 0;
  auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
  const float over = 1.0f / p[3];
  return byte(p[0] * over) | byte(p[1] * over) << 8 | byte(p[2] * over) << 16 | byte(p[3]) << 24;
}

// Where one target pixel reads along an axis: between source
// pixels `near` and `far`, `t` of the way.
struct Lerp {
  int near, far;
  float t;
};
std::vector<Lerp> LerpsOf(int from, int to, bool flip) {
  std::vector<Lerp> lerps;
  for (int i = 0; i < to; ++i) {
    const float f = CentreIn(flip ? to - 1 - i : i, from, to);
    const int near = int(f);
    lerps.push_back({near, std::min(near + 1, from - 1), f - float(near)});
  }
  return lerps;
}

// Premultiplied channels, four a pixel, of a source row interpolated at
// the target's columns.
void RowAcross(const uint32_t* row, const std::vector<Lerp>& across, std::vector<float>& out) {
  float near[4], far[4];
  for (size_t tx = 0; tx < across.size(); ++tx) {
    Premultiply(row[across[tx].near], near), Premultiply(row[across[tx].far], far);
    for (size_t c = 0; c < 4; ++c) out[tx * 4 + c] = near[c] + (far[c] - near[c]) * across[tx].t;
  }
}

// Interpolated along rows first, each source row once, then down between
// the two rows each target row lies between.
void Bilinear(const PixelRectView& s, std::span<uint32_t> target, int width, int height, bool flipX,
              bool flipY) {
  const std::vector<Lerp> across = LerpsOf(s.width, width, flipX), down = LerpsOf(s.height, height, flipY);
  const size_t channels = size_t(width) * 4;
  // The last two source rows interpolated across, and which rows they are.
  std::array<std::vector<float>, 2> rows{std::vector<float>(channels), std::vector<float>(channels)};
  std::array<int, 2> rowOf{-1, -1};
  auto rowAcross = [&](int y, int keep) -> const float* {
    for (size_t i = 0; i < 2; ++i)
      if (rowOf[i] == y) return rows[i].data();
    const size_t slot = rowOf[0] == keep ? 1 : 0;
    RowAcross(s.pixels + size_t(s.y + y) * size_t(s.pitch) + s.x, across, rows[slot]);
    rowOf[slot] = y;
    return rows[slot].data();
  };
  std::vector<float> mixed(channels);
  for (int ty = 0; ty < height; ++ty) {
    const Lerp& l = down[size_t(ty)];
    const float* upper = rowAcross(l.near, l.far);
    const float* lower = rowAcross(l.far, l.near);
    for (size_t i = 0; i < channels; ++i) mixed[i] = upper[i] + (lower[i] - upper[i]) * l.t;
    uint32_t* out = &target[size_t(ty) * size_t(width)];
    for (size_t tx = 0; tx < size_t(width); ++tx) out[tx] = Unpremultiply(&mixed[tx * 4]);
  }
}

}  // namespace

void ScalePixels(const PixelRectView& source, std::span<uint32_t> target, int width, int height, bool flipX,
                 bool flipY) {
  if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0) return;
  if (width <= source.width && height <= source.height)
    AreaAverage(source, target, width, height, flipX, flipY);
  else
    Bilinear(source, target, width, height, flipX, flipY);
}

}  // namespace engine
