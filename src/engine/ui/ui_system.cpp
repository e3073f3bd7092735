/*
 * Draws, lists and hit tests canvas trees through one shared traversal. Traverse gives each root
 * canvas a starting placement, TraverseNode moves it to a node, and VisitPlaced applies groups and
 * masks, calls the visitor and goes on to the children. Parents come before children and lower
 * sorting orders before higher, so the visiting order is the drawing order and Raycast only has to
 * reverse it. Node state travels by value, so a change made for one branch never reaches its
 * siblings.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mesh_effect.h"
#include "engine/world.h"

namespace engine {
namespace {

// No clip yet means the new rect alone counts. Rects that do not meet give a size of zero, not a
// negative one: spans 0 to 10 and 20 to 30 give x0 = 20, x1 = 10 and width 0, which DrawGraphic
// skips.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
  return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Whether triangles with these corners can touch a pixel of the rect. A
// pixel's margin either way keeps the test on the safe side of rounding.
bool Overlaps(std::span<const Vertex> vertices, const PixelRect& r) {
  float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
  for (const Vertex& v : vertices) {
    x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
  }
  return x1 > float(r.x - 1) && x0 < float(r.x + r.width + 1) && y1 > float(r.y - 1) &&
         y0 < float(r.y + r.height + 1);
}

}  // namespace

Rect UiSystem::ScreenRectOf(const GameObject* object) {
  const RectTransform* rt = object->rectTransform();
  if (!rt) return {};
  Vector3 c[4];
  rt->GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector3& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void UiSystem::AddCanvas(Canvas* canvas) { canvases_.push_back(canvas); }

void UiSystem::RemoveCanvas(Canvas* canvas) { std::erase(canvases_, canvas); }

std::vector<Canvas*> UiSystem::RootCanvases() const {
  std::vector<Canvas*> roots;
  for (Canvas* c : canvases_)
    if (c->IsRootCanvas() && c->renderMode == Canvas::RenderMode::ScreenSpaceOverlay) roots.push_back(c);
  // Same sorting order: scene order, which is the order a walk of the
  // roots meets them.
  auto scenePath = [](const GameObject* o) {
    std::vector<int> path;
    // Indices go in at the front, so the path reads from the root down and compares like a walk:
    // {2} comes before its child {2, 0}, and that before {2, 1}.
    for (; o; o = o->parent()) path.insert(path.begin(), o->GetSiblingIndex());
    return path;
  };
  std::stable_sort(roots.begin(), roots.end(), [&](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return scenePath(a->gameObject()) < scenePath(b->gameObject());
  });
  return roots;
}

void UiSystem::Layout(int screenWidth, int screenHeight) {
  screenHeight_ = screenHeight;
  for (Canvas* c : RootCanvases()) {
    c->FitToScreen(screenWidth, screenHeight);
    LayoutRebuilder::ForceRebuildLayoutImmediate(c->gameObject()->rectTransform());
  }
  for (Canvas* c : WorldCanvases())
    if (RectTransform* rt = c->gameObject()->rectTransform())
      LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

// Solves origin + ex * x + ey * y = screen by Cramer's rule. With origin (10, 10), ex (2, 0) and
// ey (0, 2), screen point (14, 16) gives d = (4, 6), a determinant of 4 and the result (2, 3).
Vector2 UiSystem::Placement::Inverse(Vector2 screen) const {
  Vector2 d = screen - origin;
  float det = Determinant();
  return {(d.x * ey.y - d.y * ey.x) / det, (d.y * ex.x - d.x * ex.y) / det};
}

Rect UiSystem::Placement::Bounds(const Rect& r) const {
  Vector2 c[4] = {Apply({r.x, r.y}), Apply({r.x, r.yMax()}), Apply({r.xMax(), r.yMax()}),
                  Apply({r.xMax(), r.y})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector2& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void UiSystem::Traverse(const Visit& visit) {
  for (Canvas* c : RootCanvases()) {
    GameObject* o = c->gameObject();
    NodeState state;
    if (GameObject* parent = o->parent()) {
      // A root canvas may hang below ordinary objects. Mapping the origin and both unit points
      // through the parent, then subtracting the origin, yields the parent's axes with rotation
      // and scale included.
      Vector3 origin = parent->TransformPoint({0, 0, 0});
      Vector3 ex = parent->TransformPoint({1, 0, 0}) - origin,
              ey = parent->TransformPoint({0, 1, 0}) - origin;
      state.placement = {{origin.x, origin.y}, {ex.x, ex.y}, {ey.x, ey.y}};
      GroupState groups = GroupStateOf(parent);
      state.alpha = groups.alpha;
      state.blocksRaycasts = groups.blocksRaycasts;
    }
    TraverseNode(o, state, visit);
  }
}

void UiSystem::TraverseNode(GameObject* node, NodeState state, const Visit& visit) {
  if (!node->activeInHierarchy()) return;

  // The node's own place, from its parent's.
  Vector2 local;
  if (RectTransform* rt = node->rectTransform()) {
    // The position needs the parent's size and pivot, still held in state here, so it is worked
    // out before the node's own overwrite them.
    local = rt->LocalPositionIn(state.size, state.pivot);
    state.size = rt->SizeIn(state.size);
    state.pivot = rt->pivot();
  } else {
    Vector3 p = node->localPosition();
    local = {p.x, p.y};
    state.size = {};
  }
  Vector3 scale = node->localScale();
  Vector2 ax{scale.x, 0}, ay{0, scale.y};
  if (Vector3 e = node->localEulerAngles(); e.x != 0 || e.y != 0 || e.z != 0) {
    Quaternion q = Quaternion::Euler(e);
    // Dropping z projects the turned axes onto the screen plane: at scale 1, a turn of 60 degrees
    // about y leaves an x axis of length 0.5.
    Vector3 rx = q.Rotate({scale.x, 0, 0}), ry = q.Rotate({0, scale.y, 0});
    ax = {rx.x, rx.y}, ay = {ry.x, ry.y};
  }
  const Placement& parent = state.placement;
  // parent refers to the field being assigned, but the new value is complete before it is stored,
  // so every term reads the old placement.
  state.placement = {parent.Apply(local), parent.ex * ax.x + parent.ey * ax.y,
                     parent.ex * ay.x + parent.ey * ay.y};
  VisitPlaced(node, state, visit);
}

void UiSystem::VisitPlaced(GameObject* node, NodeState state, const Visit& visit) {
  // One pass over the components for the three kinds that matter here.
  Graphic* graphic = nullptr;
  CanvasGroup* group = nullptr;
  Mask* mask = nullptr;
  for (const auto& c : node->Components()) {
    // A disabled component counts as absent, and the first enabled one of each kind wins.
    if (!c->enabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get()))
      graphic = graphic ? graphic : g;
    else if (auto* cg = dynamic_cast<CanvasGroup*>(c.get()))
      group = group ? group : cg;
    else if (auto* m = dynamic_cast<Mask*>(c.get()))
      mask = mask ? mask : m;
  }
  if (group) {
    // Alphas multiply down the tree, 0.5 inside 0.5 giving 0.25, while ignoreParentGroups starts
    // again from the group's own values. Otherwise a parent that does not block raycasts overrules
    // a child that does.
    state.alpha = group->ignoreParentGroups ? group->alpha : state.alpha * group->alpha;
    state.blocksRaycasts = (group->ignoreParentGroups || state.blocksRaycasts) && group->blocksRaycasts;
  }
  bool masking = mask && node->rectTransform();
  // The mask's own graphic is visited before the clip narrows, so only outer masks cut it. The
  // clip is the bounding box of the mask's rect, so a rotated mask cuts to that box.
  if (graphic && (!masking || mask->showMaskGraphic)) visit(graphic, state);
  if (masking) state.clip = Intersect(state.clip, state.ScreenRect());
  for (int i = 0; i < node->ChildCount(); ++i) TraverseNode(node->GetChild(i), state, visit);
}

std::vector<Canvas*> UiSystem::WorldCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_)
    if (c->IsRootCanvas() && c->renderMode == Canvas::RenderMode::WorldSpace) out.push_back(c);
  return out;
}

void UiSystem::RenderWorldCanvas(Canvas* canvas, Vector2 origin, Vector2 ex, Vector2 ey, Renderer& renderer) {
  GameObject* o = canvas->gameObject();
  screenHeight_ = renderer.Height();
  NodeState state;
  state.placement = {origin, ex, ey};
  if (const RectTransform* rt = o->rectTransform()) state.size = rt->SizeIn({}), state.pivot = rt->pivot();
  if (const GameObject* parent = o->parent()) state.alpha = GroupStateOf(parent).alpha;
  // VisitPlaced rather than TraverseNode: the caller's axes already include the canvas's own
  // transform, which must not be applied twice.
  VisitPlaced(o, state, [&](Graphic* g, const NodeState& s) { DrawGraphic(g, s, renderer); });
  renderer.SetClip(std::nullopt);
}

void UiSystem::Render(Renderer& renderer) {
  screenHeight_ = renderer.Height();
  Traverse([&](Graphic* g, const NodeState& state) { DrawGraphic(g, state, renderer); });
  // The last clip set would otherwise still cut whatever is drawn next.
  renderer.SetClip(std::nullopt);
}

void UiSystem::DrawGraphic(Graphic* graphic, const NodeState& state, Renderer& renderer) {
  const float alpha = state.alpha;
  const std::optional<Rect>& clip = state.clip;
  if (alpha <= 0 || state.placement.Determinant() == 0) return;
  if (clip && (clip->width <= 0 || clip->height <= 0)) return;
  mesh_.Clear();
  graphic->PopulateMesh(mesh_);
  for (const auto& component : graphic->gameObject()->Components()) {
    auto* effect = dynamic_cast<BaseMeshEffect*>(component.get());
    if (effect && effect->IsActiveAndEnabled()) effect->ModifyMesh(mesh_);
  }
  if (mesh_.Empty()) return;

  // Whole pixels, from the top left.
  std::optional<PixelRect> pixelClip;
  if (clip) {
    // Rounding outward keeps partly covered pixels, and y is flipped. On a screen 100 high, a clip
    // from y = 10.5 to 30 becomes rows 70 to 90.
    int x0 = static_cast<int>(std::floor(clip->x)), x1 = static_cast<int>(std::ceil(clip->xMax()));
    int y0 = static_cast<int>(std::floor(screenHeight_ - clip->yMax()));
    int y1 = static_cast<int>(std::ceil(screenHeight_ - clip->y));
    pixelClip = PixelRect{x0, y0, x1 - x0, y1 - y0};
  }
  const PixelRect shown = pixelClip ? *pixelClip : PixelRect{0, 0, renderer.Width(), screenHeight_};

  const Placement& place = state.placement;
  const Color tint = graphic->tint();
  bool clipSet = false;
  for (const UiMesh::Batch& batch : mesh_.Batches()) {
    if (batch.indices.empty()) continue;
    vertices_.clear();
    bool seen = false;
    for (const UiMesh::Corner& c : batch.corners) {
      Vector2 p = place.Apply(c.position);
      Color col{c.color.r * tint.r, c.color.g * tint.g, c.color.b * tint.b, c.color.a * tint.a * alpha};
      seen = seen || col.a > 0;
      vertices_.push_back({{p.x, screenHeight_ - p.y}, col, c.uv});
    }
    // What is wholly transparent, what a mask hides or what lies off the
    // screen is not drawn at all: the renderer would still blend it or
    // prepare it before cutting it away.
    if (!seen || !Overlaps(vertices_, shown)) continue;
    // Set once per graphic and only when something is drawn. An empty pixelClip is passed on too,
    // which takes away the clip of the graphic before.
    if (!clipSet) renderer.SetClip(pixelClip), clipSet = true;
    renderer.DrawTriangles(batch.texture, vertices_, batch.indices);
  }
}

std::vector<UiSystem::Drawn> UiSystem::VisibleGraphics() {
  std::vector<Drawn> out;
  Traverse([&](Graphic* g, const NodeState& state) {
    if (state.alpha <= 0 || state.placement.Determinant() == 0) return;
    out.push_back({g, state.ScreenRect(), state.clip});
  });
  return out;
}

std::vector<UiSystem::Hit> UiSystem::Raycast(Vector2 point) {
  std::vector<Hit> hits;
  Traverse([&](Graphic* g, const NodeState& state) {
    // The determinant is tested here because Inverse divides by it.
    if (!g->raycastTarget() || !state.blocksRaycasts || state.placement.Determinant() == 0) return;
    if (state.clip && !state.clip->Contains(point)) return;
    if (g->HitTest(state.placement.Inverse(point))) hits.push_back({g, g->gameObject()});
  });
  std::reverse(hits.begin(), hits.end());
  return hits;
}

}  // namespace engine
