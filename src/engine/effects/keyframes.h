#pragma once

#include <cstdio>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component_registry.h"
#include "engine/math.h"

namespace engine {

// Values at times, straight lines between keys and held past both ends.
// Effects and the skeleton stand-in animate their values with these.
template <class T>
struct Keyframes {
  std::vector<std::pair<float, T>> keys;  // by ascending time

  bool empty() const { return keys.empty(); }
  float EndTime() const { return keys.empty() ? 0 : keys.back().first; }
  // `fallback` when there are no keys.
  T Evaluate(float time, T fallback) const {
    if (keys.empty()) return fallback;
    if (time <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
      const auto& [t1, v1] = keys[i];
      if (time > t1) continue;
      const auto& [t0, v0] = keys[i - 1];
      return t1 > t0 ? Lerp(v0, v1, (time - t0) / (t1 - t0)) : v1;
    }
    return keys.back().second;
  }
};

// Reads [[time, value], ...] with times not decreasing, in [0, maxTime]; throws
// FieldError. Values read as template fields do (ReadJson).
template <class T>
Keyframes<T> ReadKeyframes(const nlohmann::json& j, float maxTime) {
  if (!j.is_array() || j.empty()) throw FieldError("expected keys [[time, value], ...]");
  Keyframes<T> out;
  for (const auto& key : j) {
    if (!key.is_array() || key.size() != 2) throw FieldError("expected a key [time, value]");
    float time = 0;
    T value{};
    ReadJson(key[0], time);
    ReadJson(key[1], value);
    if (time < 0) throw FieldError("key times must not be negative");
    if (time > maxTime) {
      char text[64];
      std::snprintf(text, sizeof text, "key time %g is past %g", time, maxTime);
      throw FieldError(text);
    }
    if (!out.keys.empty() && time < out.keys.back().first) throw FieldError("key times must not decrease");
    out.keys.emplace_back(time, value);
  }
  return out;
}

}  // namespace engine
