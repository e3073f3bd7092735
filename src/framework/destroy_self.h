#pragma once

#include "engine/component.h"

// Destroys its object liveTime seconds of game time after it starts.
class DestroySelf : public engine::Component {
 public:
  float liveTime = 3;

  void Start() override;
};
