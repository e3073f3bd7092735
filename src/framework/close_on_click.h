#pragma once

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class GameObject;
}

// The close button of a panel that has no code of its own: a click on the
// button of this object destroys `target`.
class CloseOnClick : public engine::Component {
 public:
  engine::Weak<engine::GameObject> target;

  void OnClicked();
  void Start() override;
  void OnDestroy() override;
};
