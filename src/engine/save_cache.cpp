/*
 * Holds one SaveFile per name, opened by the first Get and opened anew by Load.
 */
#include "engine/save_cache.h"

namespace engine {

SaveFile& SaveCache::Load(std::string_view name) {
  // try_emplace would keep an earlier copy, so it goes first; references to it and unsynced
  // changes end here.
  files_.erase(std::string(name));
  return files_.try_emplace(std::string(name), name).first->second;
}

SaveFile& SaveCache::Get(std::string_view name) {
  SaveFile* cached = Find(name);
  return cached ? *cached : Load(name);
}

SaveFile* SaveCache::Find(std::string_view name) {
  const auto it = files_.find(name);
  return it == files_.end() ? nullptr : &it->second;
}

bool SaveCache::Store(std::string_view name) {
  SaveFile* cached = Find(name);
  return cached && cached->Sync();
}

}  // namespace engine
