#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The list of every file of a compiled content folder with its size and
// CRC-32, written last by the content compiler, so that the game names a
// missing, cut or altered file when it starts rather than failing later.
// One line a file: "<crc32 as 8 hex digits>\t<size>\t<path below the folder>".
class ContentListing {
 public:
  static constexpr const char* kFileName = "content.crc";

  // The listing of every file below root (the listing itself excepted).
  static std::string Describe(const std::filesystem::path& root);

  // What is wrong with the folder, in one line naming the file, or an empty
  // string when every listed file is there whole.
  static std::string Check(const std::filesystem::path& root);
};

}  // namespace engine
