/*
 * Writes, parses and damages the three binary manifest tables and checks the bytes, the records
 * and the error texts. A ManifestTables turns itself into bytes, ParseManifestTables() turns bytes
 * back into records, and AddToMaps() joins the numeric ids to the urls of the asset table;
 * ReadManifestTables() goes from bytes to maps in one call. Ids are positions in the asset table,
 * so the bundle and dependency tables mean nothing without it. Errors in the byte stream name a
 * byte offset, while ids or urls that do not fit name the record.
 */
#include "content/manifest_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ResourceFramework::BundleRecord;
using ResourceFramework::DependencyRecord;
using ResourceFramework::ManifestMaps;
using ResourceFramework::ManifestTableError;
using ResourceFramework::ManifestTables;
using namespace std::string_literals;

// A view, not a copy: the string must outlive its use. A temporary passed in lives until the end
// of the full expression, which covers a parse call.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Five assets in two bundles; the panel needs the atlas, then the font; the
// font's record lists only itself.
ManifestTables Sample() {
  return {{"Assets/UI/Panel.prefab", "Assets/UI/Atlas.png", "Assets/UI/Font.ttf", "Assets/Item/1.png",
           "Assets/Item/2.png"},
          {{"ui", {0, 1, 2}}, {"item", {3, 4}}},
          {{0, {1, 2}}, {2, {}}}};
}

// Only ManifestTableError is turned into text; another exception passes through and fails the
// test.
std::string Message(const std::function<void()>& read) {
  try {
    read();
  } catch (const ManifestTableError& e) {
    return e.what();
  }
  return "no error";
}

TEST(ManifestTablesTest, WritesTheLayoutTheReaderExpects) {
  // The second asset is one character of two bytes, which shows that the length prefix counts
  // bytes.
  const ManifestTables tables{{"a", "\xC3\xA9"}, {{"ui", {1, 0x0102}}}, {{1, {0}}}};
  EXPECT_EQ(tables.AssetTableBytes(),
            "\x02\x00\x01"
            "a"
            "\x02\xC3\xA9"s);
  // One bundle, the name's length and text, two ids, then 1 and 0x0102, each low byte first.
  EXPECT_EQ(tables.BundleTableBytes(), "\x01\x00\x02ui\x02\x00\x01\x00\x02\x01"s);
  // The id count includes the asset itself: the record of asset 1 with one dependency is written
  // as count 2, ids 1 and 0.
  EXPECT_EQ(tables.DependencyTableBytes(), "\x01\x00\x02\x00\x01\x00\x00\x00"s);
  // Lengths of 128 bytes and more take a second prefix byte.
  const ManifestTables longName{{std::string(200, 'x')}, {}, {}};
  // 200 is split into seven-bit groups, lowest first: 0x48 with the high bit set gives C8, and the
  // remaining 1 follows.
  EXPECT_EQ(longName.AssetTableBytes().substr(0, 4), "\x01\x00\xC8\x01"s);
}

TEST(ManifestTablesTest, ParsesWhatItWritesAndBuildsTheMaps) {
  const ManifestTables tables = Sample();
  const ManifestTables parsed = ResourceFramework::ParseManifestTables(Bytes(tables.AssetTableBytes()),
                                                                       Bytes(tables.BundleTableBytes()),
                                                                       Bytes(tables.DependencyTableBytes()));
  EXPECT_EQ(parsed, tables);

  ManifestMaps maps;
  ResourceFramework::AddToMaps(parsed, maps);
  EXPECT_EQ(maps.assetToBundle.size(), 5u);
  EXPECT_EQ(maps.assetToBundle.at("Assets/UI/Atlas.png"), "ui");
  EXPECT_EQ(maps.assetToBundle.at("Assets/Item/2.png"), "item");
  EXPECT_EQ(maps.assetDependencies.at("Assets/UI/Panel.prefab"),
            (std::vector<std::string>{"Assets/UI/Atlas.png", "Assets/UI/Font.ttf"}));
  EXPECT_TRUE(maps.assetDependencies.at("Assets/UI/Font.ttf").empty());
  // An asset without a dependency record has no entry, unlike the font, whose record gives an
  // empty list.
  EXPECT_FALSE(maps.assetDependencies.contains("Assets/Item/1.png"));
}

