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

// Parses every template as the game will, with the assets it names made from
// the gathered bytes, so a wrong field or a missing picture fails the build.
// Built-in templates are the ".json" files below "Scenes/" and "Prefab/".
void CheckTemplates(const ContentSet& content);

// The asset paths a template names, in order of first mention.
std::vector<std::string> TemplateReferences(const std::string& templateBytes);

// Adds the generated pictures and sounds (generated.cpp).
void AddGeneratedArt(const std::filesystem::path& assets, const AuthoredTables& tables, ContentSet& content);
std::vector<std::string> AddGeneratedSound(const std::filesystem::path& assets, ContentSet& content);

}  // namespace contentc
