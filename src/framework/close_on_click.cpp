/*
 * Destroys a target panel when the button on the same object is clicked. Start subscribes to the
 * button and OnDestroy removes an equal delegate; without a button, an error is logged and the
 * component stays idle.
 */
#include "framework/close_on_click.h"

#include "engine/delegate.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"

void CloseOnClick::OnClicked() {
  // The reference is weak, so a click after the panel is gone finds null and does nothing.
  if (engine::GameObject* panel = target.Get()) engine::GameObject::Destroy(panel);
}

void CloseOnClick::Start() {
  auto* button = gameObject()->GetComponent<engine::Button>();
  if (!button) {
    engine::Log::Error("CloseOnClick: '" + gameObject()->name() + "' has no button");
    return;
  }
  button->onClick.AddListener(engine::Delegate<>(this, &CloseOnClick::OnClicked));
}

void CloseOnClick::OnDestroy() {
  if (auto* button = gameObject()->GetComponent<engine::Button>())
    button->onClick.RemoveListener(engine::Delegate<>(this, &CloseOnClick::OnClicked));
}
