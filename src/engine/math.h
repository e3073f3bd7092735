#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float kDeg2Rad = 3.14159265358979323846f / 180.0f;
inline constexpr float kRad2Deg = 180.0f / 3.14159265358979323846f;

struct Vector2 {
  float x = 0, y = 0;
  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(Vector2, Vector2) = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  static constexpr Vector3 One() { return {1, 1, 1}; }
  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr bool operator==(Vector3, Vector3) = default;
  // Component-wise product, as scales combine.
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) {
    Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  }
};

// Linear RGBA in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend constexpr Color operator+(Color p, Color q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
  friend constexpr Color operator-(Color p, Color q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
  friend constexpr Color operator*(Color p, float s) { return {p.r * s, p.g * s, p.b * s, p.a * s}; }
  friend constexpr bool operator==(Color, Color) = default;
};

// Colour channels as bytes: from a Color clamped to 0..1, times 255,
// rounded with halves to even.
struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  static Color32 From(Color c);
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  friend constexpr bool operator==(Color32, Color32) = default;
};

struct Vector2Int {
  int32_t x = 0, y = 0;
  friend constexpr bool operator==(Vector2Int, Vector2Int) = default;
};

struct Vector3Int {
  int32_t x = 0, y = 0, z = 0;
  friend constexpr bool operator==(Vector3Int, Vector3Int) = default;
};

// Rotation as a unit quaternion. Euler angles are in degrees and apply
// about z, then x, then y, which keeps a yaw about the vertical axis
// independent of a tilt.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion Euler(Vector3 degrees);
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  Vector3 EulerAngles() const;
  Vector3 Rotate(Vector3 v) const;
  friend Quaternion operator*(Quaternion a, Quaternion b);
};

template <class T>
constexpr T Lerp(T a, T b, float t) {
  return a + (b - a) * t;
}

}  // namespace engine
