#pragma once

#include "engine/component.h"

// A billboard: its object faces the way the main camera faces.
class ChangeRotator : public engine::Component {
 public:
  void Update() override;
};
