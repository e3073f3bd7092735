#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/save_file.h"

namespace engine {

// Where a save file's values are read and written: the file in the data
// folder, or the save cache's memory copy of it.
struct SaveSettings {
  enum class Location { File, Cache };
  Location location = Location::File;
};

// Memory copies of save files, kept by name (relative to the data folder)
// until written back with Store. A copy is a SaveFile, so reading it moves
// a damaged file aside like any other open.
class SaveCache {
 public:
  // Reads the file into the cache, replacing an earlier copy.
  SaveFile& Load(std::string_view name);
  // The cached copy, read on first use.
  SaveFile& Get(std::string_view name);
  // The cached copy, or null when the file was never cached.
  SaveFile* Find(std::string_view name);
  // Writes the cached copy to its file; false when there is none or the
  // write failed (which the save file logs).
  bool Store(std::string_view name);

  // The file the cache writes when told to store without a name.
  std::string defaultPath;

 private:
  std::map<std::string, SaveFile, std::less<>> files_;
};

}  // namespace engine
