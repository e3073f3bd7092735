#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine.h"

namespace engine {

class BundleOpenRequest;
class BundleLoadRequest;

// A bundle container, read from a file in which it starts at any byte offset
// (a content bundle file carries 8 bytes before it). Only the header and the
// index are read at open; each blob is read from the file when loaded.
//
// Layout, all integers little-endian, offsets from the container's start:
//   0   4 bytes  magic "MFBN"
//   4   u32      version (1)
//   8   u32      asset count
//   12  u32      index size in bytes
//   16  index    per asset, in listing order:
//                  u16 name length, name bytes (UTF-8, not empty, unique)
//                  u16 type name length, type name bytes ("TextAsset", ...)
//                  u64 blob offset (at or after the index end)
//                  u64 blob size
//   16 + index size: the blobs
// The index must be exactly as long as the header says, and every blob must
// lie inside the file. Errors name the file and the byte offset in the file.
class Bundle : public std::enable_shared_from_this<Bundle> {
 public:
  static constexpr std::string_view kMagic = "MFBN";
  static constexpr uint32_t kVersion = 1;
  static constexpr uint64_t kHeaderSize = 16;
  static constexpr uint64_t kEntryFixedSize = 2 + 2 + 8 + 8;
  static constexpr size_t kMaxTextLength = UINT16_MAX;

  struct Entry {
    std::string name;
    std::string typeName;
    uint64_t offset = 0;  // from the container's start
    uint64_t size = 0;
  };

  // Null on failure, with the reason in error.
  static std::shared_ptr<Bundle> Open(const std::string& path, uint64_t offset, std::string& error);
  // See BundleOpenRequest for when it completes.
  static std::shared_ptr<BundleOpenRequest> OpenAsync(const std::string& path, uint64_t offset);

  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  const std::string& path() const { return path_; }
  // In index order; empty once closed.
  std::vector<std::string> AllAssetNames() const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  const Entry* Find(std::string_view name) const;

  // The asset's bytes; none when the bundle has no such asset, is closed, or
  // the file can no longer be read (that last is logged as an error).
  std::optional<std::string> LoadBytes(std::string_view name);
  std::shared_ptr<BundleLoadRequest> LoadBytesAsync(std::string name);

  // Closes the file and forgets the index; safe to call twice.
  void Close();
  bool IsOpen() const { return file_.is_open(); }

 private:
  Bundle() = default;
  bool ReadIndex(uint64_t fileSize, std::string& error);

  std::string path_;
  uint64_t offset_ = 0;
  std::ifstream file_;
  std::vector<Entry> entries_;
  std::map<std::string, size_t, std::less<>> byName_;
};

// A result that is ready from the frame after the request was made, so that
// a routine waiting on it resumes on a later frame; asking for the result
// before then produces it at once. The work is done when the result is first
// asked for. Without a current engine it is ready at once.
class FrameRequest : public Waitable {
 public:
  bool done() const;
  bool KeepWaiting() const override { return !done(); }

 protected:
  FrameRequest();
  // Does the work once, on the first read of the result.
  void Finish();
  virtual void Complete() = 0;

 private:
  int64_t readyFrame_;
  bool completed_ = false;
};

class BundleOpenRequest : public FrameRequest {
 public:
  BundleOpenRequest(std::string path, uint64_t offset) : path_(std::move(path)), offset_(offset) {}
  // Null when the open failed.
  std::shared_ptr<Bundle> bundle();
  const std::string& error();

 private:
  void Complete() override;
  std::string path_;
  uint64_t offset_;
  std::shared_ptr<Bundle> bundle_;
  std::string error_;
};

class BundleLoadRequest : public FrameRequest {
 public:
  BundleLoadRequest(std::shared_ptr<Bundle> bundle, std::string name)
      : bundle_(std::move(bundle)), name_(std::move(name)) {}
  // As Bundle::LoadBytes, read from the bundle as it is at completion.
  const std::optional<std::string>& bytes();

 private:
  void Complete() override;
  std::shared_ptr<Bundle> bundle_;
  std::string name_;
  std::optional<std::string> bytes_;
};

}  // namespace engine
