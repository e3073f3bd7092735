#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/big_integer.h"
#include "framework/singleton.h"

namespace engine {
class Preferences;
}

// The engine's preferences store with three more encodings: booleans (an
// integer, true only when exactly 1), big integers (decimal text) and
// integer lists (decimal texts joined by ","). Texts and booleans write the
// default back when a key is read that does not exist yet. Nothing here
// saves the store; its own flush does.
class TypedPrefs : public Singleton<TypedPrefs> {
 public:
  void SetInt(std::string_view key, int32_t value);
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float defaultValue = 0);
  void SetString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view defaultValue = "");
  void SetBool(std::string_view key, bool value);
  bool GetBool(std::string_view key, bool defaultValue = false);
  void SetBigInt(std::string_view key, const BigInteger& value);
  // A stored text that is no number reads as the default, with a warning.
  // Throws std::invalid_argument when the default itself is no number.
  BigInteger GetBigInt(std::string_view key, std::string_view defaultValue = "0");
  // Appends to the list under the key.
  void SetIntList(std::string_view key, int32_t addValue);
  // Empty when absent; a damaged list (an empty text, a piece that is no
  // 32-bit number) reads as empty, with a warning.
  std::vector<int32_t> GetIntList(std::string_view key);
  void Delete(std::string_view key);
  bool HasKey(std::string_view key);

 private:
  static engine::Preferences& Store();
};
