#pragma once

#include "engine/component.h"

// Spins its object about its own z axis; any x or y turn is replaced.
class RotateSelf : public engine::Component {
 public:
  float speed = 45;  // degrees per second
  float angle = 0;   // never wrapped, so it tells how far it has turned

  void Update() override;
};
