/*
 * Converts the engine's small vector and colour types, optional values and ArrRow rows to and from
 * nlohmann::json. The library finds the engine functions by argument-dependent lookup, so they
 * must stay in the namespace of their types, while std::optional and ArrRow go through
 * adl_serializer specialisations. These nest: a row hands its array to the optional case, which
 * hands a present value to the conversion of its own type.
 */
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "content/string_utility.h"
#include "engine/math.h"

// How the typed cells of a spreadsheet table are kept in its data asset:
// vectors and colours as arrays of their components, an absent array as
// null, a row of a two-dimensional array as its array.
namespace engine {

inline void to_json(nlohmann::json& j, const Vector2& v) { j = {v.x, v.y}; }
inline void from_json(const nlohmann::json& j, Vector2& v) {
  // at() throws when a component is missing instead of filling in zero; elements beyond those read
  // are ignored.
  v = {j.at(0).get<float>(), j.at(1).get<float>()};
}
inline void to_json(nlohmann::json& j, const Vector3& v) { j = {v.x, v.y, v.z}; }
inline void from_json(const nlohmann::json& j, Vector3& v) {
  v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}
inline void to_json(nlohmann::json& j, const Vector2Int& v) { j = {v.x, v.y}; }
inline void from_json(const nlohmann::json& j, Vector2Int& v) {
  v = {j.at(0).get<int32_t>(), j.at(1).get<int32_t>()};
}
inline void to_json(nlohmann::json& j, const Vector3Int& v) { j = {v.x, v.y, v.z}; }
inline void from_json(const nlohmann::json& j, Vector3Int& v) {
  v = {j.at(0).get<int32_t>(), j.at(1).get<int32_t>(), j.at(2).get<int32_t>()};
}
inline void to_json(nlohmann::json& j, const Color& c) { j = {c.r, c.g, c.b, c.a}; }
inline void from_json(const nlohmann::json& j, Color& c) {
  // Alpha has no default: an array of three components throws at index 3.
  c = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
}
inline void to_json(nlohmann::json& j, const Color32& c) { j = {c.r, c.g, c.b, c.a}; }
inline void from_json(const nlohmann::json& j, Color32& c) {
  c = {j.at(0).get<uint8_t>(), j.at(1).get<uint8_t>(), j.at(2).get<uint8_t>(), j.at(3).get<uint8_t>()};
}

}  // namespace engine

namespace nlohmann {

template <class T>
struct adl_serializer<std::optional<T>> {
  static void to_json(json& j, const std::optional<T>& value) {
    if (value)
      j = *value;
    else
      j = nullptr;
  }
  static void from_json(const json& j, std::optional<T>& value) {
    // Null clears whatever the target held before. An empty array is not null, so [] comes back as
    // a present, empty value.
    if (j.is_null())
      value.reset();
    else
      value = j.get<T>();
  }
};

template <class T>
struct adl_serializer<ArrRow<T>> {
  static void to_json(json& j, const ArrRow<T>& row) { j = row.array; }
  static void from_json(const json& j, ArrRow<T>& row) { row.array = j.get<std::optional<std::vector<T>>>(); }
};

}  // namespace nlohmann
