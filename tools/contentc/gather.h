#pragma once

#include <filesystem>

#include "contentc/authored_tables.h"
#include "contentc/content_set.h"

namespace contentc {

// assets/ read into memory: the tables compiled, the authored files of
// resources/, bundled/ and indata/ taken as they are (templates checked), and
// the generated art and sound added. Throws ContentError at the first fault.
struct GatheredContent {
  AuthoredTables tables;
  ContentSet content;
  std::vector<std::string> soundPaths;  // the game's sound paths, ".wav"
};

GatheredContent Gather(const std::filesystem::path& assets);

// Adds the generated pictures and sounds (generated.cpp).
void AddGeneratedArt(const std::filesystem::path& assets, const AuthoredTables& tables, ContentSet& content);
std::vector<std::string> AddGeneratedSound(const std::filesystem::path& assets, ContentSet& content);

}  // namespace contentc
