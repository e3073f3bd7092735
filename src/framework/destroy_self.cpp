/*
 * Start schedules the object's removal through the engine, with liveTime as the delay.
 */
#include "framework/destroy_self.h"

#include "engine/effects/destroy_after.h"

void DestroySelf::Start() { engine::DestroyAfter(gameObject(), liveTime); }
