#pragma once

namespace engine {
class CanvasGroup;
}

// Small interface helpers shared by the panel layer and the merge panels.
class UIHelper {
 public:
  // Shown: opaque and taking input. Hidden: transparent and letting input
  // through to what lies below. A null group is left alone.
  static void SetCanvasGroupVisible(engine::CanvasGroup* canvasGroup, bool visible);
};
