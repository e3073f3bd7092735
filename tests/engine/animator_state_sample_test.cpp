#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animator_controller.h"

namespace {

using engine::AnimationPose;
using engine::AnimatorState;
using Key = std::pair<double, float>;

struct Curve {
  const char* name;
  float AnimationPose::*scalar;  // alpha, or null for a Vector3 part
  engine::Vector3 AnimationPose::*vector;
  float engine::Vector3::*axis;
  std::vector<Key> keys;
};

// The straight scan from the first key that every search once made.
float Scan(const std::vector<Key>& keys, double time) {
  auto after = keys.begin();
  while (after != keys.end() && !(time < after->first)) ++after;
  if (after == keys.begin()) return keys.front().second;
  if (after == keys.end()) return keys.back().second;
  const Key& a = *(after - 1);
  const Key& b = *after;
  return engine::Lerp(a.second, b.second, static_cast<float>((time - a.first) / (b.first - a.first)));
}

float Read(const AnimationPose& pose, const Curve& c) {
  return c.scalar ? pose.*(c.scalar) : (pose.*(c.vector)).*(c.axis);
}

std::string Json(const std::vector<Curve>& curves) {
  std::string out = R"({"states": [{"name": "s", "length": 2, "loop": true, "curves": {)";
  for (size_t i = 0; i < curves.size(); ++i) {
    out += (i ? ", \"" : "\"") + std::string(curves[i].name) + "\": [";
    for (size_t k = 0; k < curves[i].keys.size(); ++k) {
      const auto& [t, v] = curves[i].keys[k];
      out += (k ? ", [" : "[") + std::to_string(t) + ", " + std::to_string(v) + "]";
    }
    out += "]";
  }
  return out + "}}]}";
}

// Searches that start where the last one ended, for one animator or for
// several that share the state and its kept answers, give the scan's values
// to the bit: forward in frame steps, backwards, onto keys, onto keys of the
// same time, before the first key and after the last.
TEST(AnimatorStateSample, GivesTheFirstKeyScansValuesToTheBitWhereverTimeGoes) {
  using P = AnimationPose;
  using V = engine::Vector3;
  const std::vector<Curve> curves = {
      {"x", nullptr, &P::offset, &V::x, {{0.5, 0.25f}}},
      {"y", nullptr, &P::offset, &V::y, {{0, 0}, {0.2, 0.35f}, {0.2, 1.5f}, {0.4, 0}, {1.3, -0.7f}}},
      {"z", nullptr, &P::offset, &V::z, {{0.25, -0.4f}, {0.4, 1.3f}, {0.55, 1.1f}, {0.85, 0}, {2, 0}}},
      {"rotationY", nullptr, &P::rotation, &V::y, {{0, 0}, {0.85, 0}, {1.45, 360}, {1.6, 360}}},
      {"alpha", &P::alpha, nullptr, nullptr, {{0.1, 1}, {0.1, 0}, {0.1, 0.5f}, {1.9, 0.75f}}},
  };
  auto controller = engine::AnimatorController::Parse("Anim/Sampled", Json(curves));
  const AnimatorState& state = controller->state(0);
  std::vector<double> times;
  for (double t = 0; t <= 2.2; t += 1.0 / 45) times.push_back(t);
  for (const Curve& c : curves)
    for (const auto& [t, v] : c.keys) times.insert(times.end(), {t, t, std::nextafter(t, -1.0), t + 1e-9});
  times.insert(times.end(), {1.7, 0.3, 2, 0, -0.5, 3, 0.2, 0.19});

  AnimatorState::Cursors one{}, other{};
  for (size_t i = 0; i < times.size(); ++i) {
    const double t = times[i];
    SCOPED_TRACE(t);
    const AnimationPose& pose = state.Sample(t, ~0u, i % 3 ? one : other);
    for (const Curve& c : curves)
      EXPECT_EQ(std::bit_cast<uint32_t>(Read(pose, c)), std::bit_cast<uint32_t>(Scan(c.keys, t))) << c.name;
  }
}

// Kept answers are told apart by the parts asked for: a pose sampled for its
// position only leaves the scale and alpha at rest, and a later request for
// everything at the same time gets everything.
TEST(AnimatorStateSample, KeptAnswersAreForThePartsAskedFor) {
  auto controller =
      engine::AnimatorController::Parse("Anim/Parts", R"({"states": [{"name": "s", "length": 1, "curves": {
        "y": [[0, 0], [1, 1]], "scale": [[0, 1], [1, 3]], "alpha": [[0, 1], [1, 0]]}}]})");
  const AnimatorState& state = controller->state(0);
  const struct {
    unsigned parts;
    float y, scale, alpha;
  } cases[] = {
      {engine::kAnimatesPosition, 0.5f, 1, 1},
      {~0u, 0.5f, 2, 0.5f},
      {engine::kAnimatesScale | engine::kAnimatesAlpha, 0, 2, 0.5f},
      {engine::kAnimatesPosition, 0.5f, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parts);
    AnimatorState::Cursors cursors{};
    const AnimationPose pose = state.Sample(0.5, c.parts, cursors);
    EXPECT_EQ(pose.offset.y, c.y);
    EXPECT_EQ(pose.scale.x, c.scale);
    EXPECT_EQ(pose.alpha, c.alpha);
    EXPECT_EQ(state.Sample(0.5, c.parts).scale.y, c.scale);
  }
}

}  // namespace
