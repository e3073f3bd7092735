#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/effects/keyframes.h"
#include "engine/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Random;
class Sprite;
class Texture;

// A number picked between two bounds; a single JSON number fixes both.
struct ValueRange {
  float min = 0, max = 0;
  float Pick(Random& random) const;
};

// What a particle system emits, as data. Built-in resources load it from a
// ".particles" file, which holds one JSON object (all keys optional):
//
//   {"duration": 2,                  seconds of one emission cycle, > 0
//    "looping": false,               cycles again after the duration
//    "startDelay": 0,                seconds before the first cycle
//    "rateOverTime": 0,              particles per second
//    "bursts": [{"time": 0, "count": 30}],   time within the cycle
//    "maxParticles": 100,            alive at once; more are not emitted
//    "startLifetime": 1,             seconds; a number or [min, max]
//    "startSpeed": 1,                units per second; a number or [min, max]
//    "startSize": 1,                 units; a number or [min, max]
//    "startColor": "#ffffffff",      a colour, or [colour, colour] for a
//                                    random mix between the two
//    "gravity": 0,                   units per second squared, towards -y
//    "shape": {"type": "sphere", "radius": 0},   or "circle" (the x-y
//             plane) with a radius, or "cone" (along +y) with a base
//             "radius" and a half "angle" in degrees
//    "simulationSpeed": 1,
//    "colorOverLifetime": [[0, "#ffffffff"], [1, "#ffffff00"]],
//    "sizeOverLifetime": [[0, 1], [1, 0]],   times are fractions of a
//                                    particle's life; both multiply the start
//    "texture": "Effect/spark"}      a sprite; a soft round dot without one
//
// Units are those of the simulation space: world units in the world,
// canvas units inside an interface.
class ParticleEffect : public Asset {
 public:
  enum class Shape { Sphere, Circle, Cone };
  struct Burst {
    float time = 0;
    int count = 0;
  };

  float duration = 1;
  bool looping = false;
  float startDelay = 0;
  float rateOverTime = 0;
  std::vector<Burst> bursts;  // by time
  int maxParticles = 100;
  ValueRange startLifetime{1, 1};
  ValueRange startSpeed{1, 1};
  ValueRange startSize{1, 1};
  Color startColor, startColorMax;  // equal unless random between two
  float gravity = 0;
  Shape shape = Shape::Sphere;
  float radius = 0;
  float angle = 25;
  float simulationSpeed = 1;
  Keyframes<Color> colorOverLifetime;
  Keyframes<float> sizeOverLifetime;
  std::shared_ptr<Sprite> texture;

  // Throw AssetError naming the asset and the key at fault; unknown keys
  // are errors too.
  static std::shared_ptr<ParticleEffect> Parse(const std::string& path, std::string_view text);
  static std::shared_ptr<ParticleEffect> FromJson(const std::string& path, const nlohmann::json& data);

  // Over a particle's life, t from 0 (born) to 1 (gone).
  Color ColorOverLifetime(float t) const { return colorOverLifetime.Evaluate(t, Color{}); }
  float SizeOverLifetime(float t) const { return sizeOverLifetime.Evaluate(t, 1.0f); }

  // What particles are drawn with, and the part of it, as fractions of the
  // texture with y up (like Sprite::uvRect).
  const Texture* DrawTexture() const;
  Rect TextureUv() const;
};

}  // namespace engine
