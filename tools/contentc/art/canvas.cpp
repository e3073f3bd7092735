/*
 * Draws pictures in floating-point premultiplied pixels and turns them into PNG bytes. Fill first
 * reduces a shape to a coverage map, then blends the paint over the canvas by that coverage; Draw
 * blends whole canvases with the same Over step. Silhouette, Blurred, Resized, Mirrored and Split
 * return a new canvas and leave their sources alone, while the other drawing calls change the
 * canvas in place. The pixel steps rely on no colour channel exceeding its alpha, and EncodePng
 * divides the alpha out again at the end. Encoding shares one process-wide mutex; everything else
 * works on the canvases it is given.
 */
#include "contentc/art/canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "contentc/content_error.h"

namespace contentc::art {
namespace {

using Pixel = Canvas::Pixel;

// Alpha is clamped before coverage scales it, but the colour channels are not, so they must
// already be in 0..1.
Pixel Premultiplied(Colour c, float coverage) {
  float a = std::clamp(c.a, 0.0f, 1.0f) * coverage;
  return {c.r * a, c.g * a, c.b * a, a};
}

// Source-over for premultiplied pixels: the lower pixel keeps what the upper one lets through.
// White at alpha 0.5 over opaque black gives 0.5 in each colour and 0.5 + 1 * 0.5 = 1 in alpha.
void Over(Pixel& below, const Pixel& top) {
  float keep = 1 - top.a;
  below = {top.r + below.r * keep, top.g + below.g * keep, top.b + below.b * keep, top.a + below.a * keep};
}

Pixel Scaled(const Pixel& p, float k) { return {p.r * k, p.g * k, p.b * k, p.a * k}; }

void Add(Pixel& sum, const Pixel& p, float k) {
  sum.r += p.r * k;
  sum.g += p.g * k;
  sum.b += p.b * k;
  sum.a += p.a * k;
}

// The kernel is 1 at 0 and 0 at every other whole distance, so resampling at scale 1 returns the
// pixels unchanged. Between 1 and 2 it dips below zero (-0.0625 at 1.5), which sharpens edges but
// can overshoot, hence the clamps in ResampleRuns.
float CatmullRom(float x) {
  x = std::abs(x);
  if (x < 1) return (1.5f * x - 2.5f) * x * x + 1;
  if (x < 2) return ((-0.5f * x + 2.5f) * x - 4) * x + 2;
  return 0;
}

// Resamples `lines` runs of `length` pixels, `step` apart within a run and
// `lineStep` between runs, into runs of `newLength`.
struct Run {
  // Steps count pixels, not bytes. Rows use a step of 1 and a line step of the width; columns swap
  // the two, so one routine serves both directions.
  int length, newLength, lines;
  size_t step, lineStep, newStep, newLineStep;
};

// Weights depend only on the output position j, so they are worked out once and reused for every
// line. `out` must already have its final size.
void ResampleRuns(const std::vector<Pixel>& in, std::vector<Pixel>& out, const Run& run) {
  float scale = static_cast<float>(run.newLength) / static_cast<float>(run.length);
  // Shrinking stretches the kernel so that every source pixel still counts; enlarging keeps it at
  // its natural width.
  float widen = std::max(1.0f, 1 / scale);
  std::vector<float> weights;
  for (int j = 0; j < run.newLength; ++j) {
    // Maps the centre of output pixel j back to source positions. Halving 8 pixels to 4 gives
    // scale 0.5 and widen 2, so j = 0 has its centre at 0.5 and its taps run from -3 to 4.
    float centre = (static_cast<float>(j) + 0.5f) / scale - 0.5f;
    int first = static_cast<int>(std::ceil(centre - 2 * widen)),
        last = static_cast<int>(std::floor(centre + 2 * widen));
    weights.clear();
    // The total includes taps beyond the edge, so a picture that touches its border fades there
    // instead of being brightened to make up for them.
    float total = 0;
    for (int i = first; i <= last; ++i) {
      weights.push_back(CatmullRom((static_cast<float>(i) - centre) / widen));
      total += weights.back();
    }
    for (int line = 0; line < run.lines; ++line) {
      Pixel sum;
      // Taps beyond the edge read transparent pixels.
      for (int i = std::max(first, 0); i <= std::min(last, run.length - 1); ++i)
        Add(sum, in[line * run.lineStep + i * run.step], weights[i - first] / total);
      // Negative weights can push a sum outside its range. Alpha is clamped first because it is
      // the upper limit for the colours.
      float a = std::clamp(sum.a, 0.0f, 1.0f);
      out[line * run.newLineStep + j * run.newStep] = {std::clamp(sum.r, 0.0f, a), std::clamp(sum.g, 0.0f, a),
                                                       std::clamp(sum.b, 0.0f, a), a};
    }
  }
}

// Averages 2 * radius + 1 pixels with a sliding sum, so the cost per pixel does not grow with the
// radius. The divisor stays the same at the ends, where missing pixels count as transparent.
void BoxBlurRuns(std::vector<Pixel>& pixels, int length, int lines, size_t step, size_t lineStep,
                 int radius) {
  std::vector<Pixel> run(length);
  float k = 1.0f / static_cast<float>(2 * radius + 1);
  for (int line = 0; line < lines; ++line) {
    // The run is copied because results overwrite the pixels in place while the window still has
    // to subtract the old values.
    for (int i = 0; i < length; ++i) run[i] = pixels[line * lineStep + i * step];
    Pixel sum;
    // The window for pixel 0 holds pixels 0 to radius; the limit covers a radius longer than the
    // run.
    for (int i = 0; i <= std::min(radius, length - 1); ++i) Add(sum, run[i], 1);
    for (int i = 0; i < length; ++i) {
      pixels[line * lineStep + i * step] = Scaled(sum, k);
      // Moves the window on to i + 1. With radius 1 the run 0, 3, 0 starts with a sum of 3 and
      // comes out as 1, 1, 1.
      if (i + radius + 1 < length) Add(sum, run[i + radius + 1], 1);
      if (i - radius >= 0) Add(sum, run[i - radius], -1);
    }
  }
}

// How much of the pixel around `p` the shape covers.
float Coverage(const Shape& shape, Point p) { return std::clamp(0.5f - shape(p), 0.0f, 1.0f); }

// The shape's coverage of every pixel. The canvas is walked in tiles: a
// tile whose centre lies far from the edge is all outside or all inside,
// without asking the shape about each pixel. That holds because a shape's
// distance never changes faster than the point moves.
std::vector<float> CoverageMap(int width, int height, const Shape& shape) {
  constexpr int kTile = 8;
  // From a tile's centre to its farthest pixel centre, plus the half pixel
  // of anti-aliasing.
  const float reach = (kTile / 2.0f - 0.5f) * std::numbers::sqrt2_v<float> + 0.5f;
  // Starts at zero, so tiles skipped as outside need no writing. The cast makes the multiplication
  // happen in size_t rather than int.
  std::vector<float> coverage(static_cast<size_t>(width) * height, 0.0f);
  for (int ty = 0; ty < height; ty += kTile)
    for (int tx = 0; tx < width; tx += kTile) {
      int x1 = std::min(tx + kTile, width), y1 = std::min(ty + kTile, height);
      // The centre is that of a full tile even where the canvas cuts it short; the remaining
      // pixels are still within reach of it. Reach is about 5.45, so at d = 6 even the farthest
      // pixel centre, 4.95 away, is at least 1.05 outside.
      float d = shape({static_cast<float>(tx) + kTile / 2.0f, static_cast<float>(ty) + kTile / 2.0f});
      if (d > reach) continue;
      for (int y = ty; y < y1; ++y)
        for (int x = tx; x < x1; ++x)
          coverage[static_cast<size_t>(y) * width + x] =
              d < -reach ? 1.0f
                         : Coverage(shape, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
    }
  return coverage;
}

// Rounds to the nearest step, so 0.5 becomes 127.5 and then 128; the clamp absorbs small excesses
// from unmultiplying.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v * 255), 0L, 255L)); }

// An SDL stream that appends to a string, for IMG_SavePNG_RW.
size_t WriteToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
  // data1 holds the std::string that EncodePng sets up, which must outlive the stream.
  static_cast<std::string*>(stream->hidden.unknown.data1)
      ->append(static_cast<const char*>(data), size * count);
  // SDL expects the number of items written, not bytes.
  return count;
}

Sint64 StringSize(SDL_RWops* stream) {
  return static_cast<Sint64>(static_cast<std::string*>(stream->hidden.unknown.data1)->size());
}

// Only ever asked where it stands, which is always the end.
Sint64 SeekInString(SDL_RWops* stream, Sint64 offset, int whence) {
  // Since writes only append, the size is also the position. Any real move, and any seek from the
  // start, is refused with -1.
  return offset == 0 && whence != RW_SEEK_SET ? StringSize(stream) : -1;
}

size_t ReadNothing(SDL_RWops*, void*, size_t, size_t) { return 0; }

int CloseStream(SDL_RWops* stream) {
  // Frees the stream object only; the string belongs to EncodePng.
  SDL_FreeRW(stream);
  return 0;
}

}  // namespace

Colour Hex(uint32_t rgb, float alpha) {
  // Takes one byte of the number: for 0xF04E45, channel(16) is 240 / 255, about 0.94.
  auto channel = [&](int shift) { return static_cast<float>((rgb >> shift) & 255) / 255.0f; };
  return {channel(16), channel(8), channel(0), alpha};
}

// t is not clamped: 0 gives `from`, 1 gives `to`, and alpha is mixed as well.
Colour Mix(Colour from, Colour to, float t) {
  auto lerp = [t](float a, float b) { return a + (b - a) * t; };
  return {lerp(from.r, to.r), lerp(from.g, to.g), lerp(from.b, to.b), lerp(from.a, to.a)};
}

// The white target carries the colour's own alpha, so mixing leaves alpha as it was; Darker does
// the same with black.
Colour Lighter(Colour c, float t) { return Mix(c, {1, 1, 1, c.a}, t); }
Colour Darker(Colour c, float t) { return Mix(c, {0, 0, 0, c.a}, t); }
Colour WithAlpha(Colour c, float alpha) { return {c.r, c.g, c.b, alpha}; }

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

Pixel Canvas::Get(int x, int y) const {
  // At has no bounds check, so coordinates that may fall outside must come through here.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return At(x, y);
}

// The paint is asked only where coverage is above zero, at pixel centres in canvas coordinates.
void Canvas::Fill(const Shape& shape, const Paint& paint) {
  std::vector<float> coverage = CoverageMap(width_, height_, shape);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (float k = coverage[static_cast<size_t>(y) * width_ + x]; k > 0)
        Over(At(x, y), Premultiplied(paint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), k));
}

