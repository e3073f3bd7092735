/*
 * Builds one row object per sheet from a RowReader. A missing or mistyped column throws out of
 * Read, so no partly filled row is returned, and ReadItems passes the fault on.
 */
#include "content/excel_tables.h"

MixAnimalExcelItem MixAnimalExcelItem::Read(const RowReader& cells) {
  MixAnimalExcelItem row;
  // This sheet's key is text; a numeric id cell is refused.
  row.id = cells.String("id");
  row.Star = cells.Int("Star");
  row.AnimalName = cells.String("AnimalName");
  row.Desc = cells.String("Desc");
  return row;
}

OriginalAnimalExcelItem OriginalAnimalExcelItem::Read(const RowReader& cells) {
  OriginalAnimalExcelItem row;
  row.id = cells.Int("id");
  row.AnimalName = cells.String("AnimalName");
  row.AnimalType = cells.Int("AnimalType");
  row.UnlockType = cells.Int("UnlockType");
  row.AnimalGroup = cells.Int("AnimalGroup");
  row.MiniGroup = cells.Int("MiniGroup");
  row.UnlockTime = cells.Int("UnlockTime");
  row.IsShow = cells.Int("IsShow");
  return row;
}

ShopExcelItem ShopExcelItem::Read(const RowReader& cells) {
  ShopExcelItem row;
  row.id = cells.Int("id");
  // The names are the JSON keys and must match exactly, including case and underscores.
  row.product_name = cells.String("product_name");
  row.price = cells.Float("price");
  row.product_type = cells.Int("product_type");
  return row;
}

FunctionOpenExcelItem FunctionOpenExcelItem::Read(const RowReader& cells) {
  FunctionOpenExcelItem row;
  row.id = cells.Int("id");
  row.name = cells.String("name");
  // Columns are read in this order, so with several bad cells the error names the first one here.
  row.level = cells.Int("level");
  return row;
}

LevelConfigExcelItem LevelConfigExcelItem::Read(const RowReader& cells) {
  LevelConfigExcelItem row;
  row.id = cells.Int("id");
  row.level_name = cells.String("level_name");
  return row;
}
