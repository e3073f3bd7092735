/*
 * Chains the main camera's ray into a default-mask physics cast; no camera or no hit gives an
 * empty result.
 */
#include "engine/world/world_pointer.h"

#include "engine/world/camera.h"
#include "engine/world/physics.h"

namespace engine {

EventSystem::RaycastHit RaycastWorldPointer(Vector2 screenPoint) {
  const Camera* camera = Camera::main();
  if (!camera) return {};
  std::optional<RaycastHit> hit = Physics::Raycast(camera->ScreenPointToRay(screenPoint));
  if (!hit) return {};
  return {hit->object, hit->point};
}

}  // namespace engine
