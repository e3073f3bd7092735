#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/save_file.h"
#include "framework/singleton.h"

// The merge world's progress file, GlobleData/GlobleData.es3 in the user data
// folder. Reads and writes go to its memory copy; only Sync stores it.
class SaveManager : public Singleton<SaveManager> {
 public:
  static constexpr const char* kMarkerKey = "globleDataId";
  static constexpr int32_t kMarkerValue = 111;

  // Opens the file and makes sure it carries the marker, storing it at once
  // when missing. Reads and writes before Init open the file the same way.
  void Init();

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

  std::string saveFilePath = "GlobleData/GlobleData";
  std::optional<engine::SaveFile> saveFile;

 private:
  engine::SaveFile& File();
  void OpenSaveFile();
};
