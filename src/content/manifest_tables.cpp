/*
 * Translates three binary manifest tables to records and back, and joins the records into lookup
 * maps. Reader and Writer hold the byte format: little-endian 16-bit numbers, and strings behind a
 * variable-length prefix. Bundles and dependencies refer to assets by position in the asset table,
 * so the three tables belong together and the order of assets matters. Parsing does not check
 * those ids; UrlOf does, when AddToMaps turns them into urls. Bad file contents raise
 * ManifestTableError, while values that cannot be written raise std::invalid_argument.
 */
#include "content/manifest_tables.h"

#include <algorithm>
#include <limits>

#include "content/table_reader.h"

namespace ResourceFramework {
namespace {

constexpr size_t kMaxCount = std::numeric_limits<uint16_t>::max();

// Bounds-checked reads over one table's bytes.
class Reader {
 public:
  Reader(std::string_view table, std::span<const uint8_t> bytes) : table_(table), bytes_(bytes) {}

  uint16_t U16(std::string_view what) {
    Need(2, what);
    const uint16_t value = uint16_t(bytes_[offset_] | bytes_[offset_ + 1] << 8);
    offset_ += 2;
    return value;
  }

  std::string String(std::string_view what) {
    // Marks the prefix, not the text, because TableReader below parses the prefix again.
    const size_t start = offset_;
    const uint64_t length = LengthPrefix(what);
    Need(length, what);
    offset_ += length;
    // TableReader holds the one UTF-8 repair; it reads the string again from
    // bytes already known to hold it whole.
    return TableReader(table_, bytes_.subspan(start, offset_ - start)).ReadString();
  }

  std::vector<uint16_t> Ids(size_t count, std::string_view what) {
    std::vector<uint16_t> ids;
    // An id takes two bytes: a count of 60000 with 10 bytes left reserves 5, and the sixth read
    // throws.
    ids.reserve(std::min(count, Left() / 2));
    for (size_t i = 0; i < count; ++i) ids.push_back(U16(what));
    return ids;
  }

  // Reserving by a count read from the file must not trust it further than
  // the bytes left could hold.
  size_t Left() const { return bytes_.size() - offset_; }

 private:
  void Need(uint64_t count, std::string_view what) const {
    // Comparing with the bytes left, rather than adding to offset_, keeps a huge count from
    // wrapping around.
    if (count <= Left()) return;
    throw ManifestTableError(std::string(table_) + ": byte " + std::to_string(offset_) + ": " +
                             std::string(what) + " runs past the end (needs " + std::to_string(count) +
                             " bytes, " + std::to_string(Left()) + " left)");
  }

  // At most five groups: the length of a string is a 32-bit count.
  uint64_t LengthPrefix(std::string_view what) {
    // Wide enough for five 7-bit groups, 35 bits, which a 32-bit value would cut off.
    uint64_t value = 0;
    for (int group = 0; group < 5; ++group) {
      Need(1, what);
      const uint8_t byte = bytes_[offset_++];
      // Low group first, with the top bit meaning more follow: AC 02 gives 0x2C + (2 << 7) = 300.
      value |= uint64_t(byte & 0x7F) << (7 * group);
      if ((byte & 0x80) == 0) return value;
    }
    // Five bytes have been consumed, so offset_ - 5 is where the prefix began.
    throw ManifestTableError(std::string(table_) + ": byte " + std::to_string(offset_ - 5) + ": " +
                             std::string(what) + " has a length prefix longer than five bytes");
  }

  std::string_view table_;
  std::span<const uint8_t> bytes_;
  size_t offset_ = 0;
};

// Builds one table's bytes in the form Reader takes apart. The table name serves the error
// messages.
class Writer {
 public:
  explicit Writer(std::string_view table) : table_(table) {}

