// The spreadsheet data assets: every input is parsed as a data asset and
// read as each of the five tables.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/excel_data_base.h"
#include "content/excel_tables.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "fuzz_support.h"

namespace {

using fuzz::Require;

constexpr const char* kPath = "Excel/fuzz";

// Appends underscores until the id is missing from the index: with rows "absent" and "absent_" it
// gives "absent__". The index is finite, so the loop ends. As a plain function it is preferred to
// the template below for this table, whose ids are text.
std::string AbsentId(const MixAnimalExcelData& table) {
  std::string id = "absent";
  while (table.itemDic.contains(id)) id += '_';
  return id;
}

// Counts up from 0 to the first id missing from the index: rows 0, 1 and 3 give 2. Negative ids
// are not considered. It reads itemDic, so the table must have been indexed by Init() first.
template <class Table>
std::int32_t AbsentId(const Table& table) {
  std::int32_t id = 0;
  while (table.itemDic.contains(id)) ++id;
  return id;
}

// The first check compares addresses, not cells: a look-up must return the very element of
// table.items. The row passed in therefore has to be a reference into that vector; a copy would
// fail.
void CheckRow(const MixAnimalExcelData& table, const MixAnimalExcelItem& row) {
  Require(table.GetMixAnimalExcelItem(row.id) == &row, "MixAnimal: a row is found by its id");
  Require(table.GetStar(row.id) == row.Star && table.GetAnimalName(row.id) == row.AnimalName &&
              table.GetDesc(row.id) == row.Desc,
          "MixAnimal: look-ups give the row's cells");
}

// Number look-ups fall back to 0 and text look-ups to something that tests false. A Star of 0
// alone thus cannot tell an absent id from a row holding 0; only the row look-up can.
void CheckAbsent(const MixAnimalExcelData& table, const std::string& id) {
  Require(!table.GetMixAnimalExcelItem(id) && table.GetStar(id) == 0 && !table.GetAnimalName(id) &&
              !table.GetDesc(id),
          "MixAnimal: an absent id gives defaults");
}

void CheckRow(const OriginalAnimalExcelData& table, const OriginalAnimalExcelItem& row) {
  Require(table.GetOriginalAnimalExcelItem(row.id) == &row, "OriginalAnimal: a row is found by its id");
  Require(table.GetAnimalName(row.id) == row.AnimalName && table.GetAnimalType(row.id) == row.AnimalType &&
              table.GetUnlockType(row.id) == row.UnlockType &&
              table.GetAnimalGroup(row.id) == row.AnimalGroup &&
              table.GetMiniGroup(row.id) == row.MiniGroup && table.GetUnlockTime(row.id) == row.UnlockTime &&
              table.GetIsShow(row.id) == row.IsShow,
          "OriginalAnimal: look-ups give the row's cells");
}

void CheckAbsent(const OriginalAnimalExcelData& table, std::int32_t id) {
  Require(!table.GetOriginalAnimalExcelItem(id) && !table.GetAnimalName(id) && table.GetAnimalType(id) == 0 &&
              table.GetUnlockType(id) == 0 && table.GetAnimalGroup(id) == 0 && table.GetMiniGroup(id) == 0 &&
              table.GetUnlockTime(id) == 0 && table.GetIsShow(id) == 0,
          "OriginalAnimal: an absent id gives defaults");
}

void CheckRow(const ShopExcelData& table, const ShopExcelItem& row) {
  Require(table.GetShopExcelItem(row.id) == &row, "Shop: a row is found by its id");
  Require(table.GetProduct_name(row.id) == row.product_name && table.GetPrice(row.id) == row.price &&
              table.GetProduct_type(row.id) == row.product_type,
          "Shop: look-ups give the row's cells");
}

void CheckAbsent(const ShopExcelData& table, std::int32_t id) {
  Require(!table.GetShopExcelItem(id) && !table.GetProduct_name(id) && table.GetPrice(id) == 0 &&
              table.GetProduct_type(id) == 0,
          "Shop: an absent id gives defaults");
}

void CheckRow(const FunctionOpenExcelData& table, const FunctionOpenExcelItem& row) {
  Require(table.GetFunctionOpenExcelItem(row.id) == &row, "FunctionOpen: a row is found by its id");
  Require(table.GetName(row.id) == row.name && table.GetLevel(row.id) == row.level,
          "FunctionOpen: look-ups give the row's cells");
}

void CheckAbsent(const FunctionOpenExcelData& table, std::int32_t id) {
  Require(!table.GetFunctionOpenExcelItem(id) && !table.GetName(id) && table.GetLevel(id) == 0,
          "FunctionOpen: an absent id gives defaults");
}

void CheckRow(const LevelConfigExcelData& table, const LevelConfigExcelItem& row) {
  Require(table.GetLevelConfigExcelItem(row.id) == &row, "LevelConfig: a row is found by its id");
  Require(table.GetLevel_name(row.id) == row.level_name, "LevelConfig: look-ups give the row's cells");
}

void CheckAbsent(const LevelConfigExcelData& table, std::int32_t id) {
  Require(!table.GetLevelConfigExcelItem(id) && !table.GetLevel_name(id),
          "LevelConfig: an absent id gives defaults");
}

// Runs one table through its three possible ends: ReadItems refuses the sheet, Init refuses a
// repeated id, or both succeed and the rows are looked up. Only SheetError is an expected refusal;
// another exception leaves this function and stops the fuzzer.
template <class Table>
void CheckTable(const nlohmann::json& data) {
  const std::string sheet(Table::Row::kSheet);
  Table table;
  try {
    table.items = Table::ReadItems(data);
  } catch (const SheetError& e) {
    Require(std::string_view(e.what()).starts_with(sheet + ": "), "a sheet error names the sheet");
    return;
  }
  try {
    table.Init();
  } catch (const SheetError& e) {
    Require(std::string_view(e.what()).starts_with(sheet + ": row "), "a repeated id names the row");
    // After a failed Init the rows are still in items while the index is empty, which is what lets
    // the count below look for the repeat.
    Require(table.itemDic.empty(), "a table with a repeated id indexes nothing");
    std::set<typename Table::Key> ids;
    for (const auto& row : table.items) ids.insert(row.id);
    // A set drops repeats: ids 1, 2, 2 leave two entries against three rows. Were all ids
    // different, the sizes would match and the refusal would have had no cause.
    Require(ids.size() < table.items.size(), "only a repeated id fails the index");
    return;
  }
  // An empty sheet passes with 0 == 0; the loop then does nothing and only the absent id is
  // checked.
  Require(table.itemDic.size() == table.items.size(), "every row is indexed");
  for (const auto& row : table.items) CheckRow(table, row);
  CheckAbsent(table, AbsentId(table));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // libFuzzer calls this once before the first input, so the setting holds for the whole run.
  engine::Log::SetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::shared_ptr<engine::DataAsset> asset;
  try {
    asset = engine::DataAsset::Parse(kPath, fuzz::AsText(data, size));
  } catch (const engine::AssetError& e) {
    Require(std::string_view(e.what()).starts_with(std::string("data asset '") + kPath + "': "),
            "a parse error names the asset");
    // Text that does not parse is an ordinary outcome, not a finding, so the run ends normally.
    return 0;
  }
  Require(asset != nullptr, "a parsed asset is there");
  // The same document is read as each table in turn. CheckTable takes it as const and builds its
  // own table, so the order of these calls does not matter.
  CheckTable<MixAnimalExcelData>(asset->data());
  CheckTable<OriginalAnimalExcelData>(asset->data());
  CheckTable<ShopExcelData>(asset->data());
  CheckTable<FunctionOpenExcelData>(asset->data());
  CheckTable<LevelConfigExcelData>(asset->data());
  return 0;
}