void Canvas::Draw(const Canvas& top, int x, int y) {
  // The limits clip `top` to this canvas: at x = -3 its first three columns are skipped, and a
  // picture wholly outside draws nothing.
  for (int ty = std::max(0, -y); ty < std::min(top.height_, height_ - y); ++ty)
    for (int tx = std::max(0, -x); tx < std::min(top.width_, width_ - x); ++tx)
      Over(At(x + tx, y + ty), top.At(tx, ty));
}

void Canvas::ClipTo(const Canvas& mask) {
  // Get reads transparent beyond the mask, so a smaller mask erases everything past its right and
  // bottom edges.
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) At(x, y) = Scaled(At(x, y), mask.Get(x, y).a);
}

void Canvas::Multiply(Colour colour) {
  // Colours take the alpha factor too, which keeps them premultiplied.
  for (Pixel& p : pixels_)
    p = {p.r * colour.r * colour.a, p.g * colour.g * colour.a, p.b * colour.b * colour.a, p.a * colour.a};
}

void Canvas::Desaturate(float saturation, float brightness) {
  for (Pixel& p : pixels_) {
    float grey = 0.299f * p.r + 0.587f * p.g + 0.114f * p.b;
    auto channel = [&](float c) {
      // Grey is computed from premultiplied channels and so already carries the alpha; the clamp
      // to p.a stops brightness from lifting a colour above it.
      return std::clamp((grey + (c - grey) * saturation) * brightness, 0.0f, p.a);
    };
    p = {channel(p.r), channel(p.g), channel(p.b), p.a};
  }
}