  void U16(size_t value, std::string_view what) {
    if (value > kMaxCount)
      throw std::invalid_argument(std::string(table_) + ": " + std::string(what) + " " +
                                  std::to_string(value) + " does not fit in 16 bits");
    bytes_.push_back(char(value & 0xFF));
    bytes_.push_back(char(value >> 8));
  }
  void String(std::string_view text) {
    if (text.size() > size_t(std::numeric_limits<int32_t>::max()))
      throw std::invalid_argument(std::string(table_) + ": string too long");
    uint64_t length = text.size();
    // Runs at least once, so an empty string still gets its one zero length byte; 300 becomes AC
    // 02.
    do {
      const uint8_t group = length & 0x7F;
      length >>= 7;
      bytes_.push_back(char(length ? group | 0x80 : group));
    } while (length);
    bytes_ += text;
  }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string_view table_;
  std::string bytes_;
};

std::string RecordError(std::string_view table, size_t record, std::string_view what) {
  return std::string(table) + ": record " + std::to_string(record) + ": " + std::string(what);
}

// Ids are zero-based: with 3 assets, 0 to 2 are valid. The returned reference points into
// tables.assets and must not be kept past a change to that vector.
const std::string& UrlOf(const ManifestTables& tables, std::string_view table, size_t record, uint16_t id) {
  if (id >= tables.assets.size())
    throw ManifestTableError(RecordError(table, record,
                                         "asset id " + std::to_string(id) + " is beyond the asset table (" +
                                             std::to_string(tables.assets.size()) + " assets)"));
  return tables.assets[id];
}

// Inverts the bundle lists into a map from url to bundle name. A bundle without assets leaves no
// entry.
void AddBundles(const ManifestTables& tables, ManifestMaps& maps) {
  constexpr std::string_view table = ManifestTables::kBundleTableName;
  for (size_t record = 0; record < tables.bundles.size(); ++record) {
    const BundleRecord& bundle = tables.bundles[record];
    for (uint16_t id : bundle.assetIds) {
      const std::string& url = UrlOf(tables, table, record, id);
      // The emplace fails for a url already in maps, whether from this set of tables or an earlier
      // one, so an asset belongs to one bundle.
      if (!maps.assetToBundle.emplace(url, bundle.name).second)
        throw ManifestTableError(
            RecordError(table, record, "bundle '" + bundle.name + "': url '" + url + "' is listed twice"));
    }
  }
}

// Stores each asset's listed dependencies as urls, in file order. A record without dependencies
// still gets an entry, with an empty list.
void AddDependencies(const ManifestTables& tables, ManifestMaps& maps) {
  constexpr std::string_view table = ManifestTables::kDependencyTableName;
  for (size_t record = 0; record < tables.dependencies.size(); ++record) {
    const DependencyRecord& entry = tables.dependencies[record];
    const std::string& url = UrlOf(tables, table, record, entry.assetId);
    std::vector<std::string> urls;
    urls.reserve(entry.dependencyIds.size() + 1);
    for (uint16_t id : entry.dependencyIds) urls.push_back(UrlOf(tables, table, record, id));
    if (!maps.assetDependencies.emplace(url, std::move(urls)).second)
      throw ManifestTableError(RecordError(table, record, "url '" + url + "' is listed twice"));
  }
}

}  // namespace

std::string ManifestTables::AssetTableBytes() const {
  Writer out(kAssetTableName);
  out.U16(assets.size(), "asset count");
  for (const std::string& url : assets) out.String(url);
  return out.Take();
}

std::string ManifestTables::BundleTableBytes() const {
  Writer out(kBundleTableName);
  out.U16(bundles.size(), "bundle count");
  for (const BundleRecord& bundle : bundles) {
    out.String(bundle.name);
    out.U16(bundle.assetIds.size(), "asset count of bundle " + bundle.name);
    for (uint16_t id : bundle.assetIds) out.U16(id, "asset id");
  }
  return out.Take();
}

std::string ManifestTables::DependencyTableBytes() const {
  Writer out(kDependencyTableName);
  out.U16(dependencies.size(), "record count");
  for (const DependencyRecord& record : dependencies) {
    // The asset itself is counted: asset 2 with dependencies 4 and 7 is written as 3, 2, 4, 7.
    // That leaves room for at most 65534 dependencies.
    out.U16(record.dependencyIds.size() + 1, "id count of asset " + std::to_string(record.assetId));
    out.U16(record.assetId, "asset id");
    for (uint16_t id : record.dependencyIds) out.U16(id, "asset id");
  }
  return out.Take();
}

std::vector<std::string> ParseAssetTable(std::span<const uint8_t> bytes) {
  Reader in(ManifestTables::kAssetTableName, bytes);
  const uint16_t count = in.U16("asset count");
  std::vector<std::string> urls;
  // A string has at least one prefix byte, so the bytes left bound the number of urls.
  urls.reserve(std::min<size_t>(count, in.Left()));
  for (size_t i = 0; i < count; ++i) urls.push_back(in.String("url of asset " + std::to_string(i)));
  return urls;
}

std::vector<BundleRecord> ParseBundleTable(std::span<const uint8_t> bytes) {
  Reader in(ManifestTables::kBundleTableName, bytes);
  const uint16_t count = in.U16("bundle count");
  std::vector<BundleRecord> records;
  for (size_t i = 0; i < count; ++i) {
    const std::string record = "record " + std::to_string(i);
    BundleRecord bundle;
    bundle.name = in.String(record + " bundle name");
    const uint16_t assets = in.U16(record + " asset count");
    bundle.assetIds = in.Ids(assets, record + " asset id");
    records.push_back(std::move(bundle));
  }
  return records;
}

std::vector<DependencyRecord> ParseDependencyTable(std::span<const uint8_t> bytes) {
  Reader in(ManifestTables::kDependencyTableName, bytes);
  const uint16_t count = in.U16("record count");
  std::vector<DependencyRecord> records;
  for (size_t i = 0; i < count; ++i) {
    const std::string record = "record " + std::to_string(i);
    DependencyRecord entry;
    // The asset id is read even when this count is 0. A count of 3 means two dependency ids follow
    // it.
    const uint16_t ids = in.U16(record + " id count");
    entry.assetId = in.U16(record + " asset id");
    // The count includes the asset itself; 0 and 1 both mean no dependencies.
    entry.dependencyIds = in.Ids(ids > 1 ? ids - 1 : 0, record + " dependency id");
    records.push_back(std::move(entry));
  }
  return records;
}

ManifestTables ParseManifestTables(std::span<const uint8_t> assetTable, std::span<const uint8_t> bundleTable,
                                   std::span<const uint8_t> dependencyTable) {
  // Braces evaluate left to right, so when the asset table and a later one are both damaged, the
  // asset table's error is thrown.
  return {ParseAssetTable(assetTable), ParseBundleTable(bundleTable), ParseDependencyTable(dependencyTable)};
}

// Adds to what maps already holds. If either step throws, entries added before that stay.
void AddToMaps(const ManifestTables& tables, ManifestMaps& maps) {
  AddBundles(tables, maps);
  AddDependencies(tables, maps);
}

void ReadManifestTables(std::span<const uint8_t> assetTable, std::span<const uint8_t> bundleTable,
                        std::span<const uint8_t> dependencyTable, ManifestMaps& maps) {
  // All parsing finishes before maps is touched, so a table cut short leaves maps unchanged.
  AddToMaps(ParseManifestTables(assetTable, bundleTable, dependencyTable), maps);
}

}  // namespace ResourceFramework
