#include "engine/bundle_writer.h"

#include <cstdint>
#include <stdexcept>

#include "engine/atomic_file.h"
#include "engine/bundle.h"

namespace engine {

namespace {

void PutLittleEndian(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutText(std::string& out, const std::string& text) {
  PutLittleEndian(out, text.size(), 2);
  out += text;
}

}  // namespace

void BundleWriter::Add(std::string name, std::string typeName, std::string bytes) {
  if (name.empty()) throw std::invalid_argument("bundle asset name is empty");
  if (name.size() > Bundle::kMaxTextLength || typeName.size() > Bundle::kMaxTextLength)
    throw std::invalid_argument("bundle asset name or type name too long: " + name.substr(0, 64));
  for (const Item& item : items_)
    if (item.name == name) throw std::invalid_argument("bundle asset added twice: " + name);
  items_.push_back({std::move(name), std::move(typeName), std::move(bytes)});
}

std::string BundleWriter::ToBytes() const {
  std::string index;
  uint64_t indexSize = 0;
  for (const Item& item : items_)
    indexSize += Bundle::kEntryFixedSize + item.name.size() + item.typeName.size();
  uint64_t blobOffset = Bundle::kHeaderSize + indexSize;
  for (const Item& item : items_) {
    PutText(index, item.name);
    PutText(index, item.typeName);
    PutLittleEndian(index, blobOffset, 8);
    PutLittleEndian(index, item.bytes.size(), 8);
    blobOffset += item.bytes.size();
  }

  if (index.size() > UINT32_MAX || items_.size() > UINT32_MAX)
    throw std::length_error("bundle index too large for the format");
  std::string out(Bundle::kMagic);
  PutLittleEndian(out, Bundle::kVersion, 4);
  PutLittleEndian(out, items_.size(), 4);
  PutLittleEndian(out, index.size(), 4);
  out += index;
  for (const Item& item : items_) out += item.bytes;
  return out;
}

bool BundleWriter::WriteFile(const std::string& path, std::string& error) const {
  return WriteFileAtomically(path, ToBytes(), error);
}

}  // namespace engine
