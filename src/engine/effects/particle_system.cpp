/*
 * Simulates particles on the CPU and draws them as camera-facing squares. Update passes the frame
 * time to Simulate, which ages and moves the living, removes the expired and then lets Emit add
 * new ones. Emit walks the step along the cycle clock, EmitDue finds the bursts and rate particles
 * due in that stretch, and Spawn creates them already aged to the end of the step, so emission
 * does not clump at frame boundaries. DrawWorld sorts what is left by depth and sends it as one
 * triangle batch.
 */
#include "engine/effects/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/effects/ui_particles.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/world/camera.h"

namespace engine {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Where a particle starts and which way it flies, in the emitter's space.
void PickOnShape(const ParticleEffect& fx, Random& random, Vector3& position, Vector3& direction) {
  switch (fx.shape) {
    case ParticleEffect::Shape::Sphere: {
      float z = random.Range(-1.0f, 1.0f), turn = random.Range(0.0f, kTau);
      float ring = std::sqrt(std::max(0.0f, 1 - z * z));
      direction = {ring * std::cos(turn), ring * std::sin(turn), z};
      // The cube root spreads starts evenly through the volume: a random value of 0.125 gives half
      // the radius, and the inner half-radius ball holds an eighth of the volume.
      position = direction * (fx.radius * std::cbrt(random.Value()));
      return;
    }
    case ParticleEffect::Shape::Circle: {
      float turn = random.Range(0.0f, kTau);
      direction = {std::cos(turn), std::sin(turn), 0};
      // In a disc the square root does the same for area: 0.25 gives half the radius.
      position = direction * (fx.radius * std::sqrt(random.Value()));
      return;
    }
    case ParticleEffect::Shape::Cone: {
      float turn = random.Range(0.0f, kTau), spread = random.Range(0.0f, fx.angle) * kDeg2Rad;
      float base = fx.radius * std::sqrt(random.Value());
      position = {base * std::cos(turn), 0, base * std::sin(turn)};
      // The spread is measured from +y, so 0 flies straight up. The same turn is used for the
      // start point, so particles lean outwards from the axis.
      direction = {std::sin(spread) * std::cos(turn), std::cos(spread), std::sin(spread) * std::sin(turn)};
      return;
    }
  }
}

}  // namespace

// Acts on this system and then on those below the object's children; another system on this same
// object is not touched.
void ParticleSystem::ForEachSystem(bool withChildren, void (ParticleSystem::*act)()) {
  (this->*act)();
  if (!withChildren) return;
  for (int i = 0; i < gameObject()->ChildCount(); ++i)
    for (ParticleSystem* child : gameObject()->GetChild(i)->GetComponentsInChildren<ParticleSystem>())
      (child->*act)();
}

void ParticleSystem::Play(bool withChildren) { ForEachSystem(withChildren, &ParticleSystem::PlaySelf); }
void ParticleSystem::Stop(bool withChildren) { ForEachSystem(withChildren, &ParticleSystem::StopSelf); }
void ParticleSystem::Clear(bool withChildren) { ForEachSystem(withChildren, &ParticleSystem::ClearSelf); }

void ParticleSystem::PlaySelf() {
  // A system whose emission has ended still counts as playing while particles live, so a call in
  // that time does not restart it.
  if (playing_) return;
  // The clock is reset later, in Emit, because the start delay comes from the effect, which may
  // not be set yet.
  playing_ = emitting_ = restart_ = true;
}

