/*
 * Puts the drawable on the world renderer's list while enabled; an override of OnEnable or
 * OnDisable must still call these.
 */
#include "engine/world/world_drawable.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/world/world_renderer.h"

namespace engine {

Vector3 WorldDrawable::SortPoint() const { return gameObject()->position(); }

void WorldDrawable::OnEnable() { Engine::Get().GetWorldRenderer().AddDrawable(this); }
void WorldDrawable::OnDisable() { Engine::Get().GetWorldRenderer().RemoveDrawable(this); }

}  // namespace engine
