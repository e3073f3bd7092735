// The manifest's three tables. An input is split as ManifestInput says.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/manifest_tables.h"
#include "engine/log.h"
#include "fuzz_support.h"
#include "manifest_input.h"

namespace {

using namespace ResourceFramework;
using fuzz::Require;

// Borrows the string's memory, so the text must outlive the span. A temporary passed here would
// leave it dangling once the full expression ends.
std::span<const std::uint8_t> AsBytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The parsed table, or none when the parser refused the bytes with an error
// naming the table.
template <class Parse>
auto TryParse(Parse parse, std::span<const std::uint8_t> bytes, std::string_view table)
    -> std::optional<decltype(parse(bytes))> {
  // Only ManifestTableError counts as a refusal. Any other exception leaves the target and shows
  // up as a crash.
  try {
    return parse(bytes);
  } catch (const ManifestTableError& e) {
    Require(std::string_view(e.what()).starts_with(std::string(table) + ": byte "),
            "a table error names the table and the byte");
    return std::nullopt;
  }
}

// Damage the parser repairs (invalid UTF-8, long length prefixes, an id
// count of 0) and bytes after the last record are not kept, so a table
// need not rewrite to its input; the rewrite must read back as itself.
void CheckRewrite(const ManifestTables& tables) {
  // Kept in locals because AsBytes only borrows them, and because they are compared with the
  // second rewrite below.
  const std::string assets = tables.AssetTableBytes();
  const std::string bundles = tables.BundleTableBytes();
  const std::string dependencies = tables.DependencyTableBytes();
  const ManifestTables again = ParseManifestTables(AsBytes(assets), AsBytes(bundles), AsBytes(dependencies));
  // Equal tables show that no content is lost, and the equal bytes checked next show that writing
  // is stable.
  Require(again == tables, "rewritten tables read back as themselves");
  Require(again.AssetTableBytes() == assets && again.BundleTableBytes() == bundles &&
              again.DependencyTableBytes() == dependencies,
          "rewritten tables rewrite to the same bytes");
}

// The maps hold exactly what the tables say.
void CheckMaps(const ManifestTables& tables, const ManifestMaps& maps) {
  // Counts every id in every bundle. With bundles {0, 1} and {2} it reaches 3, and the map must
  // then hold 3 urls. Had one url been listed twice, the map would hold fewer, so AddToMaps must
  // refuse such tables rather than let the later entry win.
  std::size_t listed = 0;
  for (const BundleRecord& bundle : tables.bundles) {
    for (const std::uint16_t id : bundle.assetIds) {
      // Checked before the unchecked tables.assets[id] on the next line. The dependency loop uses
      // at() instead, which throws on a bad id.
      Require(id < tables.assets.size(), "a mapped asset id lies in the asset table");
      const auto found = maps.assetToBundle.find(tables.assets[id]);
      Require(found != maps.assetToBundle.end() && found->second == bundle.name, "a url maps to its bundle");
    }
    listed += bundle.assetIds.size();
  }
  Require(maps.assetToBundle.size() == listed, "each listed url is mapped once");
  // By the same counting, two records for one asset must have been refused, as they would share a
  // single map entry.
  Require(maps.assetDependencies.size() == tables.dependencies.size(), "each dependency record is mapped");
  for (const DependencyRecord& record : tables.dependencies) {
    const auto found = maps.assetDependencies.find(tables.assets.at(record.assetId));
    Require(found != maps.assetDependencies.end() && found->second.size() == record.dependencyIds.size(),
            "an asset maps to its dependencies");
    for (std::size_t i = 0; i < record.dependencyIds.size(); ++i)
      Require(found->second[i] == tables.assets.at(record.dependencyIds[i]), "dependencies keep their order");
  }
}

// The maps, or the error that stopped them; ReadManifestTables must agree.
void CheckAddToMaps(const ManifestTables& tables, const ManifestInput& input) {
  // Adds the parsed tables to empty maps first and keeps the error text if that fails. Then it
  // reads the raw bytes into a second, separate set of maps and compares the outcomes.
  ManifestMaps maps;
  std::optional<std::string> failure;
  try {
    AddToMaps(tables, maps);
    // Reached only when AddToMaps did not throw, so the maps are complete here.
    CheckMaps(tables, maps);
  } catch (const ManifestTableError& e) {
    const std::string_view what = e.what();
    // The asset table is not accepted as a source, since only bundle and dependency records refer
    // to other entries.
    Require(what.starts_with(std::string(ManifestTables::kBundleTableName) + ": record ") ||
                what.starts_with(std::string(ManifestTables::kDependencyTableName) + ": record "),
            "a map error names the table and the record");
    failure = what;
  }

  ManifestMaps read;
  try {
    ReadManifestTables(input.assets, input.bundles, input.dependencies, read);
    // If adding failed, reading must not get this far, hence the test of failure first. Require
    // aborts instead of throwing, so the catch below cannot hide a broken check.
    Require(!failure && read.assetToBundle == maps.assetToBundle &&
                read.assetDependencies == maps.assetDependencies,
            "reading the tables gives what parsing and adding them gives");
  } catch (const ManifestTableError& e) {
    // An empty optional never equals a string, so this also catches reading that fails where
    // adding succeeded.
    Require(failure == e.what(), "reading the tables fails as adding them does");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Any input splits, even an empty one, so no bytes are turned away before the parsers see them.
  const ManifestInput input = SplitManifestInput({data, size});
  const auto assets = TryParse(ParseAssetTable, input.assets, ManifestTables::kAssetTableName);
  const auto bundles = TryParse(ParseBundleTable, input.bundles, ManifestTables::kBundleTableName);
  const auto dependencies =
      TryParse(ParseDependencyTable, input.dependencies, ManifestTables::kDependencyTableName);

  // One refused table is enough: the joint parser must then throw too. Nothing is left to rewrite
  // or map, so the input is done.
  if (!assets || !bundles || !dependencies) {
    bool refused = false;
    try {
      ParseManifestTables(input.assets, input.bundles, input.dependencies);
    } catch (const ManifestTableError&) {
      refused = true;
    }
    Require(refused, "the three tables fail together when one fails");
    return 0;
  }
  // Not inside a try, because all three tables have just parsed on their own. An error here
  // escapes and is reported as a crash.
  const ManifestTables tables = ParseManifestTables(input.assets, input.bundles, input.dependencies);
  Require(tables.assets == *assets && tables.bundles == *bundles && tables.dependencies == *dependencies,
          "the three tables parse together as they do apart");
  CheckRewrite(tables);
  CheckAddToMaps(tables, input);
  return 0;
}
