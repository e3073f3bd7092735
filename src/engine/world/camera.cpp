/*
 * Maps between world space and screen pixels through a parallel projection. CurrentView rebuilds
 * the axes, scale and screen centre from the object's transform and the engine's screen size on
 * each call, so nothing is cached and nothing can go stale. WorldToScreenPoint and
 * ScreenPointToRay both start from that view, which keeps them inverse to each other. Enabling and
 * disabling only adds the camera to the world renderer's list or takes it out.
 */
#include "engine/world/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/world/world_renderer.h"

namespace engine {
namespace {

float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

Camera* Camera::main() { return Engine::Get().GetWorldRenderer().MainCamera(); }

void Camera::OnEnable() { Engine::Get().GetWorldRenderer().AddCamera(this); }
void Camera::OnDisable() { Engine::Get().GetWorldRenderer().RemoveCamera(this); }

float Camera::ScreenFit() const {
  const Engine& engine = Engine::Get();
  const float byHeight = referenceScreenHeight > 0 ? engine.ScreenHeight() / referenceScreenHeight : 0;
  const float byWidth = referenceScreenWidth > 0 ? engine.ScreenWidth() / referenceScreenWidth : 0;
  if (byHeight > 0 && byWidth > 0) return std::min(byHeight, byWidth);
  // With one reference set the other ratio is 0, so the larger is the one that counts.
  if (byHeight > 0 || byWidth > 0) return std::max(byHeight, byWidth);
  return 1;
}

float Camera::PixelScale() const {
  // The absolute value keeps a mirrored camera object from flipping the picture.
  float zoom = std::abs(gameObject()->lossyScale().x);
  return pixelsPerUnit * ScreenFit() * (zoom > 0 ? zoom : 1.0f);
}

Camera::View Camera::CurrentView() const {
  const GameObject* o = gameObject();
  Quaternion q = o->rotation();
  const Engine& engine = Engine::Get();
  return {o->position(),       q.Rotate({1, 0, 0}),
          q.Rotate({0, 1, 0}), q.Rotate({0, 0, 1}),
          PixelScale(),        {engine.ScreenWidth() * 0.5f, engine.ScreenHeight() * 0.5f}};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
  View v = CurrentView();
  Vector3 d = world - v.focus;
  return {v.center.x + v.scale * Dot(d, v.right), v.center.y + v.scale * Dot(d, v.up)};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  View v = CurrentView();
  float across = (screen.x - v.center.x) / v.scale, up = (screen.y - v.center.y) / v.scale;
  // Hit distances count from this pulled-back origin: a hit on the plane through the focus reports
  // 1000, not 0.
  return {v.focus + v.right * across + v.up * up - v.forward * kRayBackoff, v.forward};
}

float Camera::Depth(Vector3 world) const {
  const GameObject* o = gameObject();
  return Dot(world - o->position(), o->rotation().Rotate({0, 0, 1}));
}

}  // namespace engine
