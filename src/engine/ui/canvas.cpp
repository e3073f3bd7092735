/*
 * Sizes root canvases to the screen, registers canvases with the UI system while enabled, and
 * combines the canvas groups above an object. FitToScreen takes its factor from a CanvasScaler on
 * the same object, or 1 without an enabled one.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/ui_system.h"

namespace engine {

Canvas* Canvas::ParentCanvas() const {
  for (GameObject* o = gameObject()->parent(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

void Canvas::FitToScreen(int screenWidth, int screenHeight) {
  GameObject* o = gameObject();
  auto* scaler = o->GetComponent<CanvasScaler>();
  scaleFactor_ = scaler && scaler->enabled() ? scaler->ScaleFor(screenWidth, screenHeight) : 1.0f;
  RectTransform* rt = o->AddRectTransform();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetAnchoredPosition({0, 0});
  // Size times scale gives the screen again: at 1080x1920 and factor 1.5 the rect is 720x1280.
  rt->SetSizeDelta({screenWidth / scaleFactor_, screenHeight / scaleFactor_});
  o->SetLocalEulerAngles({});
  o->SetLocalScale({scaleFactor_, scaleFactor_, 1});
}

void Canvas::OnEnable() { Engine::Get().Ui().AddCanvas(this); }
void Canvas::OnDisable() { Engine::Get().Ui().RemoveCanvas(this); }

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
  // The logarithms and divisions below need positive sizes.
  if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // Blend in log space, so that a screen twice as wide and half as high
  // comes out at scale 1 when matching halfway.
  float logWidth = std::log2(screenWidth / referenceResolution.x);
  float logHeight = std::log2(screenHeight / referenceResolution.y);
  // With reference 720x1280, a 1440x1280 screen gives logs 1 and 0; matching 0.5 yields 2^0.5,
  // about 1.41.
  return std::exp2(Lerp(logWidth, logHeight, matchWidthOrHeight));
}

GroupState GroupStateOf(const GameObject* object) {
  GroupState s;
  for (const GameObject* o = object; o; o = o->parent()) {
    auto* g = o->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    s.alpha *= g->alpha;
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    // Stops after this group's own values are applied: alpha 0.5 under a 0.4 parent stays 0.5
    // instead of 0.2. A disabled group was skipped above, so its flag does not stop the walk.
    if (g->ignoreParentGroups) break;
  }
  return s;
}

}  // namespace engine
