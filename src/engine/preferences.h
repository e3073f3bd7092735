#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class StoreMedium;

// A typed key-value store of ints, floats and strings kept in one JSON file.
// The file is read once, at construction, and written only by Save. A damaged
// file is moved aside and reported, and the store starts empty.
class Preferences {
 public:
  using Value = std::variant<int32_t, float, std::string>;

  // The file lives on the medium; null is the disk.
  explicit Preferences(std::string path, std::shared_ptr<StoreMedium> medium = nullptr);

  // A key stored with another type reads as the default; that is damage the
  // file's form cannot catch, so it is logged once per key and a copy of the
  // file is kept aside before the next save overwrites it.
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the whole store atomically, creating the folder if needed. False,
  // with an error in the log, when the file cannot be written.
  bool Save();

  const std::string& Path() const { return path_; }
  StoreMedium& Medium() const { return *medium_; }

 private:
  void Load();
  template <typename T>
  T Get(std::string_view key, T defaultValue) const;
  void ReportOtherType(const std::string& key, const Value& held, const Value& wanted) const;

  std::string path_;
  std::shared_ptr<StoreMedium> medium_;
  std::map<std::string, Value, std::less<>> entries_;
  mutable std::set<std::string, std::less<>> reported_;
  mutable bool keptCopy_ = false;
};

}  // namespace engine
