#include "engine/render/run_coded_picture.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// The four channels of a pixel in 16-bit lanes, so that one sum or product
// of 8-bit values by 8-bit values works on all four at once.
constexpr uint64_t kLanes = 0x00FF00FF00FF00FFu;
uint64_t Spread(uint32_t p) {
  uint64_t x = p;
  x = (x | x << 16) & 0x0000FFFF0000FFFFu;
  return (x | x << 8) & kLanes;
}
uint32_t Pack(uint64_t x) {
  x = (x | x >> 8) & 0x0000FFFF0000FFFFu;
  return static_cast<uint32_t>(x | x >> 16);
}
// x / 255 rounded down in each lane, exact for the products of two bytes.
uint64_t Div255(uint64_t x) { return ((x + (x >> 8 & kLanes) + 0x0001000100010001u) >> 8) & kLanes; }

// The colour channels multiplied by the alpha, as SDL blends a pixel that is
// not opaque; an opaque one is left as it is.
uint32_t Premultiplied(uint32_t p) {
  const uint32_t a = p >> 24;
  if (a == 255) return p;
  return Pack(Div255(Spread(p & 0xFFFFFFu) * a)) | a << 24;
}

// SDL's modulated blend: the tint, then the alpha, each rounded down.
struct Tint {
  uint8_t by[4][256];  // per channel, from the lowest byte: value * tint / 255
  Tint(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint32_t of[4] = {b, g, r, a};  // in the frame's order, 0xAARRGGBB
    for (int c = 0; c < 4; ++c)
      for (uint32_t v = 0; v < 256; ++v) by[c][v] = static_cast<uint8_t>(v * of[c] / 255);
  }
  uint32_t operator()(uint32_t p) const {
    return Premultiplied(uint32_t(by[0][p & 0xFF]) | uint32_t(by[1][p >> 8 & 0xFF]) << 8 |
                         uint32_t(by[2][p >> 16 & 0xFF]) << 16 | uint32_t(by[3][p >> 24]) << 24);
  }
};

// A premultiplied pixel over another: each channel, alpha too, is the
// source's plus what its alpha leaves of the destination's.
uint32_t Over(uint32_t src, uint32_t dst) {
  const uint32_t keep = 255 - (src >> 24);
  return Pack(Spread(src) + Div255(Spread(dst) * keep));
}

// SDL's run-coded blit of a partly clear pixel onto a frame with alpha: each
// colour channel moves from the destination's towards the source's by
// alpha / 256, rounded down, and the pixel becomes opaque.
uint32_t RunCodedOver(uint32_t src, uint32_t dst) {
  const uint64_t a = src >> 24;
  return Pack((Spread(src) * a + Spread(dst) * (256 - a)) >> 8 & kLanes) | 0xFF000000u;
}

#if defined(__SSE2__)
// Two pixels' channels in the 16-bit lanes of one register, as Spread
// keeps one pixel's in a 64-bit word; the same arithmetic, two at a time.
struct Lanes {
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), byteMax = _mm_set1_epi16(255);
  // x / 255 rounded down in each lane, as Div255.
  __m128i Div255(__m128i x) const {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  }
  // Each pixel's alpha in all four of its lanes.
  static __m128i AlphaOf(__m128i x) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF); }
};
#else
struct Lanes {};
#endif

// The blends of a run's pixels over the frame's, each with the same
// arithmetic one pixel at a time (One) and, where the processor has the
// lanes for it, two pixels per register (Two).
struct RunCodedBlend : Lanes {
  static uint32_t One(uint32_t src, uint32_t dst) { return RunCodedOver(src, dst); }
#if defined(__SSE2__)
  const __m128i opaque = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0), full = _mm_set1_epi16(256);
  __m128i Two(__m128i s, __m128i d) const {
    const __m128i a = AlphaOf(s);
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(full, a)));
    return _mm_or_si128(_mm_srli_epi16(sum, 8), opaque);
  }
#endif
};

struct OverBlend : Lanes {
  static uint32_t One(uint32_t src, uint32_t dst) { return Over(src, dst); }
#if defined(__SSE2__)
  __m128i Two(__m128i s, __m128i d) const {
    return _mm_add_epi16(s, Div255(_mm_mullo_epi16(d, _mm_sub_epi16(byteMax, AlphaOf(s)))));
  }
#endif
};

struct TintedOverBlend : Lanes {
  const Tint& tint;
  uint32_t One(uint32_t src, uint32_t dst) const { return Over(tint(src), dst); }
#if defined(__SSE2__)
  const __m128i by, rgb = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1),
                    alphaKept = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  TintedOverBlend(const Tint& t, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
      : tint(t), by(_mm_set_epi16(a, r, g, b, a, r, g, b)) {}
  // The tint and then the alpha rounded down, as Tint; an opaque pixel's
  // colour times 255 / 255 is itself.
  __m128i Two(__m128i s, __m128i d) const {
    const __m128i tinted = Div255(_mm_mullo_epi16(s, by)), a = AlphaOf(tinted);
    const __m128i premultiplied =
        Div255(_mm_mullo_epi16(tinted, _mm_or_si128(_mm_and_si128(a, rgb), alphaKept)));
    return _mm_add_epi16(premultiplied, Div255(_mm_mullo_epi16(d, _mm_sub_epi16(byteMax, a))));
  }
#else
  TintedOverBlend(const Tint& t, uint8_t, uint8_t, uint8_t, uint8_t) : tint(t) {}
#endif
};

