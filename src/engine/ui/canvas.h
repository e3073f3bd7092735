#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

// The root of an interface drawn over the screen. Its rect is kept to the
// screen's size divided by the scale factor (see CanvasScaler), with the
// lower-left corner at the screen's lower left; canvases are drawn by
// ascending sortingOrder, then in scene order. A canvas below another one
// draws as part of it, in hierarchy order.
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;

  float scaleFactor() const { return scaleFactor_; }
  // The nearest canvas above this one, or null for a root canvas.
  Canvas* ParentCanvas() const;
  bool IsRootCanvas() const { return ParentCanvas() == nullptr; }

  // Fits a root screen canvas's rect to the screen; run before layout.
  void FitToScreen(int screenWidth, int screenHeight);

  void OnEnable() override;
  void OnDisable() override;

 private:
  float scaleFactor_ = 1;
};

// Scales a root canvas so that a layout made for the reference resolution
// fits the screen: matching the width (0), the height (1) or between.
class CanvasScaler : public Component {
 public:
  Vector2 referenceResolution{720, 1280};
  float matchWidthOrHeight = 0;

  float ScaleFor(int screenWidth, int screenHeight) const;
};

// Fades and switches off pointer input for a subtree. Alpha multiplies down
// the tree; a group that does not block raycasts lets the pointer through
// everything below it; a non-interactable group makes the widgets below it
// ignore presses.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// Cuts what its children draw to its own rect (as seen on screen). With
// showMaskGraphic off, the mask's own graphic is not drawn.
class Mask : public Component {
 public:
  bool showMaskGraphic = true;
};

// The state that canvas groups give an object: their alpha product and
// whether input may reach and act on it.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject* object);

}  // namespace engine
