/*
 * Keeps typed values in a sorted map, filled from the store medium at construction and written
 * back as a whole by Save. Each value travels as a JSON object with a type tag, made by Encode and
 * checked by Decode, so a float of 1 does not come back as an int. Setters and deletions touch the
 * map alone, and their effect is lost unless Save follows.
 */
#include "engine/preferences.h"

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/store_file.h"
#include "engine/store_medium.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using Value = Preferences::Value;

constexpr StoreFileKind kKind{"prefs", "Preferences file"};

// A float beyond float range reads as damage, not as infinity.
std::optional<float> DecodeFloat(const Json& value) {
  const std::optional<double> number = DecodeStoreNumber(value);
  // 1e39 is finite but above FLT_MAX, about 3.4e38, and is refused. An infinity or NaN that was
  // stored as such passes and stays what it is.
  if (!number || (std::isfinite(*number) && std::fabs(*number) > FLT_MAX)) return std::nullopt;
  return static_cast<float>(*number);
}

Json Encode(const Value& value) {
  if (const auto* number = std::get_if<int32_t>(&value)) return {{"type", "int"}, {"value", *number}};
  if (const auto* number = std::get_if<float>(&value))
    return {{"type", "float"}, {"value", EncodeStoreNumber(*number)}};
  return {{"type", "string"}, {"value", std::get<std::string>(value)}};
}

std::optional<Value> Decode(const Json& entry) {
  // Both members must be there before the lookups below: operator[] on a const Json has no defined
  // result for a missing key.
  if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) return std::nullopt;
  const Json& type = entry["type"];
  const Json& value = entry["value"];
  if (type == "int") {
    if (const auto number = DecodeStoreInt(value)) return Value(*number);
  } else if (type == "float") {
    if (const auto number = DecodeFloat(value)) return Value(*number);
  } else if (type == "string" && value.is_string()) {
    return Value(value.get<std::string>());
  }
  return std::nullopt;
}

}  // namespace

Preferences::Preferences(std::string path, std::shared_ptr<StoreMedium> medium)
    : path_(std::move(path)), medium_(medium ? std::move(medium) : DiskStore::Shared()) {
  Load();
}

void Preferences::Load() {
  // The first callback tells the reader whether the entry could be decoded; the second drops
  // whatever earlier entries had already put in the map.
  medium_->Read(
      path_, kKind,
      [this](const std::string& key, const Json& entry) {
        auto value = Decode(entry);
        if (value) entries_.insert_or_assign(key, std::move(*value));
        return value.has_value();
      },
      [this] { entries_.clear(); });
}

template <typename T>
T Preferences::Get(std::string_view key, T defaultValue) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  // The type must match exactly: an int of 3 asked for as a float gives the default, not 3.0.
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  ReportOtherType(it->first, it->second, Value(T{}));
  return defaultValue;
}

void Preferences::ReportOtherType(const std::string& key, const Value& held, const Value& wanted) const {
  // A key stays in reported_ even when it is deleted or set anew, so it is reported once in the
  // life of this object. keptCopy_ is shared by all keys. The engine:: prefix is needed because
  // this method hides the free function of the same name.
  if (reported_.insert(key).second)
    engine::ReportOtherType(kKind, path_, key, Encode(held)["type"].get<std::string>(),
                            Encode(wanted)["type"].get<std::string>(), keptCopy_);
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
  return Get(key, defaultValue);
}
float Preferences::GetFloat(std::string_view key, float defaultValue) const { return Get(key, defaultValue); }
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  return Get(key, std::string(defaultValue));
}

void Preferences::SetInt(std::string_view key, int32_t value) {
  // Replaces the old value's type along with the value.
  entries_.insert_or_assign(std::string(key), value);
}
void Preferences::SetFloat(std::string_view key, float value) {
  entries_.insert_or_assign(std::string(key), value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
  entries_.insert_or_assign(std::string(key), std::string(value));
}

bool Preferences::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void Preferences::DeleteKey(std::string_view key) {
  if (const auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
}

void Preferences::DeleteAll() { entries_.clear(); }

bool Preferences::Save() {
  // Made an object at the start: get_ref throws on a null value, and an empty store is written as
  // {} this way.
  Json list = Json::object();
  // Keys come in order, so each lands at the end of the map at once.
  auto& object = list.get_ref<Json::object_t&>();
  for (const auto& [key, value] : entries_) object.emplace_hint(object.end(), key, Encode(value));
  return WriteStoreFile(*medium_, path_, kKind, std::move(list));
}

}  // namespace engine
