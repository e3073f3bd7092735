/*
 * Checks how JSON sheets become typed rows with an index by id, and how bad input is reported.
 * Most tests write sheets into a temporary resource folder, let AnimalTables or GlobalExcelData
 * load them, and query the getters. Others skip the assets and call ReadItems for the rows, then
 * Init for the index, in that order. A rule tested throughout is that a load either succeeds as a
 * whole or leaves the earlier tables as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/animal_tables.h"
#include "content/excel_tables.h"
#include "content/global_excel_data.h"
#include "engine/assets.h"
#include "engine_fixture.h"
#include "temp_resources.h"

namespace {

// Ids in this sheet are text, while those in kOriginal are numbers. "312" stands before "123" on
// purpose of the order check: sorting by id would put the other row first. The non-ASCII names
// show that text passes through unchanged.
constexpr const char* kMix = R"({"items": [
  {"id": "312", "Star": 5, "AnimalName": "狮鹰", "Desc": "会飞的狮子"},
  {"id": "123", "Star": 2, "AnimalName": "Cat Dog", "Desc": "d"}
]})";
constexpr const char* kOriginal = R"({"items": [
  {"id": 3, "AnimalName": "狮子", "AnimalType": 1, "UnlockType": 1, "AnimalGroup": 2,
   "MiniGroup": 4, "UnlockTime": 600, "IsShow": 1},
  {"id": 12, "AnimalName": "Eagle", "AnimalType": 0, "UnlockType": 0, "AnimalGroup": 2,
   "MiniGroup": 0, "UnlockTime": 0, "IsShow": 0}
]})";

class SpreadsheetTablesTest : public EngineTest {
 protected:
  // AnimalTables is a singleton, so it is cleared before and after each test. Otherwise rows
  // loaded by one test would be visible to the next.
  SpreadsheetTablesTest() { Singleton<AnimalTables>::SetInstance(nullptr); }
  ~SpreadsheetTablesTest() override { Singleton<AnimalTables>::SetInstance(nullptr); }

  // Rewrites a table and drops what the resources had loaded, as a new run would see it.
  void Write(const std::string& sheet, const std::string& json) {
    files_.Write(sheet + ".json", json);
    engine::Resources::SetRoot(files_.root().string());
  }

  // All sheets of a test share this folder. Writing a sheet again replaces it and leaves the
  // others in place, which lets a test damage one sheet after a good load.
  TempResources files_;
};

TEST_F(SpreadsheetTablesTest, InitReadsEveryColumnInSheetOrderAndIndexesById) {
  Write("MixAnimal", kMix);
  Write("OriginalAnimal", kOriginal);
  AnimalTables& tables = AnimalTables::Instance();
  tables.Init();

  ASSERT_EQ(tables.mixAnimalData.items.size(), 2u);
  EXPECT_EQ(tables.mixAnimalData.items[0].id, "312");
  const MixAnimalExcelItem* mix = tables.mixAnimalData.GetMixAnimalExcelItem("312");
  // The fatal form stops the test here, because the lines below dereference the pointer.
  ASSERT_NE(mix, nullptr);
  EXPECT_EQ(mix->Star, 5);
  EXPECT_EQ(mix->AnimalName, "狮鹰");
  EXPECT_EQ(mix->Desc, "会飞的狮子");
  EXPECT_EQ(tables.mixAnimalData.GetStar("123"), 2);

  ASSERT_EQ(tables.originalAnimalData.items.size(), 2u);
  const OriginalAnimalExcelItem* lion = tables.originalAnimalData.GetOriginalAnimalExcelItem(3);
  ASSERT_NE(lion, nullptr);
  EXPECT_EQ(lion->AnimalName, "狮子");
  EXPECT_EQ(lion->AnimalType, 1);
  EXPECT_EQ(lion->UnlockType, 1);
  EXPECT_EQ(lion->AnimalGroup, 2);
  EXPECT_EQ(lion->MiniGroup, 4);
  EXPECT_EQ(lion->UnlockTime, 600);
  EXPECT_EQ(lion->IsShow, 1);
  EXPECT_EQ(tables.originalAnimalData.GetAnimalName(12), "Eagle");
  EXPECT_EQ(tables.originalAnimalData.GetUnlockTime(12), 0);
}

// A numeric comparison would treat "0123" as "123", and a prefix comparison could accept "1230".
// Both must miss, and so must the empty key.
TEST_F(SpreadsheetTablesTest, MergeKeysAreMatchedAsText) {
  Write("MixAnimal", kMix);
  Write("OriginalAnimal", kOriginal);
  AnimalTables::Instance().Init();
  const MixAnimalExcelData& mix = AnimalTables::Instance().mixAnimalData;
  ASSERT_NE(mix.GetMixAnimalExcelItem("123"), nullptr);
  EXPECT_EQ(mix.GetMixAnimalExcelItem("123")->id, "123");
  EXPECT_EQ(mix.GetMixAnimalExcelItem("0123"), nullptr);
  EXPECT_EQ(mix.GetMixAnimalExcelItem("1230"), nullptr);
  EXPECT_EQ(mix.GetMixAnimalExcelItem(""), nullptr);
}

// A missing number reads as 0, which a real row may hold too: UnlockTime of row 12 is 0. Callers
// that must tell the two apart need the row pointer or a text getter, which give null and nullopt
// for an absent id.
TEST_F(SpreadsheetTablesTest, AbsentIdsGiveNullRowsZeroNumbersAndNoText) {
  Write("MixAnimal", kMix);
  Write("OriginalAnimal", kOriginal);
  AnimalTables& tables = AnimalTables::Instance();
  tables.Init();
  EXPECT_EQ(tables.mixAnimalData.GetStar("999"), 0);
  EXPECT_EQ(tables.mixAnimalData.GetAnimalName("999"), std::nullopt);
  EXPECT_EQ(tables.mixAnimalData.GetDesc("999"), std::nullopt);
  EXPECT_EQ(tables.originalAnimalData.GetOriginalAnimalExcelItem(7), nullptr);
  EXPECT_EQ(tables.originalAnimalData.GetAnimalGroup(7), 0);
  EXPECT_EQ(tables.originalAnimalData.GetAnimalName(7), std::nullopt);
}

TEST_F(SpreadsheetTablesTest, TablesWithoutRowsIndexNothing) {
  // An empty array, a missing "items" and a null "items" all count as a table without rows and
  // raise no error.
  for (const char* empty : {R"({"items": []})", R"({})", R"({"items": null})"}) {
    SCOPED_TRACE(empty);
    Write("MixAnimal", empty);
    Write("OriginalAnimal", empty);
    // A local object instead of the singleton gives each of the three inputs a table that has
    // loaded nothing before. The lookups with "" and 0 then show that default ids do not match by
    // accident.
    AnimalTables tables;
    tables.Init();
    EXPECT_TRUE(tables.mixAnimalData.items.empty());
    EXPECT_TRUE(tables.originalAnimalData.itemDic.empty());
    EXPECT_EQ(tables.mixAnimalData.GetMixAnimalExcelItem(""), nullptr);
    EXPECT_EQ(tables.originalAnimalData.GetOriginalAnimalExcelItem(0), nullptr);
  }
}

TEST_F(SpreadsheetTablesTest, TheUnloadedTablesReadEveryColumn) {
  // Building the table inside a lambda lets the result be const, so the getters below are also
  // shown to work on a const table. The rows are assigned before Init because Init indexes what is
  // in items.
  const ShopExcelData shop = [] {
    ShopExcelData table;
    table.items = ShopExcelData::ReadItems(nlohmann::json::parse(
        R"({"items": [{"id": 1, "product_name": "金币", "price": 6.5, "product_type": 2}]})"));
    table.Init();
    return table;
  }();
  EXPECT_EQ(shop.GetProduct_name(1), "金币");
  EXPECT_FLOAT_EQ(shop.GetPrice(1), 6.5f);
  EXPECT_EQ(shop.GetProduct_type(1), 2);
  // Id 2 is not in the table, so the price falls back to zero.
  EXPECT_FLOAT_EQ(shop.GetPrice(2), 0.0f);

  FunctionOpenExcelData open;
  open.items = FunctionOpenExcelData::ReadItems(
      nlohmann::json::parse(R"({"items": [{"id": 4, "name": "shop", "level": 9}]})"));
  open.Init();
  EXPECT_EQ(open.GetName(4), "shop");
  EXPECT_EQ(open.GetLevel(4), 9);

  LevelConfigExcelData levels;
  levels.items = LevelConfigExcelData::ReadItems(
      nlohmann::json::parse(R"({"items": [{"id": 1, "level_name": "第一关"}]})"));
  levels.Init();
  ASSERT_NE(levels.GetLevelConfigExcelItem(1), nullptr);
  EXPECT_EQ(levels.GetLevel_name(1), "第一关");
}

TEST_F(SpreadsheetTablesTest, TheShopLoaderFillsTheShopTableAndKeepsItOnAFailure) {
  // shopConfig is static and outlives the test, so it is emptied here and again at the end.
  GlobalExcelData::shopConfig = ShopExcelData{};
  Write("Shop", R"({"items": [{"id": 2, "product_name": "钻石", "price": 6, "product_type": 1}]})");
  GlobalExcelData::LoadShopDataTable();
  EXPECT_EQ(GlobalExcelData::shopConfig.GetProduct_name(2), "钻石");
  EXPECT_FLOAT_EQ(GlobalExcelData::shopConfig.GetPrice(2), 6);
  // This row has an id but lacks the other columns, so the load throws. Product type 1, read
  // afterwards, can come only from the first load, which shows that the failed one did not
  // overwrite the table.
  Write("Shop", R"({"items": [{"id": 2}]})");
  EXPECT_THROW(GlobalExcelData::LoadShopDataTable(), SheetError);
  EXPECT_EQ(GlobalExcelData::shopConfig.GetProduct_type(2), 1);
  GlobalExcelData::shopConfig = ShopExcelData{};
}

TEST_F(SpreadsheetTablesTest, AMissingAssetFailsInitAndNamesIt) {
  Write("MixAnimal", kMix);
  try {
    AnimalTables::Instance().Init();
    // Reached only if Init does not throw. An exception of another type would pass the catch below
    // and also fail the test.
    FAIL() << "Init succeeded without OriginalAnimal";
  } catch (const SheetError& e) {
    EXPECT_STREQ(e.what(), "OriginalAnimal: no data asset \"OriginalAnimal\" in the built-in resources");
  }
  // The table that did load is not kept either.
  EXPECT_TRUE(AnimalTables::Instance().mixAnimalData.items.empty());
}

// The array is never closed, so parsing fails before any row is looked at. That raises AssetError,
// whereas valid JSON of the wrong shape raises SheetError.
TEST_F(SpreadsheetTablesTest, TextThatIsNotJsonRaisesTheAssetError) {
  Write("MixAnimal", R"({"items": [)");
  Write("OriginalAnimal", kOriginal);
  EXPECT_THROW(AnimalTables::Instance().Init(), engine::AssetError);
}

// One bad input: the sheet to overwrite, its new content, and the complete message expected, which
// is compared in full.
struct DamagedCase {
  const char* sheet;
  const char* json;
  const char* error;
};

// Each case follows a good load, which must survive the failed one whole.
class DamagedTableTest : public SpreadsheetTablesTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedTableTest, FailsNamingTableAndRowAndKeepsThePreviousTables) {
  Write("MixAnimal", kMix);
  Write("OriginalAnimal", kOriginal);
  AnimalTables& tables = AnimalTables::Instance();
  tables.Init();

  // Only one sheet is replaced and the other stays good. The second Init runs on the same object
  // that already holds both tables.
  Write(GetParam().sheet, GetParam().json);
  try {
    tables.Init();
    FAIL() << "Init accepted the damaged table";
  } catch (const SheetError& e) {
    EXPECT_STREQ(e.what(), GetParam().error);
  }
  // Rows and index are checked separately, since replacing one without the other would leave
  // lookups that disagree with the rows. Both tables must survive although just one sheet was
  // damaged.
  EXPECT_EQ(tables.mixAnimalData.items.size(), 2u);
  EXPECT_EQ(tables.mixAnimalData.itemDic.size(), 2u);
  EXPECT_EQ(tables.originalAnimalData.items.size(), 2u);
  EXPECT_NE(tables.originalAnimalData.GetOriginalAnimalExcelItem(12), nullptr);
}

// Rows are counted from 1 in the messages, so a bad entry after one good row is "row 2", and a
// repeated id names both places, as in "row 3: id \"1\" repeats row 1". Values are not converted:
// 2.5, "3" and true are all refused as integers, and the number 312 is refused as a text id. The
// two large ids lie exactly one beyond each end of the 32-bit range, so a silent wrap would show
// up here.
const DamagedCase kDamaged[] = {
    {"MixAnimal", R"([])", "MixAnimal: the table asset is not a JSON object"},
    {"MixAnimal", R"({"items": {"id": "1"}})", "MixAnimal: \"items\" is not an array"},
    {"MixAnimal", R"({"items": [{"id": "1", "Star": 1, "AnimalName": "a", "Desc": ""}, 5]})",
     "MixAnimal: row 2: the row is not a JSON object"},
    {"MixAnimal", R"({"items": [{"id": "1", "Star": 1, "AnimalName": "a"}]})",
     "MixAnimal: row 1: no column \"Desc\""},
    {"MixAnimal", R"({"items": [{"id": 312, "Star": 1, "AnimalName": "a", "Desc": ""}]})",
     "MixAnimal: row 1: column \"id\" is not a string: 312"},
    {"MixAnimal", R"({"items": [{"id": "1", "Star": 2.5, "AnimalName": "a", "Desc": ""}]})",
     "MixAnimal: row 1: column \"Star\" is not a 32-bit integer: 2.5"},
    {"MixAnimal", R"({"items": [{"id": "1", "Star": "3", "AnimalName": "a", "Desc": ""}]})",
     "MixAnimal: row 1: column \"Star\" is not a 32-bit integer: \"3\""},
    {"MixAnimal", R"({"items": [{"id": "1", "Star": true, "AnimalName": "a", "Desc": ""}]})",
     "MixAnimal: row 1: column \"Star\" is not a 32-bit integer: true"},
    {"MixAnimal",
     R"({"items": [{"id": "1", "Star": 1, "AnimalName": "a", "Desc": ""},
                   {"id": "2", "Star": 1, "AnimalName": "b", "Desc": ""},
                   {"id": "1", "Star": 3, "AnimalName": "c", "Desc": ""}]})",
     "MixAnimal: row 3: id \"1\" repeats row 1"},
    {"OriginalAnimal",
     R"({"items": [{"id": 2147483648, "AnimalName": "a", "AnimalType": 0, "UnlockType": 0,
                    "AnimalGroup": 0, "MiniGroup": 0, "UnlockTime": 0, "IsShow": 0}]})",
     "OriginalAnimal: row 1: column \"id\" is not a 32-bit integer: 2147483648"},
    {"OriginalAnimal",
     R"({"items": [{"id": -2147483649, "AnimalName": "a", "AnimalType": 0, "UnlockType": 0,
                    "AnimalGroup": 0, "MiniGroup": 0, "UnlockTime": 0, "IsShow": 0}]})",
     "OriginalAnimal: row 1: column \"id\" is not a 32-bit integer: -2147483649"},
    {"OriginalAnimal",
     R"({"items": [{"id": 1, "AnimalName": "a", "AnimalType": 0, "UnlockType": 0,
                    "AnimalGroup": 0, "MiniGroup": 0, "UnlockTime": 0, "IsShow": 0},
                   {"id": 1, "AnimalName": "b", "AnimalType": 0, "UnlockType": 0,
                    "AnimalGroup": 0, "MiniGroup": 0, "UnlockTime": 0, "IsShow": 0}]})",
     "OriginalAnimal: row 2: id 1 repeats row 1"},
};
// Each entry of the array becomes a test of its own, so one failing case does not hide the others.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedTableTest, ::testing::ValuesIn(kDamaged));

// ReadItems accepts the repeated id, and Init is the step that finds it. The clash comes at the
// third row, after ids 1 and 2 have passed, yet the index must end up empty so that lookups cannot
// succeed on part of a table.
TEST(SpreadsheetTableIndexTest, ARepeatedIdLeavesNoHalfIndex) {
  LevelConfigExcelData levels;
  levels.items = LevelConfigExcelData::ReadItems(nlohmann::json::parse(
      R"({"items": [{"id": 1, "level_name": "a"}, {"id": 2, "level_name": "b"}, {"id": 1, "level_name": "c"}]})"));
  EXPECT_THROW(levels.Init(), SheetError);
  EXPECT_TRUE(levels.itemDic.empty());
  EXPECT_EQ(levels.GetLevelConfigExcelItem(1), nullptr);
}

// Counterpart to the two out-of-range cases above: the outermost values that fit must be read
// exactly. Init is not needed because only the rows are inspected.
TEST(SpreadsheetTableIndexTest, TheInt32LimitsAreAccepted) {
  const auto rows = LevelConfigExcelData::ReadItems(nlohmann::json::parse(
      R"({"items": [{"id": 2147483647, "level_name": ""}, {"id": -2147483648, "level_name": ""}]})"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, 2147483647);
  // The lowest value is written as a subtraction because 2147483648 does not fit an int, so
  // negating that literal would give a wider type.
  EXPECT_EQ(rows[1].id, -2147483647 - 1);
}

}  // namespace
