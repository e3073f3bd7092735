#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ResourceFramework {

// The three tables of "manifest.ab" that say which content bundle holds each
// asset and which assets each asset needs first. Numbers are u16
// little-endian; a string is its UTF-8 byte count in 7-bit groups (lowest
// first, high bit on every byte but the last) and the bytes, with invalid
// UTF-8 read as U+FFFD.
//
//   asset table       N, then N urls; a url's position is its asset id
//   bundle table      B, then B records: bundle name, K, K asset ids
//   dependency table  D, then D records: M, asset id, M-1 dependency ids
//
// Bytes after the last record are ignored.

// A table that cannot be read. The message names the table and the byte
// offset where reading stopped, or the record that is wrong.
class ManifestTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BundleRecord {
  std::string name;
  std::vector<uint16_t> assetIds;
  friend bool operator==(const BundleRecord&, const BundleRecord&) = default;
};

struct DependencyRecord {
  uint16_t assetId = 0;
  std::vector<uint16_t> dependencyIds;  // in load order
  friend bool operator==(const DependencyRecord&, const DependencyRecord&) = default;
};

struct ManifestTables {
  static constexpr std::string_view kAssetTableName = "Assets/Temp/Resource.bytes";
  static constexpr std::string_view kBundleTableName = "Assets/Temp/Bundle.bytes";
  static constexpr std::string_view kDependencyTableName = "Assets/Temp/Dependency.bytes";

  std::vector<std::string> assets;
  std::vector<BundleRecord> bundles;
  std::vector<DependencyRecord> dependencies;

  // Throw std::invalid_argument when a count or a string does not fit the format.
  std::string AssetTableBytes() const;
  std::string BundleTableBytes() const;
  std::string DependencyTableBytes() const;

  friend bool operator==(const ManifestTables&, const ManifestTables&) = default;
};

// Each throws ManifestTableError where the bytes end too soon.
std::vector<std::string> ParseAssetTable(std::span<const uint8_t> bytes);
std::vector<BundleRecord> ParseBundleTable(std::span<const uint8_t> bytes);
std::vector<DependencyRecord> ParseDependencyTable(std::span<const uint8_t> bytes);
ManifestTables ParseManifestTables(std::span<const uint8_t> assetTable, std::span<const uint8_t> bundleTable,
                                   std::span<const uint8_t> dependencyTable);

// What the resource manager looks urls up in.
struct ManifestMaps {
  std::unordered_map<std::string, std::string> assetToBundle;
  // Urls in load order; empty for an asset whose record lists only itself.
  std::unordered_map<std::string, std::vector<std::string>> assetDependencies;
};

// Adds the tables' entries record by record. Throws ManifestTableError at the
// first record that names an asset id beyond the asset table or a url
// already listed in its table; the entries added before it stay.
void AddToMaps(const ManifestTables& tables, ManifestMaps& maps);

// Parses the three tables' bytes and adds them to maps.
void ReadManifestTables(std::span<const uint8_t> assetTable, std::span<const uint8_t> bundleTable,
                        std::span<const uint8_t> dependencyTable, ManifestMaps& maps);

}  // namespace ResourceFramework
