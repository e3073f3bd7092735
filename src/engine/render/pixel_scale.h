#pragma once

#include <cstdint>
#include <span>

namespace engine {

// A rect of RGBA pixels (0xAABBGGRR, rows from the top) resampled to another
// size, optionally mirrored. Shrinking averages every source pixel under a
// target pixel; growing interpolates between the four nearest. Colours are
// weighed by their alpha, so a see-through edge does not darken what it
// borders.
struct PixelRectView {
  const uint32_t* pixels;
  int pitch;  // pixels from one row to the next
  int x, y, width, height;
};
void ScalePixels(const PixelRectView& source, std::span<uint32_t> target, int width, int height, bool flipX,
                 bool flipY);

}  // namespace engine
