#pragma once

namespace engine {

// Registers the engine's interface components and their template fields
// (Canvas, Image, Text, Button, ...). The engine calls it at start; safe to
// call again.
void RegisterEngineComponents();

}  // namespace engine
