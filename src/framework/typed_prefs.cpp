/*
 * Stores typed values in the engine's preferences, encoding what the store has no type for as
 * integers or text. Getters for encoded text parse it strictly and fall back with a warning,
 * leaving the damaged text in the store. The object holds no data: each call goes through Store()
 * to the current engine's preferences, so an engine must be running.
 */
#include "framework/typed_prefs.h"

#include <charconv>
#include <optional>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/preferences.h"

namespace {

std::optional<int32_t> ParseInt32(std::string_view text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so "12a" yields 12 with the end not
  // reached and is refused. A leading space or plus sign is refused too, as is a number beyond 32
  // bits.
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}

std::optional<std::vector<int32_t>> ParseIntList(std::string_view text) {
  std::vector<int32_t> out;
  while (true) {
    const size_t comma = text.find(',');
    // Without a comma the length is npos and substr takes the whole rest, the last piece.
    const std::optional<int32_t> piece = ParseInt32(text.substr(0, comma));
    // One bad piece rejects the entire list: "3,,5" and "3,5," both fail on an empty piece.
    if (!piece) return std::nullopt;
    out.push_back(*piece);
    if (comma == std::string_view::npos) return out;
    text.remove_prefix(comma + 1);
  }
}

void WarnDamaged(std::string_view key, std::string_view kind, std::string_view text) {
  engine::Log::Warning("TypedPrefs: the value of '" + std::string(key) + "' is no " + std::string(kind) +
                       " (\"" + std::string(text) + "\"); the default is used");
}

}  // namespace

engine::Preferences& TypedPrefs::Store() { return engine::Engine::Get().Prefs(); }

void TypedPrefs::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }

int32_t TypedPrefs::GetInt(std::string_view key, int32_t defaultValue) {
  return Store().GetInt(key, defaultValue);
}

void TypedPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }

float TypedPrefs::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}

void TypedPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

std::string TypedPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  // Reading an absent key creates it, so HasKey is true afterwards and a later call with another
  // default still gets the first one.
  if (!Store().HasKey(key)) Store().SetString(key, defaultValue);
  return Store().GetString(key, defaultValue);
}

void TypedPrefs::SetBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }

bool TypedPrefs::GetBool(std::string_view key, bool defaultValue) {
  if (!Store().HasKey(key)) {
    SetBool(key, defaultValue);
    return defaultValue;
  }
  // The 0 is not the caller's default, since the key exists by now. A stored 2 reads as false.
  return Store().GetInt(key, 0) == 1;
}

void TypedPrefs::SetBigInt(std::string_view key, const BigInteger& value) {
  Store().SetString(key, value.ToString());
}

BigInteger TypedPrefs::GetBigInt(std::string_view key, std::string_view defaultValue) {
  // The default is parsed before the store is looked at, so a bad one throws even when a good
  // value is stored.
  const std::optional<BigInteger> fallback = BigInteger::Parse(defaultValue);
  if (!fallback)
    throw std::invalid_argument("TypedPrefs: the default \"" + std::string(defaultValue) + "\" is no number");
  // Unlike GetString and GetBool, an absent key stays absent.
  if (!Store().HasKey(key)) return *fallback;
  const std::string stored = Store().GetString(key);
  if (std::optional<BigInteger> value = BigInteger::Parse(stored)) return *value;
  WarnDamaged(key, "number", stored);
  return *fallback;
}

// Despite its name it adds one element: "3,5" with 7 becomes "3,5,7", and an absent key starts as
// "7" without a comma. Existing text is not checked here, only when GetIntList reads it.
void TypedPrefs::SetIntList(std::string_view key, int32_t addValue) {
  const std::string piece = std::to_string(addValue);
  Store().SetString(key, Store().HasKey(key) ? Store().GetString(key) + "," + piece : piece);
}

std::vector<int32_t> TypedPrefs::GetIntList(std::string_view key) {
  if (!Store().HasKey(key)) return {};
  const std::string stored = Store().GetString(key);
  if (std::optional<std::vector<int32_t>> list = ParseIntList(stored)) return *list;
  WarnDamaged(key, "list of numbers", stored);
  return {};
}

void TypedPrefs::Delete(std::string_view key) { Store().DeleteKey(key); }

bool TypedPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