void ParticleSystem::OnEnable() {
  WorldDrawable::OnEnable();
  if (playOnAwake) PlaySelf();
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void ParticleSystem::Simulate(float seconds) {
  if (!effect) return;
  const double step = double(seconds) * effect->simulationSpeed * playbackSpeed;
  // Zero, negative and NaN steps all stop here, so paused time freezes the particles as they are.
  if (!(step > 0)) return;
  // Old particles move before Emit runs, as Spawn already brings new ones to the end of the step;
  // the other order would move those twice.
  for (Particle& p : particles_) {
    p.age += float(step);
    Move(p, float(step), effect->gravity);
  }
  // Removal at the full lifetime keeps age / lifetime below 1 for the colour and size curves.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting_) Emit(step);
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Emit(double seconds) {
  const ParticleEffect& fx = *effect;
  if (restart_) {
    // A negative cycle time is the delay still to wait.
    cycle_ = -fx.startDelay;
    nextBurst_ = 0;
    emittedByRate_ = 0;
    restart_ = false;
  }
  double left = seconds;  // from the cycle point reached so far to the end of the step
  // A step may cross several cycles. With a looping duration of 1, cycle_ at 0.9 and 0.3 left, the
  // first pass emits up to 1.0 and the second from 0 to about 0.2.
  while (emitting_ && left > 0) {
    if (cycle_ < 0) {
      double wait = std::min(left, -cycle_);
      cycle_ += wait, left -= wait;
      continue;
    }
    const double end = std::min(cycle_ + left, double(fx.duration));
    // Without this exit the loop would never end, since neither cycle_ nor left would change.
    if (end <= cycle_) break;  // what is left is below the clock's precision
    EmitDue(end, left);
    left -= end - cycle_;
    cycle_ = end;
    if (cycle_ < fx.duration) continue;
    // A repeat starts at 0 and not at the negative delay, so the delay is waited only once per
    // play.
    if (fx.looping)
      cycle_ = 0, nextBurst_ = 0, emittedByRate_ = 0;
    else
      emitting_ = false;
  }
}

// Must run before Emit moves cycle_ to end, because ages are counted from the old value: with
// cycle_ 0.2 and left 0.1, a birth at 0.25 is 0.05 old.
void ParticleSystem::EmitDue(double end, double left) {
  const ParticleEffect& fx = *effect;
  // Born at cycle time t, a particle is left - (t - cycle_) old at the end of the step.
  auto ageOf = [&](double t) { return left - (t - cycle_); };
  for (; nextBurst_ < fx.bursts.size() && fx.bursts[nextBurst_].time <= end; ++nextBurst_)
    Spawn(fx.bursts[nextBurst_].count, ageOf(fx.bursts[nextBurst_].time));
  // The small margin keeps float frame times from losing the particle due
  // exactly at the end of a step.
  const int due = int(std::floor(fx.rateOverTime * end + 1e-6));
  // The count covers particles that were due, even those Spawn drops at the limit, so they are not
  // made up later. At rate 0 nothing is due and the division below is not reached.
  for (; emittedByRate_ < due; ++emittedByRate_)
    Spawn(1, ageOf((emittedByRate_ + 1) / double(fx.rateOverTime)));
}

void ParticleSystem::Spawn(int count, double age) {
  const ParticleEffect& fx = *effect;
  Random& random = Random::Get();
  const bool world = simulationSpace == SimulationSpace::World;
  // In world space the emitter's pose is applied once, at birth, so particles stay behind when it
  // moves. Otherwise they keep local coordinates and WorldPosition places them when drawn.
  const Quaternion turn = world ? gameObject()->rotation() : Quaternion{};
  const Vector3 origin = world ? gameObject()->position() : Vector3{};
  for (int i = 0; i < count && int(particles_.size()) < fx.maxParticles; ++i) {
    Vector3 offset, direction;
    PickOnShape(fx, random, offset, direction);
    Particle p;
    p.position = origin + turn.Rotate(offset);
    p.velocity = turn.Rotate(direction) * fx.startSpeed.Pick(random);
    p.lifetime = fx.startLifetime.Pick(random);
    p.startSize = fx.startSize.Pick(random);
    p.startColor = Lerp(fx.startColor, fx.startColorMax, random.Value());
    p.age = float(std::max(0.0, age));
    // In a long frame a particle may have lived and died within the step. Lifetimes are picked
    // singly, so the rest of the burst still gets its turn.
    if (p.age >= p.lifetime) continue;
    Move(p, p.age, fx.gravity);
    particles_.push_back(p);
  }
}

// Velocity changes before position: from rest, gravity 10 over 0.1 s gives a y velocity of -1 and
// a move of -0.1.
void ParticleSystem::Move(Particle& p, float seconds, float gravity) {
  p.velocity.y -= gravity * seconds;
  p.position = p.position + p.velocity * seconds;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  return Multiply(p.startColor, effect->ColorOverLifetime(p.age / p.lifetime));
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return p.startSize * effect->SizeOverLifetime(p.age / p.lifetime);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == SimulationSpace::World ? p.position : gameObject()->TransformPoint(p.position);
}

void ParticleSystem::DrawWorld(const Camera& camera, Renderer& renderer) {
  if (!effect || particles_.empty()) return;
  // An interface draws it instead.
  if (auto* ui = gameObject()->GetComponent<UIParticles>(); ui && ui->enabled()) return;
  order_.clear();
  for (size_t i = 0; i < particles_.size(); ++i)
    order_.emplace_back(camera.Depth(WorldPosition(particles_[i])), i);
  // The farthest come first so that nearer ones blend over them; equal depths keep their order in
  // particles_.
  std::stable_sort(order_.begin(), order_.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });

  // Renderer texture coordinates run from the top row down.
  const Rect uv = effect->TextureUv();
  // A uv rect with y 0.5 and height 0.25 gives vTop 0.25 and vBottom 0.5.
  const float u0 = uv.x, u1 = uv.xMax(), vTop = 1 - uv.yMax(), vBottom = 1 - uv.y;
  const float height = float(renderer.Height());
  vertices_.clear();
  indices_.clear();
  for (const auto& [depth, index] : order_) {
    const Particle& p = particles_[index];
    Vector2 screen = camera.WorldToScreenPoint(WorldPosition(p));
    // Screen points have y up while the vertices have y down, hence the flip. Half the size in
    // pixels reaches from the centre to an edge.
    const float x = screen.x, y = height - screen.y, half = SizeOf(p) * camera.PixelScale() / 2;
    const Color color = ColorOf(p);
    const int base = int(vertices_.size());
    vertices_.push_back({{x - half, y - half}, color, {u0, vTop}});
    vertices_.push_back({{x + half, y - half}, color, {u1, vTop}});
    vertices_.push_back({{x + half, y + half}, color, {u1, vBottom}});
    vertices_.push_back({{x - half, y + half}, color, {u0, vBottom}});
    // Two triangles share the corner pair base and base + 2, so four vertices make the square.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  renderer.DrawTriangles(effect->DrawTexture(), vertices_, indices_);
}

}  // namespace engine
