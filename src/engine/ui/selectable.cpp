/*
 * Keeps a widget's pressed and hovered flags from pointer events and turns them into a tint on its
 * target graphic. The handlers just store flags; Update then asks RefreshTint for the current
 * state's tint, which restarts the fade when that tint differs from fadeTo_, and moves the fade
 * on. Enabling skips the fade, and disabling clears the flags.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable_ && GroupStateOf(gameObject()).interactable; }

Graphic* Selectable::targetGraphic() const {
  // Once a target was set, even to null, the graphic on this object is no longer the fallback.
  return targetSet_ ? target_.Get() : gameObject()->GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  // Nothing updates the old graphic after the switch, so it would keep its last tint.
  if (Graphic* old = targetGraphic(); old && old != graphic) old->SetTint({1, 1, 1, 1});
  targetSet_ = true;
  target_ = graphic;
  if (IsActiveAndEnabled()) RefreshTint(true);
}

void Selectable::OnPointerDown(PointerEventData&) { pressed_ = true; }
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { hovered_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { hovered_ = false; }

void Selectable::OnEnable() { RefreshTint(true); }

void Selectable::OnDisable() {
  // The pointer's up and exit no longer reach a disabled widget.
  pressed_ = hovered_ = false;
  if (Graphic* g = targetGraphic(); g && transition == Transition::ColorTint) g->SetTint({1, 1, 1, 1});
}

void Selectable::Update() {
  // Polled, so that a canvas group above changing is seen too.
  RefreshTint(false);
  Graphic* g = targetGraphic();
  if (!g || transition != Transition::ColorTint || fadeElapsed_ >= fadeDuration) return;
  fadeElapsed_ += Time::UnscaledDeltaTime();
  g->SetTint(Lerp(fadeFrom_, fadeTo_, std::min(1.0f, fadeElapsed_ / fadeDuration)));
}

Selectable::State Selectable::CurrentState() const {
  // The order is the priority: a widget both pressed and hovered shows Pressed.
  if (!IsInteractable()) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

Color Selectable::TintFor(State state) const {
  switch (state) {
    case State::Highlighted:
      return highlightedColor * colorMultiplier;
    case State::Pressed:
      return pressedColor * colorMultiplier;
    case State::Disabled:
      return disabledColor * colorMultiplier;
    case State::Normal:
      break;
  }
  return normalColor * colorMultiplier;
}

void Selectable::RefreshTint(bool instant) {
  Graphic* g = targetGraphic();
  if (!g || transition != Transition::ColorTint) return;
  Color to = TintFor(CurrentState());
  if (instant || fadeDuration <= 0) {
    fadeTo_ = to;
    // Marks the fade as finished, so Update does not resume an older one.
    fadeElapsed_ = fadeDuration;
    g->SetTint(to);
  } else if (to != fadeTo_) {
    // Starts from the tint on show, so a change in mid-fade does not jump.
    fadeFrom_ = g->tint();
    fadeTo_ = to;
    fadeElapsed_ = 0;
  }
}

}  // namespace engine
