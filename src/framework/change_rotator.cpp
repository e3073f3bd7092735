/*
 * Copies the main camera's rotation onto its object each frame; without a main camera the object
 * keeps its last rotation.
 */
#include "framework/change_rotator.h"

#include "engine/game_object.h"
#include "engine/world/camera.h"

void ChangeRotator::Update() {
  if (const engine::Camera* camera = engine::Camera::main())
    gameObject()->SetRotation(camera->gameObject()->rotation());
}
