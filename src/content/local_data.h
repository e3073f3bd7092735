#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The base of objects kept in a binary file of their own, whose name ends
// with SaveNameID.
class LocalData {
 public:
  int32_t SaveNameID = 0;

  // The binary form: "LDAT", a version byte, then SaveNameID as 4 bytes,
  // little-endian. Nothing for bytes that are not exactly that.
  std::string ToBytes() const;
  static std::optional<LocalData> FromBytes(std::string_view bytes);

  // The form the save file's object operations store.
  nlohmann::json ToJson() const;
  // Throws std::invalid_argument when the JSON is not such an object.
  static LocalData FromJson(const nlohmann::json& json);

  friend bool operator==(const LocalData&, const LocalData&) = default;
};
