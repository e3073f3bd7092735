/*
 * Puts a store's bytes either on disk or in a map. The disk side forwards to ReadStoreFile and
 * WriteFileAtomically; the memory side decodes what it holds with the same DecodeStoreFile, so
 * take sees entries in the same form.
 */
#include "engine/store_medium.h"

#include "engine/atomic_file.h"

namespace engine {

const std::shared_ptr<StoreMedium>& DiskStore::Shared() {
  static const std::shared_ptr<StoreMedium> disk = std::make_shared<DiskStore>();
  return disk;
}

void DiskStore::Read(const std::string& path, const StoreFileKind& kind, const TakeEntry& take,
                     const std::function<void()>& clear) {
  ReadStoreFile(path, kind, take, clear);
}

bool DiskStore::Write(const std::string& path, const std::string& bytes, std::string& error) {
  return WriteFileAtomically(path, bytes, error);
}

// A path not yet written calls neither take nor clear, like a missing file on disk.
void MemoryStore::Read(const std::string& path, const StoreFileKind& kind, const TakeEntry& take,
                       const std::function<void()>& clear) {
  // Only this store wrote the bytes, so they are whole; a kind read under
  // another's path still starts empty.
  if (const std::string* bytes = Held(path); bytes && !DecodeStoreFile(*bytes, kind, take).empty()) clear();
}

// Cannot report failure, so error is left untouched.
bool MemoryStore::Write(const std::string& path, const std::string& bytes, std::string& /*error*/) {
  files_.insert_or_assign(path, bytes);
  return true;
}

// The pointer lasts as long as the store, but a later Write to the path changes the bytes behind
// it.
const std::string* MemoryStore::Held(const std::string& path) const {
  const auto found = files_.find(path);
  return found == files_.end() ? nullptr : &found->second;
}

}  // namespace engine