Canvas Canvas::Silhouette(float radius, Colour colour) const {
  // The alpha with a transparent margin as wide as the reach, so that taps
  // need no bounds checks; each tap is an offset into it and a weight that
  // softens the grown edge over a pixel.
  int reach = static_cast<int>(std::ceil(radius + 0.5f));
  int paddedWidth = width_ + 2 * reach;
  std::vector<float> alpha(static_cast<size_t>(paddedWidth) * (height_ + 2 * reach), 0.0f);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      alpha[static_cast<size_t>(y + reach) * paddedWidth + x + reach] = At(x, y).a;
  struct Tap {
    ptrdiff_t offset;
    float weight;
  };
  std::vector<Tap> taps;
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      float weight = std::clamp(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
      if (weight > 0) taps.push_back({static_cast<ptrdiff_t>(dy) * paddedWidth + dx, weight});
    }

  // Heaviest taps first: alpha is at most 1, so a tap can yield no more than its weight, and the
  // search below may stop once `grown` has reached the next weight.
  std::sort(taps.begin(), taps.end(), [](const Tap& a, const Tap& b) { return a.weight > b.weight; });
  // Counts of inked pixels above and left of each padded pixel, to pass
  // over pixels with no ink in reach at once.
  int paddedHeight = height_ + 2 * reach;
  // The extra row and column of zeros let the sums run without special cases at the edges.
  std::vector<int> inked(static_cast<size_t>(paddedWidth + 1) * (paddedHeight + 1), 0);
  auto count = [&](int x, int y) -> int& { return inked[static_cast<size_t>(y) * (paddedWidth + 1) + x]; };
  for (int y = 0; y < paddedHeight; ++y)
    for (int x = 0; x < paddedWidth; ++x)
      count(x + 1, y + 1) = count(x, y + 1) + count(x + 1, y) - count(x, y) +
                            (alpha[static_cast<size_t>(y) * paddedWidth + x] > 0);

  Canvas out(width_, height_);
  const Tap* firstTap = taps.data();
  const Tap* endTap = firstTap + taps.size();
  // The box of reach around (x, y) is [x, x + side) in padded pixels.
  int side = 2 * reach + 1;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // Four corner counts give the number of inked pixels in the box. Canvas (x, y) sits at
      // padded (x + reach, y + reach), so the box begins at padded (x, y).
      if (count(x + side, y + side) - count(x, y + side) - count(x + side, y) + count(x, y) == 0) continue;
      const float* here = &alpha[static_cast<size_t>(y + reach) * paddedWidth + x + reach];
      float grown = 0;
      // Takes the strongest tap rather than the sum, so overlapping ink does not thicken the edge.
      for (const Tap* t = firstTap; t != endTap && grown < t->weight; ++t) {
        float a = here[t->offset] * t->weight;
        if (a > grown) grown = a;
      }
      if (grown > 0) out.At(x, y) = Premultiplied(colour, grown);
    }
  return out;
}

