#pragma once

#include "engine/component.h"

namespace engine {
class GameObject;
}  // namespace engine

// The pointing hands of the first stages' guide, on the main page's info
// panel. The panel's animator states call these from their clip events, so
// a guide trigger shows its hand; hiding the panel (a fight) puts them away.
class GuideHint : public engine::Component {
 public:
  engine::GameObject* clickLongHand = nullptr;
  engine::GameObject* clickStartHand = nullptr;

  void ShowClickLong() { ShowOnly(clickLongHand); }
  void ShowClickStart() { ShowOnly(clickStartHand); }
  void HideHands() { ShowOnly(nullptr); }

  void OnDisable() override { HideHands(); }

 private:
  void ShowOnly(engine::GameObject* hand);
};
