#pragma once

#include <string>

#include "content/excel_data_base.h"
#include "engine/assets.h"
#include "engine/resources.h"

// A spreadsheet table from its data asset in the built-in resources (named
// after its sheet), indexed. Throws SheetError when the asset is missing or
// bad, and the engine's AssetError when its file cannot be read.
template <class Table>
Table LoadExcelTable() {
  const std::string name(Table::Row::kSheet);
  const auto asset = engine::Resources::Load<engine::DataAsset>(name);
  if (!asset) throw SheetError(name + ": no data asset \"" + name + "\" in the built-in resources");
  Table table;
  table.items = Table::ReadItems(asset->data());
  table.Init();
  return table;
}
