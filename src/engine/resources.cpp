/*
 * Finds an asset's file by its path without extension, reads it whole and hands the bytes to the
 * loader registered for the type. Results are cached by path and type in one process-wide state,
 * which also holds the root folder. A lookup that ends in null or an exception leaves no cache
 * entry, so the next call tries again.
 */
#include "engine/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct State {
  std::string root;
  // Shares ownership, so an asset stays loaded until SetRoot clears the map, even when nobody else
  // uses it.
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Asset>> cache;
};

State& TheState() {
  static State state;
  return state;
}

// Every file in the path's folder whose name without extension is the path's last part.
std::vector<fs::path> FilesWithStem(const fs::path& wanted) {
  // Stays empty when the folder is missing, since errors go to ec instead of being thrown. Only
  // the last extension is cut: "icon" matches icon.png but not icon.big.png.
  std::vector<fs::path> found;
  const std::string stem = wanted.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(wanted.parent_path(), ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().has_extension() && it->path().stem() == stem)
      found.push_back(it->path());
  // Directory order is unspecified; sorting keeps the ambiguity message the same from run to run.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

void Resources::SetRoot(std::string dir) {
  TheState().root = std::move(dir);
  TheState().cache.clear();
}

const std::string& Resources::Root() { return TheState().root; }

std::shared_ptr<Asset> Resources::Load(std::string_view path, std::type_index type) {
  State& state = TheState();
  auto key = std::make_pair(std::string(path), type);
  if (auto it = state.cache.find(key); it != state.cache.end()) return it->second;
  const AssetLoaders::Kind* kind = AssetLoaders::Find(type);
  if (!kind || state.root.empty() || path.empty()) return nullptr;

  std::vector<fs::path> files = FilesWithStem(fs::path(state.root) / key.first);
  if (files.empty()) return nullptr;
  // Checked before the extension, so two files of one stem throw even if only one suits the type.
  if (files.size() > 1) {
    std::string names;
    for (const auto& f : files) names += (names.empty() ? "" : ", ") + f.filename().string();
    throw AssetError("resources: '" + key.first + "' is ambiguous: " + names);
  }
  const auto& exts = kind->extensions;
  // An exact comparison, so ".PNG" does not match ".png".
  if (std::find(exts.begin(), exts.end(), files[0].extension().string()) == exts.end()) return nullptr;

  std::ifstream in(files[0], std::ios::binary);
  if (!in.is_open()) throw AssetError("resources: cannot read '" + files[0].string() + "'");
  // In one block: a character at a time, the game's sounds took most of its start-up.
  std::ostringstream bytes;
  // Inserting an empty buffer would set the output stream's fail bit; an empty file skips that and
  // reaches the loader as an empty string.
  if (in.peek() != std::ifstream::traits_type::eof()) bytes << in.rdbuf();
  if (in.bad()) throw AssetError("resources: cannot read '" + files[0].string() + "'");
  std::shared_ptr<Asset> asset = kind->load(key.first, std::move(bytes).str());
  if (!asset) return nullptr;
  asset->SetPath(key.first);
  // The key is moved from here, so every use of key.first has to come before.
  state.cache.emplace(std::move(key), asset);
  return asset;
}

}  // namespace engine
