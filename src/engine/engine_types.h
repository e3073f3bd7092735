#pragma once

namespace engine {

// Registers the engine's components with their template fields (interface,
// world, animation, audio, effects) and its asset loaders (pictures,
// sounds, controllers, effects, skeletons). The engine calls it at start;
// safe to call again.
void RegisterEngineTypes();

}  // namespace engine
