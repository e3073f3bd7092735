#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/render/pixel_scale.h"

namespace engine {

// A picture rect and its halvings, made once: a size far below the picture
// is then scaled from the nearest level above it, at most 2:1, at a cost of
// about its own pixels rather than the whole picture's.
class MipLadder {
 public:
  // `pixels` (width x height, rows from the top) are the first level.
  MipLadder(std::vector<uint32_t> pixels, int width, int height);

  // The smallest level still at least width x height: the first when the
  // size is not below the picture's.
  PixelRectView Nearest(int width, int height) const;
  size_t LevelCount() const { return levels_.size(); }
  int64_t PixelCount() const { return pixels_; }

 private:
  struct Level {
    int width, height;
    std::vector<uint32_t> pixels;
  };
  std::vector<Level> levels_;
  int64_t pixels_ = 0;
};

// Ladders by texture id and version and rect, kept while drawn within a
// pixel budget.
class MipLadderCache {
 public:
  using Key = std::tuple<uint64_t, uint64_t, int, int, int, int>;
  // A ladder not used for this many frames is dropped.
  static constexpr int64_t kUnusedFrames = 135;

  explicit MipLadderCache(int64_t maxPixels) : maxPixels_(maxPixels) {}

  // The ladder of `key`, made from make() (a MipLadder) when it is not
  // kept; marked used in `frame`. Over budget, the ladders used longest ago
  // go one by one, never one used in this frame.
  template <class Make>
  const MipLadder& Get(const Key& key, int64_t frame, Make make) {
    if (auto it = ladders_.find(key); it != ladders_.end()) {
      it->second.lastFrame = frame;
      return it->second.ladder;
    }
    const MipLadder& made = ladders_.emplace(key, Entry{make(), frame}).first->second.ladder;
    pixels_ += made.PixelCount();
    KeepWithinBudget(frame);
    return made;
  }
  // Drops the ladders not used for kUnusedFrames before `frame`.
  void DropUnused(int64_t frame);
  size_t Count() const { return ladders_.size(); }
  int64_t PixelCount() const { return pixels_; }

 private:
  struct Entry {
    MipLadder ladder;
    int64_t lastFrame;
  };
  void KeepWithinBudget(int64_t frame);

  int64_t maxPixels_;
  int64_t pixels_ = 0;
  std::map<Key, Entry> ladders_;
};

}  // namespace engine
