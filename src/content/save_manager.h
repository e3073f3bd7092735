#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/local_data.h"
#include "engine/json_reader.h"
#include "engine/save_cache.h"
#include "engine/save_file.h"
#include "engine/type_name.h"
#include "framework/singleton.h"

// The merge world's progress file, GlobleData/GlobleData.es3 in the user data
// folder. Reads and writes go to its memory copy; only Sync stores it.
class SaveManager : public Singleton<SaveManager> {
 public:
  static constexpr const char* kMarkerKey = "globleDataId";
  static constexpr int32_t kMarkerValue = 111;

  // Opens the file and makes sure it carries the marker, storing it at once
  // when missing; then reads the save file and each further file into the
  // save cache. Reads and writes before Init open the file the same way.
  void Init(std::vector<std::string> files = {});

  template <typename T>
  void Save(std::string_view key, T value) {
    File().Save(key, std::move(value));
  }
  template <typename T>
  T Load(std::string_view key, T defaultValue) {
    return File().Load(key, std::move(defaultValue));
  }

  // Writes the whole memory copy to storage; false, with an error logged, on failure.
  bool Sync() { return File().Sync(); }

  // The path followed by ".es3" when it has no "." or only a leading one.
  static std::string WithExtension(std::string_view path);
  static engine::SaveSettings CreateFileSettings() { return {}; }

  // Objects are kept as JSON under their type's name: T has
  // `nlohmann::json ToJson() const` and `static T FromJson(const nlohmann::json&)`.
  // This one changes only the cached copy of the file.
  template <typename T>
  void SaveObjectToFile(const T& object, std::string_view fileName) {
    FileIn(WithExtension(fileName), cacheSettings)
        .Save<std::string>(TextForm(object), object.ToJson().dump());
  }
  // Writes the cached copy of the file to storage; false when there is
  // none or the write failed.
  bool StoreCachedFile(std::string_view fileName);
  template <typename T>
  bool SaveObjectAndStore(const T& object, std::string_view fileName) {
    SaveObjectToFile(object, fileName);
    return StoreCachedFile(fileName);
  }
  // The object under key in the cached copy of the file, else in the file
  // itself (which is then cached), else the default (T{} when none is given).
  template <typename T>
  T LoadObjectFromFile(std::string_view key, std::string_view fileName, std::optional<T> defaultValue = {}) {
    const std::string name = WithExtension(fileName);
    LogRead(name);
    if (auto cached = ReadObject<T>(cache_.Find(name), key)) return std::move(*cached);
    auto stored = ReadObject<T>(&FileIn(name, settings), key);
    return stored ? std::move(*stored) : defaultValue ? std::move(*defaultValue) : T{};
  }

  // The object in "<data folder>/<name><SaveNameID>.data", written
  // atomically; false, with "Write:" and the reason logged, on failure.
  bool WriteBinaryFile(const LocalData& data, std::string_view name);
  // The object in "<data folder>/<name>"; nothing when it is absent or
  // damaged (a damaged file is moved aside and logged).
  std::optional<LocalData> ReadBinaryFile(std::string_view name);

  engine::SaveSettings settings = CreateFileSettings();
  engine::SaveSettings cacheSettings;
  std::string saveFilePath = "GlobleData/GlobleData";
  std::optional<engine::SaveFile> saveFile;

 private:
  engine::SaveFile& File();
  void OpenSaveFile();
  // The cached copy for Cache settings; for File settings the file read
  // afresh from storage into the cache.
  engine::SaveFile& FileIn(const std::string& name, const engine::SaveSettings& where);
  void LogRead(const std::string& name) const;
  // Logs an object entry that cannot be read back.
  void ReportDamagedObject(const engine::SaveFile& file, std::string_view key, const std::string& why) const;

  template <typename T>
  static std::string TextForm(const T& object) {
    return engine::ReadableTypeName(typeid(object));
  }
  template <typename T>
  std::optional<T> ReadObject(const engine::SaveFile* file, std::string_view key) const {
    if (!file || !file->HasKey(key)) return std::nullopt;
    try {
      return T::FromJson(engine::ReadJson(file->Load<std::string>(key, "")));
    } catch (const std::exception& e) {
      ReportDamagedObject(*file, key, e.what());
      return std::nullopt;
    }
  }

  engine::SaveCache cache_;
};
