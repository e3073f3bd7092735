#pragma once

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Image;
}

// A radial countdown of 20 s on the image of its object's first child; at
// zero it hides its object. Shown again, it starts from full.
class CircleWork : public engine::Component {
 public:
  static constexpr float kDuration = 20;

  engine::Weak<engine::Image> fillImage;
  float duration = kDuration;
  float remaining = kDuration;

  void Start() override;
  void OnEnable() override;
  void Update() override;
};
