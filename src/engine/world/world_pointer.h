#pragma once

#include "engine/math.h"
#include "engine/ui/event_system.h"

namespace engine {

// The event system's raycaster for the world: the nearest collider under
// the screen point through the main camera, on any layer but "Ignore
// Raycast", with where the ray met it. A collider without pointer handlers
// still stops the ray, as a wall would. The engine adds it after the
// interface's, so an interface element over a collider takes the pointer.
EventSystem::RaycastHit RaycastWorldPointer(Vector2 screenPoint);

}  // namespace engine
