/*
 * Converts between gathered content and the manifest's three tables, encoding them for a build and
 * decoding them for display. An asset's id is its position in the asset table, and the bundle and
 * dependency tables refer to assets by that id alone, so the three are only meaningful together.
 */
#include "contentc/manifest_encoding.h"

#include <map>

#include "content/manifest_tables.h"
#include "contentc/content_error.h"
#include "contentc/content_writer.h"
#include "engine/bundle.h"

namespace contentc {
namespace {

using ResourceFramework::ManifestTables;

// A view, not a copy: the text must outlive the span.
std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string TableOf(engine::Bundle& manifest, const std::string& file, std::string_view name) {
  auto bytes = manifest.LoadBytes(name);
  if (!bytes) throw ContentError(file + ": no table \"" + std::string(name) + "\"");
  return std::move(*bytes);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> EncodeManifestTables(const ContentSet& content,
                                                                      const BundleLayout& layout) {
  ManifestTables tables;
  std::map<std::string, uint16_t> idOf;
  // The map is sorted by url, so the same set of urls gets the same ids. All ids are assigned
  // before the loops below, since a dependency may come later in the order than the asset that
  // names it.
  for (const auto& [url, asset] : content.bundled) {
    // Tested before adding, so the highest id is 65534 and the 65536th asset throws instead of
    // wrapping to 0.
    if (tables.assets.size() >= UINT16_MAX)
      throw ContentError(url + ": more assets than the manifest can name");
    idOf[url] = static_cast<uint16_t>(tables.assets.size());
    tables.assets.push_back(url);
  }
  for (const auto& [bundle, urls] : layout.urlsOf) {
    ResourceFramework::BundleRecord record{bundle, {}};
    // at() throws std::out_of_range for a url that is not in content.bundled, here and for
    // dependencies below.
    for (const auto& url : urls) record.assetIds.push_back(idOf.at(url));
    tables.bundles.push_back(std::move(record));
  }
  for (const auto& [url, asset] : content.bundled) {
    // Assets without dependencies get no record at all.
    if (asset.dependencies.empty()) continue;
    ResourceFramework::DependencyRecord record{idOf.at(url), {}};
    for (const auto& dependency : asset.dependencies) record.dependencyIds.push_back(idOf.at(dependency));
    tables.dependencies.push_back(std::move(record));
  }
  return {{std::string(ManifestTables::kAssetTableName), tables.AssetTableBytes()},
          {std::string(ManifestTables::kBundleTableName), tables.BundleTableBytes()},
          {std::string(ManifestTables::kDependencyTableName), tables.DependencyTableBytes()}};
}

nlohmann::ordered_json DecodeManifestTables(engine::Bundle& manifest, const std::string& file) {
  // These strings stay as locals because the parser is handed spans into them.
  const std::string assets = TableOf(manifest, file, ManifestTables::kAssetTableName);
  const std::string bundles = TableOf(manifest, file, ManifestTables::kBundleTableName);
  const std::string dependencies = TableOf(manifest, file, ManifestTables::kDependencyTableName);
  ManifestTables tables;
  try {
    tables = ResourceFramework::ParseManifestTables(Bytes(assets), Bytes(bundles), Bytes(dependencies));
  } catch (const ResourceFramework::ManifestTableError& e) {
    throw ContentError(file + ": " + e.what());
  }
  nlohmann::ordered_json shown;
  // ordered_json stores its members in a vector, so adding the next key can move this list and
  // invalidate the reference. Each list is therefore filled before the next one is created.
  auto& assetList = shown[std::string(ManifestTables::kAssetTableName)] = nlohmann::ordered_json::array();
  for (size_t id = 0; id < tables.assets.size(); ++id)
    assetList.push_back({{"id", id}, {"url", tables.assets[id]}});
  auto& bundleList = shown[std::string(ManifestTables::kBundleTableName)] = nlohmann::ordered_json::array();
  for (const auto& record : tables.bundles)
    bundleList.push_back({{"bundle", record.name}, {"assets", record.assetIds}});
  auto& dependencyList = shown[std::string(ManifestTables::kDependencyTableName)] =
      nlohmann::ordered_json::array();
  for (const auto& record : tables.dependencies)
    dependencyList.push_back({{"asset", record.assetId}, {"dependencies", record.dependencyIds}});
  return shown;
}

}  // namespace contentc
