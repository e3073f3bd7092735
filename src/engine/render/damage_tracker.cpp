/*
 * Finds which parts of the screen differ from the previous frame by keeping one hash for each
 * square tile. A frame runs from Begin, which resets the hashes, through one Add for each drawing
 * in drawing order, to Changed, which compares them with the last frame's and returns the rects to
 * redraw. KeepWhole refers to drawings already added, and Unsettle forces tiles to count as
 * changed. Changed also makes this frame the one to compare with, so it is called once for each
 * Begin.
 */
#include "engine/render/damage_tracker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/render/texture.h"

namespace engine {
namespace {

// The result depends on the order of the values mixed in, so the same pictures stacked differently
// on a tile give another hash.
uint64_t Mix(uint64_t h, uint64_t value) {
  h ^= value + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 29);
}

template <class T>
uint64_t MixBytes(uint64_t h, std::span<const T> items) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(items.data());
  const size_t size = items.size_bytes();
  size_t i = 0;
  // 20 bytes are taken as two words and four single bytes; memcpy allows any alignment. The items'
  // raw bytes are hashed, so equal items must be equal byte for byte.
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    h = Mix(h, word);
  }
  for (; i < size; ++i) h = Mix(h, bytes[i]);
  return Mix(h, size);
}

uint64_t HashOf(Color c) {
  uint64_t h = 0;
  for (float channel : {c.r, c.g, c.b, c.a}) {
    uint32_t bits;
    std::memcpy(&bits, &channel, 4);
    h = Mix(h, bits);
  }
  return h;
}

// The pixels the vertices may touch. The renderer rounds edges to whole
// pixels and may centre a picture a few pixels larger than asked on its
// place, so a margin is added.
PixelRect BoundsOf(std::span<const Vertex> vertices) {
  constexpr float kMargin = 4;
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const Vertex& v : vertices) {
    x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
  }
  // Also far off, or not a number: the whole screen is taken as touched.
  constexpr int kFar = 1 << 24;
  // A coordinate at or beyond 2^24 either way gives a rect that covers the whole screen once it is
  // cut to it.
  if (!(x0 > -kFar && y0 > -kFar && x1 < kFar && y1 < kFar))
    return PixelRect{-kFar, -kFar, 2 * kFar, 2 * kFar};
  // Vertices from x = 10.2 to 20.5 give left = 6 and a right edge of 25, so a width of 19.
  const int left = int(std::floor(x0 - kMargin)), top = int(std::floor(y0 - kMargin));
  return PixelRect{left, top, int(std::ceil(x1 + kMargin)) - left, int(std::ceil(y1 + kMargin)) - top};
}

}  // namespace

void DamageTracker::Begin(int width, int height, Color clear) {
  if (width != width_ || height != height_) {
    width_ = width, height_ = height;
    // Rounded up, so a remainder gets a tile of its own: with tiles of 64, a width of 130 would
    // give 3 columns, the last 2 pixels wide.
    columns_ = (width + kTile - 1) / kTile, rows_ = (height + kTile - 1) / kTile;
    // Hashes of another size cannot be compared, so the next Changed returns the whole screen.
    known_ = false;
    unsettled_.assign(static_cast<size_t>(columns_) * rows_, false);
    anyUnsettled_ = false;
  }
  // Starting from the clear colour makes a new colour change every tile, even those with nothing
  // drawn on them.
  now_.assign(unsettled_.size(), HashOf(clear));
  bounds_.clear();
  hashes_.clear();
  pieces_.clear();
}

