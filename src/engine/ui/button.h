#pragma once

#include "engine/math.h"
#include "engine/ui/selectable.h"

namespace engine {

// A pressable widget. It clicks when the pointer is released over it after
// a press on it, without a drag in between, if it takes input at that
// moment (see Selectable::IsInteractable). Presses reach it through a
// raycast target graphic on its object or on one of its children.
class Button : public Selectable, public IPointerClickHandler {
 public:
  WidgetEvent<> onClick;

  // The object's scale is multiplied by this while held and put back on
  // release. 1 (off) by default: the game's pages run their own press
  // effects, which would otherwise be doubled.
  float pressScale = 1;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnDisable() override;

 private:
  void Unpress();

  bool scaled_ = false;
  Vector3 restScale_{};
};

}  // namespace engine
