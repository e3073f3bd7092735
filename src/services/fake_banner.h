#pragma once

#include "engine/component.h"

// Where a banner ad would be, drawn above its siblings; debug builds only.
class FakeBanner : public engine::Component {
 public:
  void Start() override;
  void Update() override;
};
