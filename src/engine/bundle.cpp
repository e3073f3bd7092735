/*
 * Opens a container that begins at a given offset in a file, checks its header and index, and then
 * reads assets from it by name. Entry offsets count from the container's start, so each read of an
 * asset adds the container's own offset. Loading relies on the bounds checked at opening. The
 * request types put an open or a load off until its result is asked for; the work then runs inside
 * that call, and only the first time.
 */
#include "engine/bundle.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

namespace engine {

namespace {

uint64_t GetLittleEndian(const char* p, int bytes) {
  uint64_t value = 0;
  // Each byte passes through uint8_t first, since a negative char would otherwise fill the upper
  // bits with ones. The bytes 2C 01 give 300 on a machine of either byte order.
  for (int i = 0; i < bytes; ++i) value |= uint64_t(static_cast<uint8_t>(p[i])) << (8 * i);
  return value;
}

std::string Fault(const std::string& path, uint64_t at, const std::string& what) {
  return path + ": byte " + std::to_string(at) + ": " + what;
}

// Reads the index held in memory; `base` is the index's offset in the file.
class IndexReader {
 public:
  // Only a reference to the index is kept, so the string must outlive the reader.
  IndexReader(const std::string& index, uint64_t base) : index_(index), base_(base) {}
  uint64_t FileOffset() const { return base_ + pos_; }
  bool AtEnd() const { return pos_ == index_.size(); }
  uint64_t Left() const { return index_.size() - pos_; }

  // False when fewer than `bytes` are left.
  bool Number(int bytes, uint64_t& value) {
    // A failed read leaves the position alone, so FileOffset still names the field that was cut
    // short.
    if (Left() < uint64_t(bytes)) return false;
    value = GetLittleEndian(index_.data() + pos_, bytes);
    pos_ += bytes;
    return true;
  }
  // A u16 length and that many bytes; says what went wrong in `what`.
  bool Text(std::string& text, std::string& what) {
    uint64_t length = 0;
    if (!Number(2, length)) {
      what = "index entry truncated";
      return false;
    }
    if (length > Left()) {
      pos_ -= 2;  // the error names the length field
      what = "length " + std::to_string(length) + " runs past the index end";
      return false;
    }
    text.assign(index_, pos_, length);
    pos_ += length;
    return true;
  }

 private:
  const std::string& index_;
  uint64_t base_;
  uint64_t pos_ = 0;
};

}  // namespace

std::shared_ptr<Bundle> Bundle::Open(const std::string& path, uint64_t offset, std::string& error) {
  std::shared_ptr<Bundle> bundle(new Bundle());
  bundle->path_ = path;
  bundle->offset_ = offset;
  bundle->file_.open(path, std::ios::binary);
  if (!bundle->file_.is_open()) {
    error = path + ": cannot open the file";
    return nullptr;
  }
  bundle->file_.seekg(0, std::ios::end);
  auto end = bundle->file_.tellg();
  if (end < 0) {
    error = path + ": cannot read the file";
    return nullptr;
  }
  if (!bundle->ReadIndex(uint64_t(end), error)) return nullptr;
  return bundle;
}

bool Bundle::ReadIndex(uint64_t fileSize, std::string& error) {
  auto fail = [&](uint64_t at, const std::string& what) {
    error = Fault(path_, at, what);
    return false;
  };
  // The offset is compared first because the subtraction is unsigned and would wrap to a huge
  // size.
  if (offset_ > fileSize || fileSize - offset_ < kHeaderSize) return fail(offset_, "header truncated");
  const uint64_t containerSize = fileSize - offset_;
  char header[kHeaderSize];
  file_.seekg(std::streamoff(offset_));
  if (!file_.read(header, kHeaderSize)) return fail(offset_, "cannot read the header");
  if (std::string_view(header, kMagic.size()) != kMagic) return fail(offset_, "wrong magic");
  uint64_t version = GetLittleEndian(header + 4, 4);
  uint64_t count = GetLittleEndian(header + 8, 4);
  uint64_t indexSize = GetLittleEndian(header + 12, 4);
  if (version != kVersion) return fail(offset_ + 4, "unknown version " + std::to_string(version));
  if (indexSize > containerSize - kHeaderSize)
    return fail(offset_ + 12, "index of " + std::to_string(indexSize) + " bytes runs past the end");
  // Tested before memory is reserved for the entries, so that a wrong count cannot ask for far
  // more than the index could hold.
  if (count > indexSize / kEntryFixedSize)
    return fail(offset_ + 8, "asset count " + std::to_string(count) + " too large for the index");

  // Bounded by the file's real size, checked above.
  std::string index(indexSize, '\0');
  if (!file_.read(index.data(), std::streamsize(indexSize)))
    return fail(offset_ + kHeaderSize, "cannot read the index");

  // Counted from the container's start, like the entry offsets compared with it below.
  const uint64_t blobsStart = kHeaderSize + indexSize;
  IndexReader in(index, offset_ + kHeaderSize);
  entries_.reserve(count);
  for (uint64_t i = 0; i < count; ++i) {
    Entry entry;
    std::string what;
    uint64_t entryAt = in.FileOffset();
    if (!in.Text(entry.name, what) || !in.Text(entry.typeName, what)) return fail(in.FileOffset(), what);
    if (entry.name.empty()) return fail(entryAt, "empty asset name");
    uint64_t blobAt = in.FileOffset();
    if (!in.Number(8, entry.offset) || !in.Number(8, entry.size))
      return fail(in.FileOffset(), "index entry truncated");
    // The size is held against what remains after the offset, because adding two 64-bit numbers
    // from the file could wrap. In a container of 1000 bytes, an asset at 900 may have at most 100
    // bytes, and an empty one may sit at 1000.
    if (entry.offset < blobsStart || entry.offset > containerSize ||
        entry.size > containerSize - entry.offset)
      return fail(blobAt, "asset '" + entry.name + "' lies outside the blobs");
    // The map stores the position the entry is about to take, so this has to come before the push,
    // which also moves the name away.
    if (!byName_.emplace(entry.name, entries_.size()).second)
      return fail(entryAt, "duplicate asset name '" + entry.name + "'");
    entries_.push_back(std::move(entry));
  }
  if (!in.AtEnd())
    return fail(in.FileOffset(), std::to_string(in.Left()) + " bytes after the last index entry");
  return true;
}

std::shared_ptr<BundleOpenRequest> Bundle::OpenAsync(const std::string& path, uint64_t offset) {
  return std::make_shared<BundleOpenRequest>(path, offset);
}

std::vector<std::string> Bundle::AllAssetNames() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const Entry& entry : entries_) names.push_back(entry.name);
  return names;
}

