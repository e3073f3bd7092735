#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

// A picture kept for blitting onto a frame of 0xAARRGGBB pixels, each row
// as runs of clear pixels (skipped), opaque ones (copied) and partly clear
// ones (blended), with its colours already multiplied by its alpha. A tinted
// picture kept this way is a plain blit, where the software renderer would
// multiply every pixel by the tint and by its alpha again on each copy.
class RunCodedPicture {
 public:
  // The 0xAARRGGBB pixels (width x height, rows from the top) tinted by the
  // colour, as SDL's software blitter tints and blends them: the pixels
  // blitted onto a frame are the ones SDL's modulated copy gives.
  static RunCodedPicture Tinted(std::span<const uint32_t> pixels, int width, int height, uint8_t r, uint8_t g,
                                uint8_t b, uint8_t a);
  // The pixels as they are, to be tinted as they are blitted: for a tint
  // that changes every frame.
  static RunCodedPicture Untinted(std::span<const uint32_t> pixels, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  int64_t StoredPixels() const { return static_cast<int64_t>(pixels_.size()); }

  // Onto the frame (`pitch` in pixels) with its top left at (x, y), cut to
  // the clip, which must lie within the frame.
  void BlitOnto(uint32_t* frame, int pitch, int x, int y, const PixelRect& clip) const;
  // An untinted picture as it is, with the pixels SDL's run-length coded
  // blit gives, which rounds otherwise than its modulated copy.
  void BlitUntintedOnto(uint32_t* frame, int pitch, int x, int y, const PixelRect& clip) const;
  // An untinted picture tinted on the way, with the pixels the tinted one
  // would give; the clear pixels are still skipped.
  void BlitTintedOnto(uint32_t* frame, int pitch, int x, int y, const PixelRect& clip, uint8_t r, uint8_t g,
                      uint8_t b, uint8_t a) const;

 private:
  enum class Kind : uint8_t { kClear, kOpaque, kBlended };
  struct Run {
    Kind kind;
    int length;
  };
  RunCodedPicture(int width, int height) : width_(width), height_(height) {}
  template <class Tint>
  static RunCodedPicture Coded(std::span<const uint32_t> pixels, int width, int height, Tint tint);
  // Hands each visible part of a run that is not clear, with its pixels,
  // to `draw(out, in, count, opaque)`.
  template <class Draw>
  void ForEachShownRun(uint32_t* frame, int pitch, int x, int y, const PixelRect& clip, Draw draw) const;
  int width_, height_;
  std::vector<Run> runs_;
  std::vector<uint32_t> pixels_;   // of the opaque and blended runs, in order
  std::vector<size_t> rowRuns_;    // per row, its first run; one more at the end
  std::vector<size_t> rowPixels_;  // per row, its first kept pixel
};

// Blends one colour over a rect of a frame of 0xAARRGGBB pixels (`pitch`
// in pixels) as SDL's blended fill does, several times faster; the rect
// must lie within the frame.
void BlendFill(uint32_t* frame, int pitch, const PixelRect& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace engine
