#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A typed key-value store kept in one named file of the user data folder,
// with a memory copy: Save and DeleteKey change only memory, Sync writes the
// whole copy atomically. Opening reads the file; a missing file is an empty
// store, a damaged one is moved aside (<file>.corrupt-<time>), reported once
// and replaced by an empty store.
//
// File format (UTF-8 JSON):
//   {"format": "savefile", "version": 1,
//    "entries": {"<key>": {"type": "<type>", "value": <value>}, ...}}
// with the types "int" (32-bit integer), "bool", "string", "double" (a
// number, or "NaN", "Infinity", "-Infinity"), "datetime" (an ISO-8601 UTC
// string with nanoseconds, "2026-12-30T02:45:00.123456789Z", years 1678
// to 2261, what a nanosecond clock holds), "strings" (array of strings) and "ints" (array of 32-bit
// integers).
class SaveFile {
 public:
  using DateTime = std::chrono::system_clock::time_point;
  using Value = std::variant<int32_t, bool, std::string, double, DateTime, std::vector<std::string>,
                             std::vector<int32_t>>;

  // name is relative to the engine's persistent data folder.
  explicit SaveFile(std::string_view name);

  // The default when the key is absent, and also when it holds another type:
  // a typed store never converts, so a caller reading the wrong type sees
  // exactly what a fresh store would give it. Another type is damage the
  // envelope cannot catch: it is logged once per key, and a copy of the file
  // as read is kept aside before the next sync overwrites it.
  template <typename T>
  T Load(std::string_view key, T defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    ReportOtherType(it->first, it->second, Value(T{}));
    return defaultValue;
  }
  template <typename T>
  void Save(std::string_view key, T value) {
    entries_.insert_or_assign(std::string(key), Value(std::move(value)));
  }

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  // Writes the whole memory copy atomically, creating the folder if needed.
  // False, with one error in the log, when the file cannot be written.
  bool Sync();

  const std::string& Path() const { return path_; }

  // The entries of the save file at a path, read only, as a JSON array of
  // {"key", "type", "value"} in key order, for tools. Nothing is moved aside:
  // a file that cannot be read or is damaged throws std::runtime_error
  // naming it and the fault.
  static nlohmann::ordered_json Describe(const std::string& path);

 private:
  void Open();
  void ReportOtherType(const std::string& key, const Value& held, const Value& wanted) const;

  std::string path_;
  std::map<std::string, Value, std::less<>> entries_;
  mutable std::set<std::string, std::less<>> reported_;
  mutable bool keptCopy_ = false;
};

}  // namespace engine
