#include "engine/content_listing.h"

#include <zlib.h>

#include <cstdio>
#include <set>
#include <sstream>

#include "engine/regular_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A content file far larger than any the compiler writes is damage too.
constexpr size_t kMaxFileBytes = 256 * 1024 * 1024;
constexpr size_t kMaxListingBytes = 4 * 1024 * 1024;

std::string Crc32(const std::string& bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  for (size_t done = 0; done < bytes.size();) {
    const uInt chunk = static_cast<uInt>(std::min<size_t>(bytes.size() - done, 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + done), chunk);
    done += chunk;
  }
  char text[9];
  std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc));
  return text;
}

std::string CheckFile(const fs::path& root, const std::string& path, const std::string& crc, size_t size) {
  const FileContents file = ReadRegularFile((root / path).string(), kMaxFileBytes);
  if (file.status == FileStatus::Missing) return path + " is missing";
  if (file.status != FileStatus::Read) return path + " cannot be read (" + file.error + ")";
  if (file.bytes.size() != size)
    return path + " has " + std::to_string(file.bytes.size()) + " bytes, not " + std::to_string(size);
  if (Crc32(file.bytes) != crc) return path + " is damaged (its bytes differ from the build's)";
  return "";
}

}  // namespace

std::string ContentListing::Describe(const fs::path& root) {
  std::set<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) paths.insert(fs::relative(entry.path(), root).generic_string());
  paths.erase(kFileName);
  std::string listing;
  for (const std::string& path : paths) {
    const FileContents file = ReadRegularFile((root / path).string(), kMaxFileBytes);
    listing += Crc32(file.bytes) + "\t" + std::to_string(file.bytes.size()) + "\t" + path + "\n";
  }
  return listing;
}

std::string ContentListing::Check(const fs::path& root) {
  const FileContents listing = ReadRegularFile((root / kFileName).string(), kMaxListingBytes);
  if (listing.status == FileStatus::Missing) return std::string(kFileName) + " is missing";
  if (listing.status != FileStatus::Read)
    return std::string(kFileName) + " cannot be read (" + listing.error + ")";
  std::istringstream lines(listing.bytes);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::istringstream fields(line);
    std::string crc, path;
    size_t size = 0;
    if (!(fields >> crc >> size) || !std::getline(fields >> std::ws, path) || crc.size() != 8 || path.empty())
      return std::string(kFileName) + " is damaged at line " + std::to_string(number);
    if (std::string damage = CheckFile(root, path, crc, size); !damage.empty()) return damage;
  }
  if (number == 0) return std::string(kFileName) + " lists no files";
  return "";
}

}  // namespace engine
