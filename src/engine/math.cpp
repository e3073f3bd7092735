/*
 * Converts colours to bytes and builds, combines, applies and decomposes rotations. Euler composes
 * three AngleAxis turns through the quaternion product, and EulerAngles undoes that exact order,
 * so the two must change together.
 */
#include "engine/math.h"

#include <algorithm>

namespace engine {

namespace {

// Clamping comes first because casting an out-of-range float to a byte is undefined. For example,
// 0.5 gives 127.5, which rounds to 128.
uint8_t ToByte(float channel) {
  return static_cast<uint8_t>(std::nearbyint(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Color32 Color32::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  float len = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  // An axis without direction yields the identity; dividing by its length below also lets callers
  // pass axes that are not unit length.
  if (len == 0) return {};
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half) / len;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

// The order matters: a * b turns by b first, then by a.
Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quaternion Quaternion::Euler(Vector3 d) {
  // z first, then x, then y: q = qy * qx * qz.
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

// Needs a unit quaternion. A 90 degree turn about y takes {0, 0, 1} to {1, 0, 0}: t * w supplies
// the x and cross(u, t) cancels the z.
Vector3 Quaternion::Rotate(Vector3 v) const {
  // v' = q v q*, expanded.
  Vector3 u{x, y, z};
  auto cross = [](Vector3 a, Vector3 b) {
    return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  Vector3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler() above; angles folded into [0, 360).
  float sinX = 2.0f * (w * x - y * z);
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex = std::asin(sinX);
  float ey, ez;
  if (std::abs(sinX) < 0.9999f) {
    ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
  } else {
    // Gimbal lock: put the whole turn on y.
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    // Near x = ±90 degrees, y and z turn about the same line, so only their combination is
    // recoverable: Euler({90, 30, 10}) reads back as about {90, 20, 0}.
    ez = 0;
  }
  auto wrap = [](float rad) {
    float deg = std::fmod(rad * kRad2Deg, 360.0f);
    // fmod keeps the sign, so -90 becomes 270.
    if (deg < 0) deg += 360.0f;
    return deg;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace engine
