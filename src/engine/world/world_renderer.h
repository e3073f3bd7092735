#pragma once

#include <vector>

namespace engine {

class Camera;
class Canvas;
class Renderer;
class WorldDrawable;

// The world pass, owned by the engine: it keeps the enabled cameras and
// world drawables, and each rendered frame draws the drawables and the
// world-space canvases through the main camera, farthest first, before the
// interface. Ties in depth go by sortingOrder (the canvas's for a canvas),
// then drawables before canvases, each in the order they were enabled.
class WorldRenderer {
 public:
  void AddCamera(Camera* camera);
  void RemoveCamera(Camera* camera);
  // The first camera enabled that still is.
  Camera* MainCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }

  void AddDrawable(WorldDrawable* drawable);
  void RemoveDrawable(WorldDrawable* drawable);

  // Draws nothing without a camera.
  void Render(Renderer& renderer);

 private:
  struct Item {
    int layer;
    float depth;
    int order;
    WorldDrawable* drawable;  // null for a canvas
    Canvas* canvas;
  };
  void DrawCanvas(const Camera& camera, Canvas* canvas, Renderer& renderer);

  std::vector<Camera*> cameras_;
  std::vector<WorldDrawable*> drawables_;
  std::vector<Item> items_;  // reused each frame
};

}  // namespace engine
