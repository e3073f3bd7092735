#pragma once

#include "engine/component.h"

// Makes every active particle system on its object or below draw inside
// the interface, in its order, without catching touches.
class ChangeAllParticlesToUIParticle : public engine::Component {
 public:
  void Awake() override;
};
