#pragma once

namespace engine {

// Registers the engine's interface components with their template fields
// (Canvas, Image, Text, Button, ...) and its asset loaders (pictures as
// textures and sprites). The engine calls it at start; safe to call again.
void RegisterEngineTypes();

}  // namespace engine
