#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "engine/math.h"

namespace engine {

class Texture;

// A corner of a triangle, in output pixels from the top left.
struct Vertex {
  Vector2 position;
  Color color;
  Vector2 uv;  // 0..1 across the texture
};

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The pixels two rects share; none when they share none.
inline std::optional<PixelRect> Intersect(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

// Where frames are drawn: a window, an off-screen surface or nowhere. All
// drawing is textured triangles with vertex colours, multiplied, with alpha
// blending; a null texture draws plain colour.
class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void BeginFrame(Color clear) = 0;
  // Later drawing is cut to this rectangle; nothing clears it.
  virtual void SetClip(const std::optional<PixelRect>& clip) = 0;
  virtual void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                             std::span<const int> indices) = 0;
  virtual void EndFrame() = 0;
  // Writes the last finished frame as a PNG; false (with an error logged) on failure.
  virtual bool SaveSnapshot(const std::string& path) = 0;
  // How many textures were created or re-uploaded since the renderer began;
  // for tests and benchmarks that check caching.
  virtual int UploadCount() const = 0;
};

}  // namespace engine