TEST(ManifestTablesTest, ReadsStringsAsUtf8WithInvalidSequencesReplaced) {
  // The prefix 6 covers two characters of three bytes each. In the second string the byte FF,
  // which cannot occur in UTF-8, is replaced by U+FFFD, which is EF BF BD in bytes.
  EXPECT_EQ(ResourceFramework::ParseAssetTable(Bytes("\x02\x00\x06\xE6\x96\x87\xE5\xAD\x97\x03"
                                                     "a\xFF"
                                                     "b"s)),
            (std::vector<std::string>{"文字",
                                      "a\xEF\xBF\xBD"
                                      "b"}));
}

TEST(ManifestTablesTest, DependencyCountsOfZeroAndOneMeanNoDependencies) {
  // M = 0 and M = 1 records still carry the asset id.
  auto records = ResourceFramework::ParseDependencyTable(Bytes("\x02\x00\x00\x00\x03\x00\x01\x00\x04\x00"s));
  EXPECT_EQ(records, (std::vector<DependencyRecord>{{3, {}}, {4, {}}}));
}

TEST(ManifestTablesTest, BytesAfterTheLastRecordAreIgnored) {
  const ManifestTables tables = Sample();
  const std::string tail = "trailing junk";
  EXPECT_EQ(ResourceFramework::ParseManifestTables(Bytes(tables.AssetTableBytes() + tail),
                                                   Bytes(tables.BundleTableBytes() + tail),
                                                   Bytes(tables.DependencyTableBytes() + tail)),
            tables);
}

TEST(ManifestTablesTest, TruncatedTablesNameTheTableAndTheByteOffset) {
  const ManifestTables tables = Sample();
  struct Case {
    std::string bytes;
    std::function<void(std::span<const uint8_t>)> parse;
  };
  const std::vector<Case> cases = {
      {tables.AssetTableBytes(), [](auto b) { ResourceFramework::ParseAssetTable(b); }},
      {tables.BundleTableBytes(), [](auto b) { ResourceFramework::ParseBundleTable(b); }},
      {tables.DependencyTableBytes(), [](auto b) { ResourceFramework::ParseDependencyTable(b); }},
  };
  // Every cut short of the whole table fails, however it falls.
  for (const Case& c : cases)
    for (size_t length = 0; length < c.bytes.size(); ++length) {
      SCOPED_TRACE(length);
      EXPECT_THROW(c.parse(Bytes(c.bytes.substr(0, length))), ManifestTableError);
    }
  EXPECT_EQ(Message([] { ResourceFramework::ParseAssetTable(Bytes("\x01"s)); }),
            "Assets/Temp/Resource.bytes: byte 0: asset count runs past the end (needs 2 bytes, 1 left)");
  // The offset is where the text starts, after its prefix at byte 4: five bytes are promised and
  // two remain.
  EXPECT_EQ(Message([] {
              ResourceFramework::ParseAssetTable(
                  Bytes("\x02\x00\x01"
                        "a\x05"
                        "ab"s));
            }),
            "Assets/Temp/Resource.bytes: byte 5: url of asset 1 runs past the end (needs 5 bytes, 2 left)");
  // Count, name, id count and the first id take bytes 0 to 8, so byte 9 holds half of the second
  // id.
  EXPECT_EQ(
      Message([] { ResourceFramework::ParseBundleTable(Bytes("\x01\x00\x02ui\x02\x00\x01\x00\x02"s)); }),
      "Assets/Temp/Bundle.bytes: byte 9: record 0 asset id runs past the end (needs 2 bytes, 1 left)");
  EXPECT_EQ(
      Message([] { ResourceFramework::ParseDependencyTable(Bytes("\x01\x00\x03\x00\x01"s)); }),
      "Assets/Temp/Dependency.bytes: byte 4: record 0 asset id runs past the end (needs 2 bytes, 1 left)");
}

