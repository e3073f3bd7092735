#pragma once

#include <map>
#include <string>
#include <vector>

namespace contentc {

// One asset of a bundle: its engine type name, its bytes, and the urls of the
// assets it needs loaded first (in load order).
struct PackedAsset {
  std::string typeName;
  std::string bytes;
  std::vector<std::string> dependencies;
};

// Everything the content folder will hold, in memory, so that it is checked
// whole before a byte is written.
struct ContentSet {
  // Built-in resources: path below resources/, with its extension.
  std::map<std::string, std::string> resources;
  // The built-in content bundle: full project paths "Assets/AssetsPackage/...".
  std::map<std::string, PackedAsset> indata;
  // Assets of the content bundles, by url.
  std::map<std::string, PackedAsset> bundled;
  // Which content bundle holds a url: the longest matching prefix wins.
  std::map<std::string, std::string> bundleOfPrefix;
};

// The engine type an asset of this file name loads as: "Texture" for
// pictures, "Template" for ".prefab", "TextAsset" for ".bytes", ...
// Empty for a kind the content does not ship.
std::string TypeNameForFile(const std::string& fileName);

}  // namespace contentc
