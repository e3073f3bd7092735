#include "engine/render/linear_stretch.h"

#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// SDL's sampling along one axis, in 16.16 fixed point: the first pixel's
// centre, the step, and how many pixels at each end lie past the outermost
// centres and so take the edge pixel as it is.
struct Axis {
  int start, step, leftPad, rightPad;
};

Axis AxisOf(int source, int drawn) {
  const int step = int((int64_t(source) << 16) / drawn);
  Axis axis{int((int64_t(step) * 0x8000 + 0x8000) >> 16) - 0x8000, step, 0, 0};
  int at = axis.start;
  for (int i = 0; i < drawn; ++i, at += step) {
    if (at < 0)
      ++axis.leftPad;
    else if ((at >> 16) > source - 2)
      ++axis.rightPad;
  }
  return axis;
}

// The weights are in 128ths, and the sum of both passes is cut to whole
// values once, as SDL's SSE2 stretch does.
constexpr int kOne = 128;
int Fraction(int at) { return at >> 9 & (kOne - 1); }

// Per drawn column, the source column whose right neighbour it is blended
// with, and that neighbour's weight.
struct Column {
  int index, weight;
};

std::vector<Column> ColumnsOf(int source, int drawn) {
  const Axis axis = AxisOf(source, drawn);
  std::vector<Column> columns(static_cast<size_t>(drawn));
  int at = axis.start + axis.leftPad * axis.step;
  for (int j = 0; j < drawn; ++j) {
    if (j < axis.leftPad) {
      columns[size_t(j)] = {0, 0};
    } else if (j >= drawn - axis.rightPad) {
      columns[size_t(j)] = {source - 1, 0};
    } else {
      columns[size_t(j)] = {at >> 16, Fraction(at)};
      at += axis.step;
    }
  }
  return columns;
}

// One drawn row from the vertical blend of its two source rows, four 16-bit
// channels per pixel, one more pixel at the end for the last column's
// neighbour (of weight 0).
void BlendAcross(const std::vector<int16_t>& down, const std::vector<Column>& columns, uint32_t* out) {
  size_t j = 0;
#if defined(__SSE2__)
  auto one = [&](size_t at) {
    const Column c = columns[at];
    const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(down.data() + size_t(c.index) * 4));
    const __m128i paired = _mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8));
    const __m128i weights = _mm_set1_epi32((kOne - c.weight) | c.weight << 16);
    return _mm_srli_epi32(_mm_madd_epi16(paired, weights), 14);
  };
  for (; j + 4 <= columns.size(); j += 4) {
    const __m128i lo = _mm_packs_epi32(one(j), one(j + 1)), hi = _mm_packs_epi32(one(j + 2), one(j + 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; j < columns.size(); ++j) {
    const int16_t* left = down.data() + size_t(columns[j].index) * 4;
    const int weight = columns[j].weight;
    uint32_t p = 0;
    for (int c = 0; c < 4; ++c)
      p |= uint32_t((left[c] * (kOne - weight) + left[c + 4] * weight) >> 14) << (8 * c);
    out[j] = p;
  }
}

// Two source rows blended, the lower by `weight` / 128, channel by channel.
void BlendDown(const uint32_t* upper, const uint32_t* lower, int width, int weight,
               std::vector<int16_t>& down) {
  const uint8_t* a = reinterpret_cast<const uint8_t*>(upper);
  const uint8_t* b = reinterpret_cast<const uint8_t*>(lower);
  const size_t channels = size_t(width) * 4;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), wa = _mm_set1_epi16(int16_t(kOne - weight)),
                wb = _mm_set1_epi16(int16_t(weight));
  for (; i + 16 <= channels; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    auto blend = [&](__m128i p, __m128i q) {
      return _mm_add_epi16(_mm_mullo_epi16(p, wa), _mm_mullo_epi16(q, wb));
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(down.data() + i),
                     blend(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(down.data() + i + 8),
                     blend(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero)));
  }
#endif
  for (; i < channels; ++i) down[i] = int16_t(a[i] * (kOne - weight) + b[i] * weight);
}

}  // namespace

void StretchLinear(const uint32_t* pixels, int pitch, const PixelRect& from, uint32_t* frame, int framePitch,
                   const PixelRect& to) {
  const std::vector<Column> columns = ColumnsOf(from.width, to.width);
  const Axis rows = AxisOf(from.height, to.height);
  // The extra pixel at the end stays 0.
  std::vector<int16_t> down(size_t(from.width + 1) * 4, 0);
  const uint32_t* first = pixels + size_t(from.y) * size_t(pitch) + size_t(from.x);
  int at = rows.start;
  for (int i = 0; i < to.height; ++i, at += rows.step) {
    // Rows past the outermost centres take the edge row as it is.
    const bool edge = i < rows.leftPad || i > to.height - 1 - rows.rightPad;
    const int index = edge ? (i < rows.leftPad ? 0 : from.height - 1) : at >> 16;
    const uint32_t* upper = first + size_t(index) * size_t(pitch);
    BlendDown(upper, edge ? upper : upper + pitch, from.width, edge ? 0 : Fraction(at), down);
    BlendAcross(down, columns, frame + size_t(to.y + i) * size_t(framePitch) + size_t(to.x));
  }
}

}  // namespace engine
