#pragma once

#include "engine/ui/graphic.h"

namespace engine {

class ParticleSystem;

// Draws the particle system on its object as part of an interface, in the
// interface's order and faded by canvas groups like any graphic; the world
// view then leaves that system alone. A system in Local space is in the
// object's own (rect) space, so its units are canvas units; one in World
// space is brought into that space through the transforms. Particles are
// not cut to the rect.
class UIParticles : public Graphic {
 public:
  // The particle system it draws; null when the object has none.
  ParticleSystem* particleSystem() const;
  void PopulateMesh(UiMesh& mesh) override;
};

}  // namespace engine
