#pragma once

#include "engine/component_registry.h"
#include "engine/ui/mesh_effect.h"

namespace engine {

// Registers the engine's components with their template fields (interface,
// world, animation, audio, effects) and its asset loaders (pictures,
// sounds, controllers, effects, skeletons). The engine calls it at start;
// safe to call again.
void RegisterEngineTypes();

// The template fields of a shadow effect, for it and the effects built on it.
template <class S>
void ShadowFields(ComponentTypeBuilder<S>& b) {
  b.Field("effectColor", &Shadow::effectColor)
      .Field("effectDistance", &Shadow::effectDistance)
      .Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
}

}  // namespace engine