template <class Blend>
void BlendRun(const Blend& blend, uint32_t* out, const uint32_t* in, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    const __m128i lo = blend.Two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = blend.Two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < count; ++i) out[i] = blend.One(in[i], out[i]);
}

}  // namespace

template <class Tint>
RunCodedPicture RunCodedPicture::Coded(std::span<const uint32_t> pixels, int width, int height, Tint tint) {
  RunCodedPicture picture(width, height);
  for (int y = 0; y < height; ++y) {
    picture.rowRuns_.push_back(picture.runs_.size());
    picture.rowPixels_.push_back(picture.pixels_.size());
    const size_t rowStart = picture.runs_.size();
    for (int x = 0; x < width; ++x) {
      const uint32_t p = tint(pixels[size_t(y) * size_t(width) + size_t(x)]);
      const uint32_t alpha = p >> 24;
      const Kind kind = alpha == 0 ? Kind::kClear : alpha == 255 ? Kind::kOpaque : Kind::kBlended;
      if (picture.runs_.size() > rowStart && picture.runs_.back().kind == kind)
        ++picture.runs_.back().length;
      else
        picture.runs_.push_back({kind, 1});
      if (kind != Kind::kClear) picture.pixels_.push_back(p);
    }
  }
  picture.rowRuns_.push_back(picture.runs_.size());
  picture.rowPixels_.push_back(picture.pixels_.size());
  return picture;
}

RunCodedPicture RunCodedPicture::Tinted(std::span<const uint32_t> pixels, int width, int height, uint8_t r,
                                        uint8_t g, uint8_t b, uint8_t a) {
  return Coded(pixels, width, height, Tint(r, g, b, a));
}

RunCodedPicture RunCodedPicture::Untinted(std::span<const uint32_t> pixels, int width, int height) {
  return Coded(pixels, width, height, [](uint32_t p) { return p; });
}

template <class Draw>
void RunCodedPicture::ForEachShownRun(uint32_t* frame, int pitch, int x, int y, const PixelRect& clip,
                                      Draw draw) const {
  const int y0 = std::max(y, clip.y), y1 = std::min(y + height_, clip.y + clip.height);
  const int x0 = std::max(x, clip.x), x1 = std::min(x + width_, clip.x + clip.width);
  if (x1 <= x0) return;
  for (int row = y0; row < y1; ++row) {
    uint32_t* out = frame + size_t(row) * size_t(pitch);
    const uint32_t* in = pixels_.data() + rowPixels_[size_t(row - y)];
    int at = x;
    for (size_t i = rowRuns_[size_t(row - y)]; i < rowRuns_[size_t(row - y) + 1] && at < x1; ++i) {
      const Run& run = runs_[i];
      const int from = std::max(at, x0), to = std::min(at + run.length, x1);
      if (run.kind != Kind::kClear) {
        if (to > from) draw(out + from, in + (from - at), to - from, run.kind == Kind::kOpaque);
        in += run.length;
      }
      at += run.length;
    }
  }
}

namespace {

// Opaque runs copied, the others blended.
template <class Blend>
auto CopiedOrBlended(Blend blend) {
  return [blend](uint32_t* out, const uint32_t* in, int count, bool opaque) {
    if (opaque)
      std::memcpy(out, in, size_t(count) * sizeof(uint32_t));
    else
      BlendRun(blend, out, in, count);
  };
}

}  // namespace

void RunCodedPicture::BlitOnto(uint32_t* frame, int pitch, int x, int y, const PixelRect& clip) const {
  ForEachShownRun(frame, pitch, x, y, clip, CopiedOrBlended(OverBlend()));
}

void RunCodedPicture::BlitUntintedOnto(uint32_t* frame, int pitch, int x, int y,
                                       const PixelRect& clip) const {
  ForEachShownRun(frame, pitch, x, y, clip, CopiedOrBlended(RunCodedBlend()));
}

void RunCodedPicture::BlitTintedOnto(uint32_t* frame, int pitch, int x, int y, const PixelRect& clip,
                                     uint8_t r, uint8_t g, uint8_t b, uint8_t a) const {
  const Tint tint(r, g, b, a);
  const TintedOverBlend blend(tint, r, g, b, a);
  ForEachShownRun(frame, pitch, x, y, clip, [&](uint32_t* out, const uint32_t* in, int count, bool) {
    BlendRun(blend, out, in, count);
  });
}

void BlendFill(uint32_t* frame, int pitch, const PixelRect& rect, uint8_t r, uint8_t g, uint8_t b,
               uint8_t a) {
  const uint32_t colour = Premultiplied(uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b);
  // A row of the colour, blended over each of the frame's rows in turn.
  const std::vector<uint32_t> row(size_t(std::max(rect.width, 0)), colour);
  for (int y = rect.y; y < rect.y + rect.height; ++y)
    BlendRun(OverBlend(), frame + size_t(y) * size_t(pitch) + rect.x, row.data(), rect.width);
}

}  // namespace engine