const Bundle::Entry* Bundle::Find(std::string_view name) const {
  auto it = byName_.find(name);
  // The pointer leads into entries_ and is no longer valid after Close.
  return it == byName_.end() ? nullptr : &entries_[it->second];
}

std::optional<std::string> Bundle::LoadBytes(std::string_view name) {
  const Entry* entry = Find(name);
  if (!entry) return std::nullopt;
  // Bounded by the file's size at open.
  std::string bytes(entry->size, '\0');
  // Error flags left by an earlier read would make this seek and read fail as well.
  file_.clear();
  file_.seekg(std::streamoff(offset_ + entry->offset));
  if (!file_.read(bytes.data(), std::streamsize(entry->size))) {
    file_.clear();
    Log::Error(Fault(path_, offset_ + entry->offset, "cannot read asset '" + entry->name + "'"));
    return std::nullopt;
  }
  return bytes;
}

std::shared_ptr<BundleLoadRequest> Bundle::LoadBytesAsync(std::string name) {
  // shared_from_this needs a bundle that a shared_ptr already owns, as one from Open is.
  return std::make_shared<BundleLoadRequest>(shared_from_this(), std::move(name));
}

void Bundle::Close() {
  file_.close();
  // With the names gone, later loads find no entry and return nothing without touching the file;
  // so does a load request made earlier but not yet completed.
  byName_.clear();
  entries_.clear();
}

// A request made in frame 10 is ready in frame 11. Without an engine there are no frames to count,
// and it is ready at once.
FrameRequest::FrameRequest() : readyFrame_(Engine::HasCurrent() ? Time::FrameCount() + 1 : 0) {}

bool FrameRequest::done() const {
  return completed_ || !Engine::HasCurrent() || Time::FrameCount() >= readyFrame_;
}

void FrameRequest::Finish() {
  // A result may be asked for before done() is true; the work then runs at once, and later calls
  // return here with the stored result in place.
  if (completed_) return;
  completed_ = true;
  Complete();
}

std::shared_ptr<Bundle> BundleOpenRequest::bundle() {
  Finish();
  return bundle_;
}

const std::string& BundleOpenRequest::error() {
  Finish();
  return error_;
}

void BundleOpenRequest::Complete() { bundle_ = Bundle::Open(path_, offset_, error_); }

const std::optional<std::string>& BundleLoadRequest::bytes() {
  Finish();
  return bytes_;
}

void BundleLoadRequest::Complete() { bytes_ = bundle_->LoadBytes(name_); }

}  // namespace engine
