/*
 * Adds the interface drawing component once, in Awake, so particle systems created below the
 * object later are not converted.
 */
#include "framework/change_all_particles_to_ui_particle.h"

#include "engine/effects/particle_system.h"
#include "engine/effects/ui_particles.h"
#include "engine/game_object.h"

void ChangeAllParticlesToUIParticle::Awake() {
  for (engine::ParticleSystem* system : gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) {
    engine::GameObject* object = system->gameObject();
    // An object that already has the component keeps its own raycast setting.
    if (object->GetComponent<engine::UIParticles>()) continue;
    object->AddComponent<engine::UIParticles>()->SetRaycastTarget(false);
  }
}
