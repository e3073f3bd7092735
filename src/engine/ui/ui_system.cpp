#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/world.h"

namespace engine {
namespace {

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
  return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool HasZeroScale(const GameObject* o) {
  Vector3 s = o->lossyScale();
  return s.x == 0 || s.y == 0;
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
}

void UiSystem::Traverse(const Visit& visit) {
  for (Canvas* c : RootCanvases()) {
    GameObject* o = c->gameObject();
    float alpha = 1;
    if (o->parent()) alpha = GroupStateOf(o->parent()).alpha;
    TraverseNode(o, alpha, std::nullopt, visit);
  }
}

void UiSystem::TraverseNode(GameObject* node, float alpha, std::optional<Rect> clip, const Visit& visit) {
  if (!node->activeInHierarchy()) return;
  if (auto* g = node->GetComponent<CanvasGroup>(); g && g->enabled())
    alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
  auto* mask = node->GetComponent<Mask>();
  bool masking = mask && mask->enabled() && node->rectTransform();
  if (auto* graphic = node->GetComponent<Graphic>(); graphic && graphic->enabled())
    if (!masking || mask->showMaskGraphic) visit(graphic, alpha, clip);
  if (masking) clip = Intersect(clip, ScreenRectOf(node));
  for (int i = 0; i < node->ChildCount(); ++i) TraverseNode(node->GetChild(i), alpha, clip, visit);
}

void UiSystem::Render(Renderer& renderer) {
  screenHeight_ = renderer.Height();
  Traverse([&](Graphic* g, float alpha, const std::optional<Rect>& clip) {
    DrawGraphic(g, alpha, clip, renderer);
  });
  renderer.SetClip(std::nullopt);
}

void UiSystem::DrawGraphic(Graphic* graphic, float alpha, const std::optional<Rect>& clip, Renderer& renderer) {
  if (alpha <= 0 || HasZeroScale(graphic->gameObject())) return;
  if (clip && (clip->width <= 0 || clip->height <= 0)) return;
  mesh_.Clear();
  graphic->PopulateMesh(mesh_);
  if (mesh_.Empty()) return;

  if (clip) {
    // Whole pixels, from the top left.
    int x0 = static_cast<int>(std::floor(clip->x)), x1 = static_cast<int>(std::ceil(clip->xMax()));
    int y0 = static_cast<int>(std::floor(screenHeight_ - clip->yMax()));
    int y1 = static_cast<int>(std::ceil(screenHeight_ - clip->y));
    renderer.SetClip(PixelRect{x0, y0, x1 - x0, y1 - y0});
  } else {
    renderer.SetClip(std::nullopt);
  }

  // The chain of transforms is affine, so three points give it whole: an
  // origin and the images of the two axes.
  const GameObject* o = graphic->gameObject();
  const Vector3 origin = o->TransformPoint({0, 0, 0});
  const Vector3 ex = o->TransformPoint({1, 0, 0}) - origin;
  const Vector3 ey = o->TransformPoint({0, 1, 0}) - origin;
  const Color tint = graphic->tint();
  for (const UiMesh::Batch& batch : mesh_.Batches()) {
    if (batch.indices.empty()) continue;
    vertices_.clear();
    for (const UiMesh::Corner& c : batch.corners) {
      Vector3 p = origin + ex * c.position.x + ey * c.position.y;
      Color col{c.color.r * tint.r, c.color.g * tint.g, c.color.b * tint.b, c.color.a * tint.a * alpha};
      vertices_.push_back({{p.x, screenHeight_ - p.y}, col, c.uv});
    }
    renderer.DrawTriangles(batch.texture, vertices_, batch.indices);
  }
}

std::vector<UiSystem::Drawn> UiSystem::VisibleGraphics() {
  std::vector<Drawn> out;
  Traverse([&](Graphic* g, float alpha, const std::optional<Rect>& clip) {
    if (alpha <= 0 || HasZeroScale(g->gameObject())) return;
    out.push_back({g, ScreenRectOf(g->gameObject()), clip});
  });
  return out;
}

std::vector<UiSystem::Hit> UiSystem::Raycast(Vector2 point) {
  std::vector<Hit> hits;
  Traverse([&](Graphic* g, float, const std::optional<Rect>& clip) {
    GameObject* o = g->gameObject();
    if (!g->raycastTarget() || HasZeroScale(o)) return;
    if (clip && !clip->Contains(point)) return;
    // The group walk costs more than the hit test, so it waits for a hit.
    Vector3 local = o->InverseTransformPoint({point.x, point.y, 0});
    if (g->HitTest({local.x, local.y}) && GroupStateOf(o).blocksRaycasts) hits.push_back({g, o});
  });
  std::reverse(hits.begin(), hits.end());
  return hits;
}

}  // namespace engine
