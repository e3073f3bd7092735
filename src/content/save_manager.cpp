/*
 * Opens the progress file on first use, keeps further save files in a cache, and stores small
 * binary files in the user data folder. Save and Load reach the progress file through File(),
 * which opens it when needed, while the object methods go through cache_. Binary files use neither
 * and touch storage on each call.
 */
#include "content/save_manager.h"

#include "engine/application.h"
#include "engine/atomic_file.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/regular_file.h"

namespace {

std::string DataPath(std::string_view name) {
  return engine::Engine::Get().App().PersistentDataPath() + "/" + std::string(name);
}

// A LocalData file holds a few bytes; anything far larger is damage.
constexpr size_t kMaxBinaryFileBytes = 64 * 1024;

}  // namespace

void SaveManager::Init(std::vector<std::string> files) {
  cacheSettings = CreateFileSettings();
  cacheSettings.location = engine::SaveSettings::Location::Cache;
  // Must run before the loop: opening may store the marker, and the loop then reads the same file
  // from storage.
  File();
  files.push_back(saveFilePath);
  for (const std::string& name : files) cache_.Load(WithExtension(name));
}

std::string SaveManager::WithExtension(std::string_view path) {
  // The first dot anywhere in the path decides: "pet" becomes "pet.es3", "pet.json" stays, ".pet"
  // becomes ".pet.es3".
  const size_t dot = path.find('.');
  if (dot == std::string_view::npos || dot == 0) return std::string(path) + ".es3";
  return std::string(path);
}

engine::SaveFile& SaveManager::File() {
  if (!saveFile) OpenSaveFile();
  return *saveFile;
}

void SaveManager::OpenSaveFile() {
  saveFile.emplace(WithExtension(saveFilePath));
  // A missing key reads as 0, which differs from the marker, so a new file is marked and stored; a
  // marked one is not written on opening.
  if (saveFile->Load<int32_t>(kMarkerKey, 0) == kMarkerValue) return;
  saveFile->Save<int32_t>(kMarkerKey, kMarkerValue);
  saveFile->Sync();
}

engine::SaveFile& SaveManager::FileIn(const std::string& name, const engine::SaveSettings& where) {
  return where.location == engine::SaveSettings::Location::Cache ? cache_.Get(name) : cache_.Load(name);
}

bool SaveManager::StoreCachedFile(std::string_view fileName) {
  cache_.defaultPath = WithExtension(fileName);
  return cache_.Store(cache_.defaultPath);
}

void SaveManager::LogRead(const std::string& name) const { engine::Log::Info("read:" + DataPath(name)); }

void SaveManager::ReportDamagedObject(const engine::SaveFile& file, std::string_view key,
                                      const std::string& why) const {
  engine::Log::Error("Save file " + file.Path() + ": object \"" + std::string(key) + "\" cannot be read (" +
                     why + "); using the default");
}

bool SaveManager::WriteBinaryFile(const LocalData& data, std::string_view name) {
  std::string error;
  // The ID is part of the file name: "pet" with ID 3 is stored as "pet3.data", and ReadBinaryFile
  // needs that full name.
  if (engine::WriteFileAtomically(DataPath(std::string(name) + std::to_string(data.SaveNameID) + ".data"),
                                  data.ToBytes(), error))
    return true;
  engine::Log::Error("Write:" + error);
  return false;
}

std::optional<LocalData> SaveManager::ReadBinaryFile(std::string_view name) {
  const std::string path = DataPath(name);
  const engine::FileContents file = engine::ReadRegularFile(path, kMaxBinaryFileBytes);
  if (file.status == engine::FileStatus::Missing) return std::nullopt;
  // A failed read says nothing about the contents, so the file stays where it is.
  if (file.status == engine::FileStatus::Failed) {
    engine::Log::Error("Data file " + path + " could not be read (" + file.error + ")");
    return std::nullopt;
  }
  std::optional<LocalData> data;
  // Any other status leaves data empty and takes the damage path below, as do bytes that FromBytes
  // rejects.
  if (file.status == engine::FileStatus::Read) data = LocalData::FromBytes(file.bytes);
  if (data) return data;
  // Once moved, the next read finds nothing at this path instead of meeting the same damage again.
  const std::string aside = engine::MoveAside(path);
  engine::Log::Error("Data file " + path + " is damaged (" +
                     (file.error.empty() ? "not a LocalData object" : file.error) + "); " +
                     (aside.empty() ? "could not move it aside" : "moved it to " + aside));
  return std::nullopt;
}
