#pragma once

#include <memory>
#include <vector>

#include "engine/effects/particle_effect.h"
#include "engine/math.h"
#include "engine/render/renderer.h"
#include "engine/world/world_drawable.h"

namespace engine {

// Emits and moves the particles of an effect, and draws them in the world
// view as camera-facing squares, farthest first.
//
// In World space (the default) particles are born at the object's world
// position and then move on their own: moving the object later does not
// drag them along, so a trail stays behind. In Local space they live in the
// object's own space and move with it; interface effects use that, so
// their units are canvas units (see UIParticles). The object's rotation
// turns the emitter's shape; its scale does not size it.
//
// It steps in Update by the frame's delta (unscaled with useUnscaledTime),
// times the effect's simulation speed and playbackSpeed. Random picks come
// from the engine's seeded generator, so a seed replays an effect exactly.
class ParticleSystem : public WorldDrawable {
 public:
  enum class SimulationSpace { World, Local };

  struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0, lifetime = 1;
    float startSize = 1;
    Color startColor;
  };

  std::shared_ptr<ParticleEffect> effect;
  // Plays from the start each time the component is enabled.
  bool playOnAwake = true;
  bool useUnscaledTime = false;
  float playbackSpeed = 1;
  SimulationSpace simulationSpace = SimulationSpace::World;

  // Starts from the beginning of the effect, unless already playing.
  // With `withChildren`, every active particle system below does the same.
  void Play(bool withChildren = true);
  // Emits no more; live particles finish their lives.
  void Stop(bool withChildren = true);
  // Removes the live particles; emission goes on if playing.
  void Clear(bool withChildren = true);
  // From Play until Stop, or until a non-looping effect has emitted all and
  // its last particle is gone.
  bool isPlaying() const { return playing_; }
  // Still emitting, or particles alive.
  bool isAlive() const { return emitting_ || !particles_.empty(); }

  // Advances by `seconds` of frame time, as Update does.
  void Simulate(float seconds);

  // Oldest first.
  const std::vector<Particle>& particles() const { return particles_; }
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  Vector3 WorldPosition(const Particle& p) const;

  void OnEnable() override;
  void Update() override;
  void DrawWorld(const Camera& camera, Renderer& renderer) override;

 private:
  void ForEachSystem(bool withChildren, void (ParticleSystem::*act)());
  void PlaySelf();
  void StopSelf() { emitting_ = playing_ = false; }
  void ClearSelf() { particles_.clear(); }
  void Emit(double seconds);
  // Emits the bursts and the rate's share due in the cycle up to `end`;
  // `left` is the step's time from the cycle point reached so far.
  void EmitDue(double end, double left);
  // Adds particles born `age` seconds before the end of the step.
  void Spawn(int count, double age);
  static void Move(Particle& p, float seconds, float gravity);

  std::vector<Particle> particles_;
  bool playing_ = false, emitting_ = false;
  bool restart_ = false;  // the next step begins the effect from its start
  double cycle_ = 0;      // time within the emission cycle; negative in the start delay
  size_t nextBurst_ = 0;
  int emittedByRate_ = 0;  // in this cycle
  // Reused by each draw to avoid allocations.
  std::vector<std::pair<float, size_t>> order_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