Canvas Canvas::Blurred(int radius) const {
  Canvas out = *this;
  if (radius <= 0) return out;
  // Each pass blurs rows, then columns, and spreads ink by the radius, three times the radius in
  // all. The size stays the same, so ink needs that much margin or it is cut off.
  for (int pass = 0; pass < 3; ++pass) {
    BoxBlurRuns(out.pixels_, width_, height_, 1, width_, radius);
    BoxBlurRuns(out.pixels_, height_, width_, width_, 1, radius);
  }
  return out;
}

Canvas Canvas::Resized(int width, int height) const {
  // Widths are resampled first at the old height, then heights at the new width; the second call
  // walks columns by using the width as its step.
  Canvas wide(width, height_);
  ResampleRuns(pixels_, wide.pixels_,
               {width_, width, height_, 1, static_cast<size_t>(width_), 1, static_cast<size_t>(width)});
  Canvas out(width, height);
  ResampleRuns(wide.pixels_, out.pixels_,
               {height_, height, width, static_cast<size_t>(width), 1, static_cast<size_t>(width), 1});
  return out;
}

Canvas Canvas::Mirrored() const {
  Canvas out(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.At(width_ - 1 - x, y) = At(x, y);
  return out;
}

Canvas Canvas::Split(const Canvas& first, const Canvas& second, const Shape& firstPart) {
  Canvas out(first.width_, first.height_);
  std::vector<float> coverage = CoverageMap(out.width_, out.height_, firstPart);
  for (int y = 0; y < out.height_; ++y)
    for (int x = 0; x < out.width_; ++x) {
      float k = coverage[static_cast<size_t>(y) * out.width_ + x];
      // The two weights add up to 1, so the seam between two opaque pictures stays opaque.
      // Blending one half-covered pixel over another would leave only 0.75.
      Pixel p = Scaled(first.At(x, y), k);
      Add(p, second.Get(x, y), 1 - k);
      out.At(x, y) = p;
    }
  return out;
}

std::string Canvas::EncodePng() const {
  std::vector<uint8_t> bytes(pixels_.size() * 4);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Pixel& p = pixels_[i];
    uint8_t a = Byte(p.a);
    // The bytes are already zero, and skipping here also avoids dividing by a zero alpha.
    if (a == 0) continue;
    float unmultiply = 1 / p.a;
    bytes[4 * i] = Byte(p.r * unmultiply);
    bytes[4 * i + 1] = Byte(p.g * unmultiply);
    bytes[4 * i + 2] = Byte(p.b * unmultiply);
    bytes[4 * i + 3] = a;
  }
  // The surface borrows `bytes` rather than copying them, so the vector must live until the
  // surface is freed.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), width_, height_, 32, width_ * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  std::string png;
  SDL_RWops* stream = surface ? SDL_AllocRW() : nullptr;
  if (stream) {
    stream->size = StringSize;
    stream->seek = SeekInString;
    stream->read = ReadNothing;
    stream->write = WriteToString;
    stream->close = CloseStream;
    stream->hidden.unknown.data1 = &png;
  }
  // SDL_image sets up its PNG library on first use without a lock.
  static std::mutex encoding;
  bool saved = [&] {
    std::lock_guard lock(encoding);
    // The final 1 asks SDL_image to close the stream, which ends in CloseStream. A failed surface
    // leaves `stream` null and counts as not saved.
    return stream && IMG_SavePNG_RW(surface, stream, 1) == 0;
  }();
  // Freed before the throw so that a failure does not leak it; SDL accepts null here.
  SDL_FreeSurface(surface);
  if (!saved) throw ContentError(std::string("a picture could not be encoded as PNG: ") + SDL_GetError());
  return png;
}

}  // namespace contentc::art
