#include "framework/steady_scale.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/game_object.h"

namespace {

// A parent squashed to (nearly) nothing is left alone rather than undone
// by a huge scale.
constexpr float kFlattest = 1e-3f;

}  // namespace

// Runs after the animators' step, so it undoes the pose the frame shows.
void SteadyScale::LateUpdate() {
  engine::GameObject* parent = gameObject()->parent();
  if (!parent) return;
  const auto* animator = parent->GetComponent<engine::Animator>();
  const engine::Vector3 pose = animator ? animator->CurrentScale() : engine::Vector3::One();
  if (std::abs(pose.x) < kFlattest || std::abs(pose.y) < kFlattest || std::abs(pose.z) < kFlattest) return;
  const engine::Vector3 now = gameObject()->localScale();
  if (!known_ || now != written_) own_ = now;
  known_ = true;
  written_ = {own_.x / pose.x, own_.y / pose.y, own_.z / pose.z};
  gameObject()->SetLocalScale(written_);
}
