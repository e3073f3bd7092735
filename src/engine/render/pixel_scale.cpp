#include "engine/render/pixel_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace engine {
namespace {

// A pixel from premultiplied channel sums over `covered` source pixels.
uint32_t Averaged(const float* sum, float covered) {
  if (sum[3] <= 0 || covered <= 0) return 0;
  auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
  return byte(sum[0] / sum[3]) | byte(sum[1] / sum[3]) << 8 | byte(sum[2] / sum[3]) << 16 |
         byte(sum[3] / covered) << 24;
}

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

// The smallest rect of the view holding every pixel that is not clear;
// empty when all are.
struct Bounds {
  int x0, y0, x1, y1;
};
Bounds ShownPart(const PixelRectView& s) {
  Bounds b{s.width, s.height, 0, 0};
  for (int y = 0; y < s.height; ++y) {
    const uint32_t* row = s.pixels + size_t(s.y + y) * size_t(s.pitch) + s.x;
    int x0 = 0, x1 = s.width;
    while (x0 < x1 && (row[x0] >> 24) == 0) ++x0;
    if (x0 == x1) continue;
    while ((row[x1 - 1] >> 24) == 0) --x1;
    b = {std::min(b.x0, x0), std::min(b.y0, y), std::max(b.x1, x1), y + 1};
  }
  return b;
}

// The target pixels along one axis whose taps reach source pixels [from, to).
std::pair<int, int> Reaching(const Taps& taps, int from, int to) {
  int first = 0, last = int(taps.first.size());
  while (first < last && taps.first[size_t(first)] + taps.count[size_t(first)] <= from) ++first;
  while (last > first && taps.first[size_t(last - 1)] >= to) --last;
  return {first, last};
}

// Alpha-weighted sums, first along rows into the target's columns, then
// down those columns: the same average as over each footprint's area, at
// the cost of a pass over the source instead of one per target pixel. The
// sums are premultiplied channels, four floats a pixel; how much of the
// source each target pixel covers is known from its taps alone. Clear
// pixels add nothing, so only the part of the source that is not clear is
// summed (a sprite's picture is often mostly clear around its figure).
void AreaAverage(const PixelRectView& s, std::span<uint32_t> target, int width, int height, bool flipX,
                 bool flipY) {
  std::fill(target.begin(), target.begin() + ptrdiff_t(width) * height, 0u);
  const Bounds shown = ShownPart(s);
  if (shown.x0 >= shown.x1) return;
  const Taps across = TapsOf(s.width, width), down = TapsOf(s.height, height);
  const auto [tx0, tx1] = Reaching(across, shown.x0, shown.x1);
  const auto [ty0, ty1] = Reaching(down, shown.y0, shown.y1);
  const size_t stride = size_t(tx1 - tx0) * 4;
  // Kept between calls: a copy is scaled while drawing, and a fresh buffer
  // of this size costs its page faults every time. Row y of the source is
  // row y - shown.y0 here.
  thread_local std::vector<float> columns;
  columns.assign(size_t(shown.y1 - shown.y0) * stride, 0.0f);
  for (int y = shown.y0; y < shown.y1; ++y) {
    const uint32_t* row = s.pixels + size_t(s.y + y) * size_t(s.pitch) + s.x;
    float* out = &columns[size_t(y - shown.y0) * stride];
    for (int tx = tx0; tx < tx1; ++tx, out += 4) {
      const float* w = &across.weights[size_t(across.offset[tx])];
      const uint32_t* in = row + across.first[tx];
      for (int k = 0; k < across.count[tx]; ++k) {
        const uint32_t p = in[k];
        const float alpha = float(p >> 24) * w[k];
        out[0] += float(p & 0xFF) * alpha, out[1] += float(p >> 8 & 0xFF) * alpha;
        out[2] += float(p >> 16 & 0xFF) * alpha, out[3] += alpha;
      }
    }
  }
  std::vector<float> coveredAcross(static_cast<size_t>(width));
  for (int tx = 0; tx < width; ++tx)
    for (int k = 0; k < across.count[tx]; ++k)
      coveredAcross[size_t(tx)] += across.weights[size_t(across.offset[tx] + k)];
  std::vector<float> sum(stride);
  for (int sy = ty0; sy < ty1; ++sy) {
    const float* w = &down.weights[size_t(down.offset[sy])];
    float coveredDown = 0;
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (int k = 0; k < down.count[sy]; ++k) {
      coveredDown += w[k];
      const int y = down.first[sy] + k;
      if (y < shown.y0 || y >= shown.y1) continue;
      const float* in = &columns[size_t(y - shown.y0) * stride];
      for (size_t i = 0; i < sum.size(); ++i) sum[i] += in[i] * w[k];
    }
    uint32_t* out = &target[size_t(flipY ? height - 1 - sy : sy) * size_t(width)];
    for (int sx = tx0; sx < tx1; ++sx)
      out[flipX ? width - 1 - sx : sx] =
          Averaged(&sum[size_t(sx - tx0) * 4], coveredAcross[size_t(sx)] * coveredDown);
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
