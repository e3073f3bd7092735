#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"

namespace engine {

class Canvas;
class GameObject;

// Draws the screen-space interfaces and finds what lies under a screen
// point. Screen points are in pixels with the origin at the lower left;
// renderers take pixels from the top left.
class UiSystem {
 public:
  struct Hit {
    Graphic* graphic;
    GameObject* object;
  };

  // Enabled canvases on active objects, kept by the canvases themselves.
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);

  // Fits the root canvases to the screen, then lays out what is under them
  // (LayoutRebuilder::ForceRebuildLayoutImmediate).
  void Layout(int screenWidth, int screenHeight);
  void Render(Renderer& renderer);
  // Raycast targets under the point, topmost first. Inactive objects,
  // graphics outside their masks, objects of zero size or scale, and those
  // below a canvas group that does not block raycasts are skipped.
  std::vector<Hit> Raycast(Vector2 screenPoint);

  // Every visible graphic in drawing order, with what it looks like on
  // screen; for tests and the interface dump.
  struct Drawn {
    Graphic* graphic;
    Rect screenRect;  // bounding box, lower-left origin
    std::optional<Rect> clip;
  };
  std::vector<Drawn> VisibleGraphics();

  // The screen bounding box of an interface object's rect.
  static Rect ScreenRectOf(const GameObject* object);

 private:
  using Visit = std::function<void(Graphic*, float alpha, const std::optional<Rect>& clip)>;
  void Traverse(const Visit& visit);
  std::vector<Canvas*> RootCanvases() const;
  void TraverseNode(GameObject* node, float alpha, std::optional<Rect> clip, const Visit& visit);
  void DrawGraphic(Graphic* graphic, float alpha, const std::optional<Rect>& clip, Renderer& renderer);

  std::vector<Canvas*> canvases_;
  int screenHeight_ = 0;
  UiMesh mesh_;  // reused to avoid allocations each frame
  std::vector<Vertex> vertices_;
};

}  // namespace engine
