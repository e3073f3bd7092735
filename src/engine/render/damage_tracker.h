#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class Texture;

// Which parts of the screen a frame changes against the last one drawn. A
// frame's pixels in a tile depend only on the clear colour and the ordered
// quads and triangles that touch the tile, so each tile keeps a hash of
// those; a tile
// whose hash differs from the last frame's must be drawn again, the others
// keep their pixels.
//
// SDL stretches a picture cut by a clip from a rounded part of it, which
// gives other pixels than the whole picture gives there (also two triangles
// it takes for a rect); so a drawing that changed, was drawn at a passing
// size or was drawn that way is never cut by the rects to draw again: each
// lies whole within one.
class DamageTracker {
 public:
  static constexpr int kTile = 32;
  // More than this share of the screen changed: drawing it whole is cheaper
  // than drawing each piece apart.
  static constexpr double kMostPartial = 0.7;
  // More pieces than this are drawn as the one rect around them.
  static constexpr size_t kMostRects = 24;

  // Starts measuring a frame of this size and clear colour.
  void Begin(int width, int height, Color clear);
  // Adds the next drawing in order and keeps the pixels it may touch (cut
  // to its clip and the screen), nothing when it touches none.
  void Add(const Texture* texture, const std::optional<PixelRect>& clip, std::span<const Vertex> vertices,
           std::span<const int> indices);
  // Pixels that must be drawn again next frame whatever it asks for.
  void Unsettle(const PixelRect& rect);
  bool AnyUnsettled() const { return anyUnsettled_; }
  // The drawing, as long as it stays the same, is never cut.
  void KeepWhole(size_t drawing);
  // The rects to draw again, against the frame measured before; empty when
  // nothing changed, the whole screen when everything must be drawn. The
  // measured frame becomes the one the next is compared with.
  std::vector<PixelRect> Changed();
  // The next frame is drawn whole (what the screen shows is not known).
  void Forget() { known_ = false; }
  // Per drawing of the frame measured last, the pixels it may touch.
  const std::vector<std::optional<PixelRect>>& Bounds() const { return bounds_; }

 private:
  bool Changed(int column, int row) const;
  std::vector<PixelRect> MergedRects() const;
  // Whether every tile the rect touches changed.
  bool AllChanged(const PixelRect& rect) const;
  // Grows and joins the rects until none cuts a drawing lying in changed
  // tiles, and none overlaps another.
  void Enclose(std::vector<PixelRect>& rects) const;
  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  bool known_ = false, anyUnsettled_ = false;
  std::vector<uint64_t> now_, before_;
  std::vector<bool> unsettled_;
  std::vector<std::optional<PixelRect>> bounds_;
  std::vector<uint64_t> hashes_;   // per drawing
  std::vector<PixelRect> pieces_;  // the quads of all drawings, where they touch the screen
  std::unordered_set<uint64_t> keptWhole_;
};

}  // namespace engine