void DamageTracker::Add(const Texture* texture, const std::optional<PixelRect>& clip,
                        std::span<const Vertex> vertices, std::span<const int> indices) {
  const PixelRect screen{0, 0, width_, height_};
  auto visible = [&](const PixelRect& r) {
    std::optional<PixelRect> b = Intersect(r, screen);
    return b && clip ? Intersect(*b, *clip) : b;
  };
  const std::optional<PixelRect> bounds = visible(BoundsOf(vertices));
  // Invisible drawings get an entry too, so that a position in bounds_ and hashes_ is the number
  // of the Add call, which KeepWhole relies on.
  bounds_.push_back(bounds);
  hashes_.push_back(0);
  if (!bounds) return;
  // The version is mixed in so that a texture whose version moves on counts as changed even where
  // the vertices stay the same.
  uint64_t header = Mix(texture ? texture->id() : 0, texture ? texture->version() : 0);
  if (clip) header = Mix(Mix(Mix(Mix(header, clip->x), clip->y), clip->width), clip->height);
  hashes_.back() = MixBytes(MixBytes(header, vertices), indices);
  // Each quad (six corners) on its own: a batch of many pictures changes
  // only the tiles of the pictures that changed.
  std::array<Vertex, 6> corners;
  for (size_t start = 0; start < indices.size(); start += corners.size()) {
    // The last piece may be short: 14 indices make pieces of 6, 6 and 2.
    const size_t count = std::min(corners.size(), indices.size() - start);
    for (size_t i = 0; i < count; ++i) corners[i] = vertices[static_cast<size_t>(indices[start + i])];
    const std::span<const Vertex> piece(corners.data(), count);
    const std::optional<PixelRect> b = visible(BoundsOf(piece));
    if (!b) continue;
    pieces_.push_back(*b);
    const uint64_t h = MixBytes(header, piece);
    // The last row is that of the last pixel inside, hence the - 1: a rect ending just at a tile's
    // edge does not touch the next tile.
    for (int row = b->y / kTile; row <= (b->y + b->height - 1) / kTile; ++row)
      for (int column = b->x / kTile; column <= (b->x + b->width - 1) / kTile; ++column) {
        uint64_t& tile = now_[static_cast<size_t>(row) * columns_ + column];
        tile = Mix(tile, h);
      }
  }
}

// Remembered by hash, not by number, so the mark holds in later frames as long as the drawing
// stays identical. One that moves has a new hash and must be marked again. The number must be of a
// drawing added since Begin.
void DamageTracker::KeepWhole(size_t drawing) { keptWhole_.insert(hashes_[drawing]); }

// The marks last until the next Changed, or until Begin meets a new size.
void DamageTracker::Unsettle(const PixelRect& rect) {
  const std::optional<PixelRect> r = Intersect(rect, {0, 0, width_, height_});
  if (!r) return;
  for (int row = r->y / kTile; row <= (r->y + r->height - 1) / kTile; ++row)
    for (int column = r->x / kTile; column <= (r->x + r->width - 1) / kTile; ++column)
      unsettled_[static_cast<size_t>(row) * columns_ + column] = true;
  anyUnsettled_ = true;
}

std::vector<PixelRect> DamageTracker::Changed() {
  const bool known = known_ && before_.size() == now_.size();
  std::vector<PixelRect> rects;
  if (known) {
    // Both steps read now_, before_ and unsettled_, so they must come before the swap and the
    // clearing below.
    rects = MergedRects();
    Enclose(rects);
  } else {
    rects = {{0, 0, width_, height_}};
  }
  // Drawings gone from the screen are forgotten.
  std::unordered_set<uint64_t> stillShown;
  for (size_t i = 0; i < hashes_.size(); ++i)
    if (bounds_[i] && keptWhole_.contains(hashes_[i])) stillShown.insert(hashes_[i]);
  keptWhole_ = std::move(stillShown);
  std::swap(before_, now_);
  std::fill(unsettled_.begin(), unsettled_.end(), false);
  anyUnsettled_ = false;
  known_ = true;
  int64_t area = 0;
  for (const PixelRect& r : rects) area += int64_t(r.width) * r.height;
  // Above this share of the screen, a single full redraw replaces the partial rects.
  if (area > kMostPartial * width_ * height_) return {{0, 0, width_, height_}};
  return rects;
}

bool DamageTracker::Changed(int column, int row) const {
  const size_t i = static_cast<size_t>(row) * columns_ + column;
  return now_[i] != before_[i] || unsettled_[i];
}

