#pragma once

#include "engine/component.h"
#include "engine/math.h"

// Keeps its object's shape while the parent's clip squashes and stretches
// the parent: a hero's canvas (its life bar and money popups) neither
// breathes with the hero nor falls flat with it. The parent's own scale,
// such as a hero popping onto the board, still carries over, and a scale
// other code gives the object becomes the one kept.
class SteadyScale : public engine::Component {
 public:
  void LateUpdate() override;

 private:
  engine::Vector3 own_{}, written_{};
  bool known_ = false;
};
