/*
 * Holds a press scale on the object while it is pressed and raises onClick. Release and disabling
 * share one restore path, which acts once per press.
 */
#include "engine/ui/button.h"

#include "engine/game_object.h"

namespace engine {

void Button::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // A repeated press would save the already scaled size as the rest scale.
  if (pressScale == 1 || scaled_ || !IsInteractable()) return;
  scaled_ = true;
  restScale_ = gameObject()->localScale();
  gameObject()->SetLocalScale({restScale_.x * pressScale, restScale_.y * pressScale, restScale_.z});
}

void Button::OnPointerUp(PointerEventData& e) {
  Selectable::OnPointerUp(e);
  Unpress();
}

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnDisable() {
  Selectable::OnDisable();
  // Handler lookup skips disabled components, so a release may not arrive here.
  Unpress();
}

void Button::Unpress() {
  if (!scaled_) return;
  scaled_ = false;
  gameObject()->SetLocalScale(restScale_);
}

}  // namespace engine