TEST(ManifestTablesTest, HugeDeclaredSizesFailWithoutReadingPastTheEnd) {
  // Five prefix bytes give 0xFFFFFFFF, the largest 32-bit length; it must be compared with the
  // bytes left without overflowing.
  EXPECT_EQ(Message([] { ResourceFramework::ParseAssetTable(Bytes("\x01\x00\xFF\xFF\xFF\xFF\x0F"s)); }),
            "Assets/Temp/Resource.bytes: byte 7: url of asset 0 runs past the end (needs 4294967295 bytes, 0 "
            "left)");
  // Here the fifth byte still announces another one, and the error points at the start of the
  // prefix.
  EXPECT_EQ(Message([] { ResourceFramework::ParseAssetTable(Bytes("\x01\x00\x80\x80\x80\x80\x80\x01"s)); }),
            "Assets/Temp/Resource.bytes: byte 2: url of asset 0 has a length prefix longer than five bytes");
  EXPECT_THROW(ResourceFramework::ParseBundleTable(Bytes("\xFF\xFF\x00\xFF\xFF"s)), ManifestTableError);
  EXPECT_THROW(ResourceFramework::ParseDependencyTable(Bytes("\xFF\xFF\xFF\xFF\x00\x00"s)),
               ManifestTableError);
}

TEST(ManifestTablesTest, BadRecordsFailAtTheRecordAndKeepWhatCameBefore) {
  struct Case {
    const char* what;
    ManifestTables tables;
    const char* says;
    // Counts the urls mapped after the failure, not bundles. A bundle record is added id by id, so
    // {1, 3} leaves url b behind although id 3 fails, while a dependency record that fails leaves
    // no entry.
    size_t bundlesKept;
    size_t dependenciesKept;
  };
  const std::vector<std::string> assets = {"a", "b", "c"};
  const std::vector<Case> cases = {
      {"asset id beyond the table",
       {assets, {{"one", {0}}, {"two", {1, 3}}}, {}},
       "Assets/Temp/Bundle.bytes: record 1: asset id 3 is beyond the asset table (3 assets)",
       2,
       0},
      {"url in two bundles",
       {assets, {{"one", {0, 1}}, {"two", {1}}}, {}},
       "Assets/Temp/Bundle.bytes: record 1: bundle 'two': url 'b' is listed twice",
       2,
       0},
      {"dependency id beyond the table",
       {assets, {{"one", {0, 1, 2}}}, {{0, {1}}, {1, {7}}}},
       "Assets/Temp/Dependency.bytes: record 1: asset id 7 is beyond the asset table (3 assets)",
       3,
       1},
      {"asset id of a dependency record beyond the table",
       {assets, {}, {{9, {}}}},
       "Assets/Temp/Dependency.bytes: record 0: asset id 9 is beyond the asset table (3 assets)",
       0,
       0},
      {"url with two dependency records",
       {assets, {}, {{2, {0}}, {1, {}}, {2, {1}}}},
       "Assets/Temp/Dependency.bytes: record 2: url 'c' is listed twice",
       0,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManifestMaps maps;
    EXPECT_EQ(Message([&] {
                ResourceFramework::ReadManifestTables(Bytes(c.tables.AssetTableBytes()),
                                                      Bytes(c.tables.BundleTableBytes()),
                                                      Bytes(c.tables.DependencyTableBytes()), maps);
              }),
              c.says);
    EXPECT_EQ(maps.assetToBundle.size(), c.bundlesKept);
    EXPECT_EQ(maps.assetDependencies.size(), c.dependenciesKept);
  }
}

TEST(ManifestTablesTest, WriterRefusesCountsBeyondSixteenBits) {
  ManifestTables tooMany;
  tooMany.assets.assign(65536, "a");
  EXPECT_THROW(tooMany.AssetTableBytes(), std::invalid_argument);
  ManifestTables bigBundle{{}, {{"ui", std::vector<uint16_t>(65536, 0)}}, {}};
  EXPECT_THROW(bigBundle.BundleTableBytes(), std::invalid_argument);
  ManifestTables bigRecord{{}, {}, {{0, std::vector<uint16_t>(65535, 0)}}};  // with itself, 65536 ids
  EXPECT_THROW(bigRecord.DependencyTableBytes(), std::invalid_argument);
  tooMany.assets.pop_back();
  // 65535 is the most a table can hold: a two-byte count, then two bytes for each "a", its prefix
  // and its letter.
  EXPECT_EQ(tooMany.AssetTableBytes().size(), 2u + 65535u * 2u);
}

}  // namespace
