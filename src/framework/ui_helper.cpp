/*
 * Switches a canvas group's opacity and input together, without changing whether its object is
 * active.
 */
#include "framework/ui_helper.h"

#include "engine/ui/canvas.h"

void UIHelper::SetCanvasGroupVisible(engine::CanvasGroup* canvasGroup, bool visible) {
  if (!canvasGroup) return;
  canvasGroup->blocksRaycasts = visible;
  canvasGroup->interactable = visible;
  canvasGroup->alpha = visible ? 1.0f : 0.0f;
}
