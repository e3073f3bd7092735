/*
 * Accumulates an angle from frame time and writes it as the whole local rotation.
 */
#include "framework/rotate_self.h"

#include "engine/game_object.h"
#include "engine/time.h"

void RotateSelf::Update() {
  angle += speed * engine::Time::DeltaTime();
  gameObject()->SetLocalEulerAngles({0, 0, angle});
}
