/*
 * Builds successive halvings of a picture and keeps such ladders in a cache counted in pixels.
 * Each level is scaled from the one above, and Nearest lends a view into a level, good only while
 * the ladder lives. Every removal from the cache must also lower its pixel count.
 */
#include "engine/render/mip_ladder.h"

#include <algorithm>

namespace engine {

MipLadder::MipLadder(std::vector<uint32_t> pixels, int width, int height) {
  levels_.push_back({width, height, std::move(pixels)});
  pixels_ = int64_t(width) * height;
  // Down to a level of two pixels or fewer across: nothing smaller is drawn
  // from a ladder than its last level allows cheaply.
  while (levels_.back().width > 2 || levels_.back().height > 2) {
    const Level& above = levels_.back();
    // Odd sizes round up: 5 x 3 gives 3 x 2, then 2 x 1, where it stops.
    const int w = std::max(1, (above.width + 1) / 2), h = std::max(1, (above.height + 1) / 2);
    std::vector<uint32_t> halved(size_t(w) * size_t(h));
    ScalePixels({above.pixels.data(), above.width, 0, 0, above.width, above.height}, halved, w, h, false,
                false);
    // This may move the levels, so `above` must not be used afterwards.
    levels_.push_back({w, h, std::move(halved)});
    pixels_ += int64_t(w) * h;
  }
}

PixelRectView MipLadder::Nearest(int width, int height) const {
  const Level* nearest = &levels_.front();
  for (const Level& level : levels_)
    if (level.width >= width && level.height >= height) nearest = &level;
  return {nearest->pixels.data(), nearest->width, 0, 0, nearest->width, nearest->height};
}

void MipLadderCache::DropUnused(int64_t frame) {
  std::erase_if(ladders_, [&](const auto& entry) {
    if (frame - entry.second.lastFrame < kUnusedFrames) return false;
    pixels_ -= entry.second.ladder.PixelCount();
    return true;
  });
}

void MipLadderCache::KeepWithinBudget(int64_t frame) {
  while (pixels_ > maxPixels_) {
    const auto oldest = std::min_element(ladders_.begin(), ladders_.end(), [](const auto& a, const auto& b) {
      return a.second.lastFrame < b.second.lastFrame;
    });
    // Ladders of this frame may still be referenced by callers, so the budget is exceeded instead.
    if (oldest->second.lastFrame == frame) return;
    pixels_ -= oldest->second.ladder.PixelCount();
    ladders_.erase(oldest);
  }
}

}  // namespace engine
