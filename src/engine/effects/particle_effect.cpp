/*
 * Builds a particle effect from JSON through a table that maps a key to the function that reads it
 * into the effect. Parse turns text into JSON and hands it to FromJson, which starts from the
 * default values and overwrites those whose keys are present. The readers throw FieldError without
 * knowing where they are, and FromJson adds the asset path and key. Checks that span two keys wait
 * until the whole object is read. The drawing half supplies a texture and its used part, with a
 * generated dot when the effect names no sprite.
 */
#include "engine/effects/particle_effect.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/component_registry.h"
#include "engine/json_reader.h"
#include "engine/random.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

using nlohmann::json;

float ReadFloat(const json& j) {
  float v = 0;
  ReadJson(j, v);
  return v;
}

enum class Bound { NonNegative, Positive };

float ReadBounded(const json& j, Bound bound) {
  float v = ReadFloat(j);
  if (bound == Bound::NonNegative && v < 0) throw FieldError("must not be negative");
  // Written as a negated comparison so that NaN is refused as well as zero and negatives.
  if (bound == Bound::Positive && !(v > 0)) throw FieldError("must be positive");
  return v;
}

// A lone number gives equal bounds, so 2 becomes {2, 2}, while [1, 3] becomes {1, 3}. Both bounds
// must pass the check on their own, and [3, 1] is refused rather than swapped.
ValueRange ReadRange(const json& j, Bound bound) {
  if (!j.is_array()) {
    float v = ReadBounded(j, bound);
    return {v, v};
  }
  if (j.size() != 2) throw FieldError("expected a number or [min, max]");
  ValueRange r{ReadBounded(j[0], bound), ReadBounded(j[1], bound)};
  if (r.max < r.min) throw FieldError("min is greater than max");
  return r;
}

// One colour as ReadJson takes it, or two of them.
void ReadStartColor(const json& j, ParticleEffect& fx) {
  // An array of two whose first element is not a number is a pair of colours; an array that starts
  // with a number is left whole for ReadJson to take as one colour.
  bool pair = j.is_array() && j.size() == 2 && !j[0].is_number();
  ReadJson(pair ? j[0] : j, fx.startColor);
  // With a single colour both ends are equal, so the mix made at spawn has no visible effect.
  fx.startColorMax = fx.startColor;
  if (pair) ReadJson(j[1], fx.startColorMax);
}

std::vector<ParticleEffect::Burst> ReadBursts(const json& j) {
  if (!j.is_array()) throw FieldError("expected [{\"time\": t, \"count\": n}, ...]");
  std::vector<ParticleEffect::Burst> out;
  for (const json& b : j) {
    // Exactly two members with both names present leaves no room for a misspelt or extra key.
    if (!b.is_object() || b.size() != 2 || !b.contains("time") || !b.contains("count"))
      throw FieldError("expected a burst {\"time\": t, \"count\": n}");
    ParticleEffect::Burst burst{ReadBounded(b["time"], Bound::NonNegative), 0};
    ReadJson(b["count"], burst.count);
    if (burst.count < 0) throw FieldError("a burst count must not be negative");
    out.push_back(burst);
  }
  // ParticleSystem walks the bursts with one forward index and FromJson takes the last as the
  // latest, so both need this order. The stable sort keeps bursts of equal time as they were
  // written.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  return out;
}

void ReadShape(const json& j, ParticleEffect& fx) {
  static const std::map<std::string, ParticleEffect::Shape, std::less<>> kShapes = {
      {"sphere", ParticleEffect::Shape::Sphere},
      {"circle", ParticleEffect::Shape::Circle},
      {"cone", ParticleEffect::Shape::Cone}};
  if (!j.is_object() || !j.contains("type")) throw FieldError("expected {\"type\": ..., ...}");
  std::string type;
  // The type is settled before the loop because "angle" is accepted only for a cone, and the loop
  // may meet "angle" before "type".
  ReadJson(j["type"], type);
  auto it = kShapes.find(type);
  if (it == kShapes.end()) throw FieldError("unknown shape '" + type + "' (sphere, circle or cone)");
  fx.shape = it->second;
  for (const auto& [key, value] : j.items()) {
    if (key == "radius")
      fx.radius = ReadBounded(value, Bound::NonNegative);
    else if (key == "angle" && fx.shape == ParticleEffect::Shape::Cone) {
      fx.angle = ReadFloat(value);
      if (fx.angle < 0 || fx.angle > 90) throw FieldError("a cone angle is 0..90 degrees");
    } else if (key != "type")
      throw FieldError("unknown key '" + key + "' for a " + type);
  }
}

std::shared_ptr<Sprite> ReadTexture(const json& j) {
  std::string path;
  ReadJson(j, path);
  // The cast gives null both for a null asset and for one that is not a Sprite, so the two end in
  // the same error.
  auto sprite = std::dynamic_pointer_cast<Sprite>(ComponentRegistry::LoadAsset(path, typeid(Sprite)));
  if (!sprite) throw FieldError("sprite '" + path + "' not found");
  return sprite;
}

