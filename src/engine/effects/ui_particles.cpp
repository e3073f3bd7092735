/*
 * Turns the live particles of the system on the same object into one textured square each, tinted
 * by the graphic's colour. It only reads the particles; ParticleSystem moves them.
 */
#include "engine/effects/ui_particles.h"

#include "engine/effects/particle_system.h"
#include "engine/game_object.h"

namespace engine {

ParticleSystem* UIParticles::particleSystem() const { return gameObject()->GetComponent<ParticleSystem>(); }

void UIParticles::PopulateMesh(UiMesh& mesh) {
  ParticleSystem* system = particleSystem();
  if (!system || !system->effect) return;
  const bool local = system->simulationSpace == ParticleSystem::SimulationSpace::Local;
  const Rect uv = system->effect->TextureUv();
  const Color tint = color();
  mesh.UseTexture(system->effect->DrawTexture());
  for (const ParticleSystem::Particle& p : system->particles()) {
    // World-space positions are brought into the object's space, but the size is used as it is.
    Vector3 at = local ? p.position : gameObject()->InverseTransformPoint(p.position);
    float size = system->SizeOf(p);
    Color c = system->ColorOf(p);
    // The position is the square's centre, so half the size is taken off to reach its corner.
    mesh.AddRect({at.x - size / 2, at.y - size / 2, size, size},
                 {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}, uv);
  }
}

}  // namespace engine
