#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "contentc/content_set.h"

namespace contentc {

// The bytes every content bundle file carries before its container; the game
// skips them.
inline constexpr std::string_view kBundlePrefix = "MFBUNDLE";
inline constexpr const char* kPlatform = "Android";
inline constexpr const char* kManifestBundle = "manifest.ab";

// The content bundles: bundle name to the urls it holds, in url order, and to
// the bundles it needs opened first. Throws ContentError for a url no bundle
// takes and for a dependency cycle between assets or between bundles.
struct BundleLayout {
  std::map<std::string, std::vector<std::string>> urlsOf;
  std::map<std::string, std::vector<std::string>> dependenciesOf;

  static BundleLayout Plan(const ContentSet& content);
};

// Writes the content folder: resources/, assets/indata and the bundles under
// assets/AssetBundle/Android/. It is written beside `out` and then swapped in,
// so a failed build leaves the previous content whole.
void WriteContent(const ContentSet& content, const std::filesystem::path& out);

}  // namespace contentc