using KeyReader = std::function<void(const json&, ParticleEffect&)>;

const std::map<std::string, KeyReader, std::less<>>& KeyReaders() {
  // Built on the first call and shared from then on. A new effect key needs an entry here, or
  // FromJson refuses it as unknown.
  static const std::map<std::string, KeyReader, std::less<>> readers = {
      {"duration", [](const json& j, ParticleEffect& fx) { fx.duration = ReadBounded(j, Bound::Positive); }},
      {"looping", [](const json& j, ParticleEffect& fx) { ReadJson(j, fx.looping); }},
      {"startDelay",
       [](const json& j, ParticleEffect& fx) { fx.startDelay = ReadBounded(j, Bound::NonNegative); }},
      {"rateOverTime",
       [](const json& j, ParticleEffect& fx) { fx.rateOverTime = ReadBounded(j, Bound::NonNegative); }},
      {"bursts", [](const json& j, ParticleEffect& fx) { fx.bursts = ReadBursts(j); }},
      {"maxParticles",
       [](const json& j, ParticleEffect& fx) {
         ReadJson(j, fx.maxParticles);
         if (fx.maxParticles < 1) throw FieldError("must be at least 1");
       }},
      {"startLifetime",
       [](const json& j, ParticleEffect& fx) { fx.startLifetime = ReadRange(j, Bound::Positive); }},
      {"startSpeed",
       [](const json& j, ParticleEffect& fx) { fx.startSpeed = ReadRange(j, Bound::NonNegative); }},
      {"startSize",
       [](const json& j, ParticleEffect& fx) { fx.startSize = ReadRange(j, Bound::NonNegative); }},
      {"startColor", ReadStartColor},
      {"gravity", [](const json& j, ParticleEffect& fx) { fx.gravity = ReadFloat(j); }},
      {"shape", ReadShape},
      {"simulationSpeed",
       [](const json& j, ParticleEffect& fx) { fx.simulationSpeed = ReadBounded(j, Bound::Positive); }},
      {"colorOverLifetime",
       [](const json& j, ParticleEffect& fx) { fx.colorOverLifetime = ReadKeyframes<Color>(j, 1); }},
      {"sizeOverLifetime",
       [](const json& j, ParticleEffect& fx) { fx.sizeOverLifetime = ReadKeyframes<float>(j, 1); }},
      {"texture", [](const json& j, ParticleEffect& fx) { fx.texture = ReadTexture(j); }},
  };
  return readers;
}

// White, with alpha falling smoothly from the middle to nothing at the edge.
std::shared_ptr<Texture> MakeSoftDot() {
  constexpr int kSize = 32;
  auto dot = std::make_shared<Texture>(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Pixel centres are mapped to -1..1, so x = 0 gives about -0.97 and x = 31 about 0.97.
      // Corners lie more than 1 from the middle and are clamped to nothing.
      float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      float fall = std::max(0.0f, 1 - (dx * dx + dy * dy));
      auto alpha = static_cast<uint32_t>(fall * fall * 255 + 0.5f);
      // Alpha goes in the top byte and the colour bytes stay full even where alpha is 0, so
      // blending between neighbouring pixels does not darken the rim.
      dot->At(x, y) = alpha << 24 | 0xFFFFFFu;
    }
  return dot;
}

}  // namespace

float ValueRange::Pick(Random& random) const { return random.Range(min, max); }

std::shared_ptr<ParticleEffect> ParticleEffect::Parse(const std::string& path, std::string_view text) {
  try {
    return FromJson(path, ReadJson(text));
  } catch (const JsonError& e) {
    throw AssetError("particle effect '" + path + "': not JSON (" + e.what() + ")");
  }
}

std::shared_ptr<ParticleEffect> ParticleEffect::FromJson(const std::string& path, const json& data) {
  const std::string where = "particle effect '" + path + "': ";
  if (!data.is_object()) throw AssetError(where + "expected a JSON object");
  auto fx = std::make_shared<ParticleEffect>();
  for (const auto& [key, value] : data.items()) {
    auto reader = KeyReaders().find(key);
    if (reader == KeyReaders().end()) throw AssetError(where + "unknown key '" + key + "'");
    try {
      reader->second(value, *fx);
    } catch (const FieldError& e) {
      throw AssetError(where + "'" + key + "': " + e.what());
    }
  }
  // Checked after the loop since "bursts" and "duration" may be read in either order. A burst
  // exactly at the duration is allowed: EmitDue includes the end of the cycle.
  if (!fx->bursts.empty() && fx->bursts.back().time > fx->duration)
    throw AssetError(where + "'bursts': a burst comes after the duration");
  fx->SetPath(path);
  return fx;
}

const Texture* ParticleEffect::DrawTexture() const {
  // One dot serves all effects without a sprite; it is made at the first call and lives until the
  // program ends.
  static const std::shared_ptr<Texture> softDot = MakeSoftDot();
  return texture ? texture->texture().get() : softDot.get();
}

Rect ParticleEffect::TextureUv() const { return texture ? texture->uvRect() : Rect{0, 0, 1, 1}; }

}  // namespace engine
