#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/store_file.h"

namespace engine {

// Where a typed store keeps its bytes. The game keeps them on disk, where a
// save survives a crash; a run whose data nobody keeps (a headless fight
// simulator) can keep them in memory and pay no sync or rename per save.
class StoreMedium {
 public:
  using TakeEntry = std::function<bool(const std::string& key, const nlohmann::json& entry)>;

  virtual ~StoreMedium() = default;

  // Hands each entry of the store at path to take, as ReadStoreFile does.
  virtual void Read(const std::string& path, const StoreFileKind& kind, const TakeEntry& take,
                    const std::function<void()>& clear) = 0;
  // Replaces the store's bytes; false with the reason in error.
  virtual bool Write(const std::string& path, const std::string& bytes, std::string& error) = 0;
};

// The store file on disk, replaced atomically and synced on every write.
class DiskStore : public StoreMedium {
 public:
  // The one every store uses unless told otherwise.
  static const std::shared_ptr<StoreMedium>& Shared();

  void Read(const std::string& path, const StoreFileKind& kind, const TakeEntry& take,
            const std::function<void()>& clear) override;
  bool Write(const std::string& path, const std::string& bytes, std::string& error) override;
};

// The bytes last written to each path, kept in memory only.
class MemoryStore : public StoreMedium {
 public:
  void Read(const std::string& path, const StoreFileKind& kind, const TakeEntry& take,
            const std::function<void()>& clear) override;
  bool Write(const std::string& path, const std::string& bytes, std::string& error) override;

  // Null when nothing was written to path.
  const std::string* Held(const std::string& path) const;

 private:
  std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace engine