std::vector<PixelRect> DamageTracker::MergedRects() const {
  auto changed = [&](int column, int row) { return Changed(column, row); };
  // Runs of changed tiles in each row, each joined to the one just above
  // when it spans the same columns.
  std::vector<PixelRect> rects;
  // Positions rather than pointers, since rects may move its items as it grows.
  std::vector<size_t> open, stillOpen;  // rects ending at the row above
  for (int row = 0; row < rows_; ++row) {
    stillOpen.clear();
    for (int column = 0; column < columns_;) {
      if (!changed(column, row)) {
        ++column;
        continue;
      }
      const int start = column;
      while (column < columns_ && changed(column, row)) ++column;
      // If tiles 2 to 4 changed, start is 2 and column is now 5, so the run is three tiles wide.
      // At the right and lower edges it is cut to the screen.
      const int x = start * kTile, w = std::min(column * kTile, width_) - x;
      const int y = row * kTile, h = std::min(y + kTile, height_) - y;
      auto above = std::find_if(open.begin(), open.end(),
                                [&](size_t i) { return rects[i].x == x && rects[i].width == w; });
      if (above != open.end()) {
        rects[*above].height += h;
        stillOpen.push_back(*above);
      } else {
        stillOpen.push_back(rects.size());
        rects.push_back({x, y, w, h});
      }
    }
    std::swap(open, stillOpen);
  }
  // Too many rects are replaced by the one that surrounds them all.
  if (rects.size() <= kMostRects) return rects;
  int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
  for (const PixelRect& r : rects) {
    x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
    x1 = std::max(x1, r.x + r.width), y1 = std::max(y1, r.y + r.height);
  }
  return {{x0, y0, x1 - x0, y1 - y0}};
}

bool DamageTracker::AllChanged(const PixelRect& r) const {
  for (int row = r.y / kTile; row <= (r.y + r.height - 1) / kTile; ++row)
    for (int column = r.x / kTile; column <= (r.x + r.width - 1) / kTile; ++column)
      if (!Changed(column, row)) return false;
  return true;
}

// Grows the rects until none cuts through a piece whose tiles all changed or a drawing kept whole,
// and no two of them overlap.
void DamageTracker::Enclose(std::vector<PixelRect>& rects) const {
  auto meet = [](const PixelRect& a, const PixelRect& b) { return Intersect(a, b).has_value(); };
  auto contains = [](const PixelRect& outer, const PixelRect& r) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.width <= outer.x + outer.width &&
           r.y + r.height <= outer.y + outer.height;
  };
  // The rect around `r` and all it meets takes their place.
  auto join = [&](PixelRect r) {
    int x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    // Others are tested against r itself, not the growing rect. With r from 0 to 10 and others at
    // 8 to 20 and 18 to 30, the result is 0 to 20, and the last is left for the next pass.
    std::erase_if(rects, [&](const PixelRect& other) {
      if (!meet(other, r)) return false;
      x0 = std::min(x0, other.x), y0 = std::min(y0, other.y);
      x1 = std::max(x1, other.x + other.width), y1 = std::max(y1, other.y + other.height);
      return true;
    });
    rects.push_back({x0, y0, x1 - x0, y1 - y0});
  };
  std::vector<PixelRect> inChanged;
  // A piece that also covers unchanged tiles, such as a large background, may be cut; otherwise
  // each small change would spread over all of it.
  for (const PixelRect& piece : pieces_)
    if (AllChanged(piece)) inChanged.push_back(piece);
  for (size_t i = 0; i < bounds_.size(); ++i)
    if (bounds_[i] && keptWhole_.contains(hashes_[i])) inChanged.push_back(*bounds_[i]);
  // A join may create a new cut or overlap, so the search starts over. It ends because each join
  // either lowers the number of rects or enlarges one within the screen.
  for (bool joined = true; joined;) {
    joined = false;
    for (const PixelRect& b : inChanged) {
      const bool cut = std::any_of(rects.begin(), rects.end(),
                                   [&](const PixelRect& r) { return meet(r, b) && !contains(r, b); });
      if (!cut) continue;
      join(b);
      joined = true;
    }
    // The loops stop at the first join, which reorders rects and makes i and j meaningless.
    for (size_t i = 0; i < rects.size() && !joined; ++i)
      for (size_t j = i + 1; j < rects.size() && !joined; ++j)
        if (meet(rects[i], rects[j])) {
          const PixelRect r = rects[i];
          join(r);
          joined = true;
        }
  }
}

}  // namespace engine
