/*
 * Draws the world in painter's order, later items covering earlier ones. Render gathers drawables
 * and world canvases into one list, sorts it and draws each through the main camera. The lists
 * hold plain pointers, so components must remove themselves before they die.
 */
#include "engine/world/world_renderer.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "engine/world/camera.h"
#include "engine/world/world_drawable.h"

namespace engine {

void WorldRenderer::AddCamera(Camera* camera) { cameras_.push_back(camera); }
void WorldRenderer::RemoveCamera(Camera* camera) { std::erase(cameras_, camera); }
void WorldRenderer::AddDrawable(WorldDrawable* drawable) { drawables_.push_back(drawable); }
void WorldRenderer::RemoveDrawable(WorldDrawable* drawable) { std::erase(drawables_, drawable); }

void WorldRenderer::Render(Renderer& renderer) {
  const Camera* camera = MainCamera();
  if (!camera) return;
  items_.clear();
  for (WorldDrawable* d : drawables_)
    items_.push_back({d->sortingLayer, camera->Depth(d->SortPoint()), d->sortingOrder, d, nullptr});
  // Canvases sort as layer 0, so a drawable in layer 1 covers them even from farther away.
  for (Canvas* c : Engine::Get().Ui().WorldCanvases())
    items_.push_back({0, camera->Depth(c->gameObject()->position()), c->sortingOrder, nullptr, c});
  // Stability settles full ties by insertion order, which is why drawables are pushed before
  // canvases. In one layer, depth 12 draws before depth 5.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
  });
  for (const Item& item : items_) {
    if (item.drawable)
      item.drawable->DrawWorld(*camera, renderer);
    else
      DrawCanvas(*camera, item.canvas, renderer);
  }
}

// A billboard: the canvas's rect faces the screen at its object's place,
// one canvas unit being the object's world scale in world units.
void WorldRenderer::DrawCanvas(const Camera& camera, Canvas* canvas, Renderer& renderer) {
  const GameObject* o = canvas->gameObject();
  const float s = camera.PixelScale();
  const Vector3 scale = o->lossyScale();
  // The two vectors are one canvas unit along screen x and y: world scale 0.01 at 40 pixels per
  // unit gives 0.4 pixels.
  Engine::Get().Ui().RenderWorldCanvas(canvas, camera.WorldToScreenPoint(o->position()), {scale.x * s, 0},
                                       {0, scale.y * s}, renderer);
}

}  // namespace engine
