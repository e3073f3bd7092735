#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "contentc/content_set.h"

namespace engine {
class Bundle;
}

namespace contentc {

struct BundleLayout;

// The three tables of "manifest.ab", as (asset name, bytes): every bundled
// url with an asset id, each bundle's ids, and each asset's dependencies.
std::vector<std::pair<std::string, std::string>> EncodeManifestTables(const ContentSet& content,
                                                                      const BundleLayout& layout);

// The three tables read back from an open "manifest.ab", as JSON: the asset
// urls with their ids, each bundle's assets, and each asset's dependencies.
// Throws the reader's error, naming the table and the offset, for damage.
nlohmann::ordered_json DecodeManifestTables(engine::Bundle& manifest, const std::string& file);

}  // namespace contentc
