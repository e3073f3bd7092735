/*
 * Declares the rows and typed look-ups of five sheets. A row's Read fills its fields from JSON
 * cells; ExcelDataBase gathers the rows into items and Init indexes them by id. The getters go
 * through that index, so Init must run after items is filled or changed; before it, every id
 * counts as absent.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "content/excel_data_base.h"

// The merge world's spreadsheet tables: one row class and one table class per
// sheet, fields in sheet-column order. Look-ups give null or the type's
// default (0, nullopt) for an absent id.

struct MixAnimalExcelItem : ExcelItemBase {
  // Names the sheet in the error messages of ReadItems and Init.
  static constexpr std::string_view kSheet = "MixAnimal";
  static MixAnimalExcelItem Read(const RowReader& cells);

  std::string id;  // the smaller animal id's digits, then the larger's: "312"
  int32_t Star = 0;
  std::string AnimalName;
  std::string Desc;
};

// The text key is the id's type, which ExcelDataBase picks up through decltype(Item::id).
class MixAnimalExcelData : public ExcelDataBase<MixAnimalExcelItem> {
 public:
  // Keys are matched as text: "0123" is not "123".
  const MixAnimalExcelItem* GetMixAnimalExcelItem(const std::string& id) const { return Find(id); }
  // 0 comes back both for an absent id and for a stored 0; use GetMixAnimalExcelItem to tell them
  // apart.
  int32_t GetStar(const std::string& id) const { return Column(id, &MixAnimalExcelItem::Star); }
  // Returns a copy; an empty cell gives an empty string, while nullopt means there is no such row.
  std::optional<std::string> GetAnimalName(const std::string& id) const {
    return Text(id, &MixAnimalExcelItem::AnimalName);
  }
  std::optional<std::string> GetDesc(const std::string& id) const {
    return Text(id, &MixAnimalExcelItem::Desc);
  }
};

struct OriginalAnimalExcelItem : ExcelItemBase {
  static constexpr std::string_view kSheet = "OriginalAnimal";
  static OriginalAnimalExcelItem Read(const RowReader& cells);

  int32_t id = 0;
  std::string AnimalName;
  int32_t AnimalType = 0;
  int32_t UnlockType = 0;  // 1: unlocked by a rewarded video
  int32_t AnimalGroup = 0;
  int32_t MiniGroup = 0;
  int32_t UnlockTime = 0;  // seconds after the first start
  int32_t IsShow = 0;
};

// Each column getter does its own index look-up, so fetch the row once when several columns are
// needed.
class OriginalAnimalExcelData : public ExcelDataBase<OriginalAnimalExcelItem> {
 public:
  // The pointer leads into items, so adding, removing or reloading rows can leave it dangling.
  const OriginalAnimalExcelItem* GetOriginalAnimalExcelItem(int32_t id) const { return Find(id); }
  std::optional<std::string> GetAnimalName(int32_t id) const {
    return Text(id, &OriginalAnimalExcelItem::AnimalName);
  }
  int32_t GetAnimalType(int32_t id) const { return Column(id, &OriginalAnimalExcelItem::AnimalType); }
  int32_t GetUnlockType(int32_t id) const { return Column(id, &OriginalAnimalExcelItem::UnlockType); }
  int32_t GetAnimalGroup(int32_t id) const { return Column(id, &OriginalAnimalExcelItem::AnimalGroup); }
  int32_t GetMiniGroup(int32_t id) const { return Column(id, &OriginalAnimalExcelItem::MiniGroup); }
  int32_t GetUnlockTime(int32_t id) const { return Column(id, &OriginalAnimalExcelItem::UnlockTime); }
  int32_t GetIsShow(int32_t id) const { return Column(id, &OriginalAnimalExcelItem::IsShow); }
};

struct ShopExcelItem : ExcelItemBase {
  static constexpr std::string_view kSheet = "Shop";
  static ShopExcelItem Read(const RowReader& cells);

  int32_t id = 0;
  std::string product_name;
  float price = 0;
  int32_t product_type = 0;
};

// The accessor names keep the sheet's column spelling, as in GetProduct_name.
class ShopExcelData : public ExcelDataBase<ShopExcelItem> {
 public:
  const ShopExcelItem* GetShopExcelItem(int32_t id) const { return Find(id); }
  std::optional<std::string> GetProduct_name(int32_t id) const {
    return Text(id, &ShopExcelItem::product_name);
  }
  // An absent product also reads as price 0, so check the row before treating 0 as a real price.
  float GetPrice(int32_t id) const { return Column(id, &ShopExcelItem::price); }
  int32_t GetProduct_type(int32_t id) const { return Column(id, &ShopExcelItem::product_type); }
};

struct FunctionOpenExcelItem : ExcelItemBase {
  static constexpr std::string_view kSheet = "FunctionOpen";
  static FunctionOpenExcelItem Read(const RowReader& cells);

  int32_t id = 0;
  std::string name;
  int32_t level = 0;
};

// Ids are unique within the sheet: Init throws on a repeat and leaves the index empty.
class FunctionOpenExcelData : public ExcelDataBase<FunctionOpenExcelItem> {
 public:
  const FunctionOpenExcelItem* GetFunctionOpenExcelItem(int32_t id) const { return Find(id); }
  std::optional<std::string> GetName(int32_t id) const { return Text(id, &FunctionOpenExcelItem::name); }
  // An absent id gives level 0, the same as a row that stores 0.
  int32_t GetLevel(int32_t id) const { return Column(id, &FunctionOpenExcelItem::level); }
};

struct LevelConfigExcelItem : ExcelItemBase {
  static constexpr std::string_view kSheet = "LevelConfig";
  static LevelConfigExcelItem Read(const RowReader& cells);

  int32_t id = 0;
  std::string level_name;
};

// Has a single data column, so the row pointer and GetLevel_name give the same text; they differ
// in that the text is a copy.
class LevelConfigExcelData : public ExcelDataBase<LevelConfigExcelItem> {
 public:
  const LevelConfigExcelItem* GetLevelConfigExcelItem(int32_t id) const { return Find(id); }
  std::optional<std::string> GetLevel_name(int32_t id) const {
    return Text(id, &LevelConfigExcelItem::level_name);
  }
};
