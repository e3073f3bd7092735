/*
 * Turns linear progress into eased progress with one closed formula a curve. Out curves are their
 * In curve turned round, 1 - in(1 - t), and InOut curves mirror their first half the same way
 * after the middle.
 */
#include "engine/ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;             // about 10% overshoot
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot on each half
constexpr float kElasticPeriod = 2 * kPi / 3;
constexpr float kElasticInOutPeriod = 2 * kPi / 4.5f;

float Cube(float x) { return x * x * x; }

}  // namespace

float EaseValue(Ease ease, float t) {
  // The elastic formulas miss the ends slightly: InElastic would give about -0.0005 at t = 0, so
  // both ends are returned outright.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float u = 1 - t;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - u * u;
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
    case Ease::InCubic:
      return Cube(t);
    case Ease::OutCubic:
      return 1 - Cube(u);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * Cube(t) : 1 - 4 * Cube(u);
    case Ease::InBack:
      return Cube(t) * (kBack + 1) - t * t * kBack;
    case Ease::OutBack:
      return 1 - Cube(u) * (kBack + 1) + u * u * kBack;
    case Ease::InOutBack: {
      const float s = t < 0.5f ? 2 * t : 2 * u;  // progress of the nearer half
      // At t = 0.25, s is 0.5 and half is about -0.1; at t = 0.75 the result is the mirror, about
      // 1.1.
      const float half = s * s * ((kBackInOut + 1) * s - kBackInOut) / 2;
      return t < 0.5f ? half : 1 - half;
    }
    case Ease::InElastic:
      return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElasticPeriod);
    case Ease::OutElastic:
      return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElasticPeriod) + 1;
    case Ease::InOutElastic: {
      const float wave = std::sin((20 * t - 11.125f) * kElasticInOutPeriod);
      return t < 0.5f ? -std::exp2(20 * t - 10) * wave / 2 : std::exp2(-20 * t + 10) * wave / 2 + 1;
    }
  }
  // Reached only by a value that is none of the enumerators, which then runs linearly.
  return t;
}

}  // namespace engine
