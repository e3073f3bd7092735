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

  // Root world-space canvases. The world pass draws them, sorted with the
  // world's drawables; they take no pointer rays.
  std::vector<Canvas*> WorldCanvases() const;
  // Draws a world-space canvas whose own space (its pivot at 0) lies on
  // screen at origin + ex * x + ey * y, in pixels from the lower left.
  void RenderWorldCanvas(Canvas* canvas, Vector2 origin, Vector2 ex, Vector2 ey, Renderer& renderer);

 private:
  // Where a node lies on screen: screen = origin + ex * x + ey * y for a
  // point (x, y) of its own space. The chain of transforms is affine, so
  // this is exact for what is drawn in the screen plane.
  struct Placement {
    Vector2 origin{}, ex{1, 0}, ey{0, 1};
    Vector2 Apply(Vector2 p) const { return origin + ex * p.x + ey * p.y; }
    float Determinant() const { return ex.x * ey.y - ey.x * ex.y; }
    // The point of own space under a screen point; the determinant is not 0.
    Vector2 Inverse(Vector2 screen) const;
    Rect Bounds(const Rect& local) const;
  };
  // What the walk carries down to each node.
  struct NodeState {
    Placement placement;
    Vector2 size{}, pivot{0.5f, 0.5f};  // the node's rect, or zero
    float alpha = 1;
    bool blocksRaycasts = true;
    std::optional<Rect> clip;  // screen rect the node is cut to
    Rect ScreenRect() const {
      return placement.Bounds({-pivot.x * size.x, -pivot.y * size.y, size.x, size.y});
    }
  };
  using Visit = std::function<void(Graphic*, const NodeState&)>;
  void Traverse(const Visit& visit);
  std::vector<Canvas*> RootCanvases() const;
  void TraverseNode(GameObject* node, NodeState state, const Visit& visit);
  // The node's graphic and children, the node being placed already.
  void VisitPlaced(GameObject* node, NodeState state, const Visit& visit);
  void DrawGraphic(Graphic* graphic, const NodeState& state, Renderer& renderer);

  std::vector<Canvas*> canvases_;
  int screenHeight_ = 0;
  UiMesh mesh_;  // reused to avoid allocations each frame
  std::vector<Vertex> vertices_;
};

}  // namespace engine
