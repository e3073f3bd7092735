#include "content/animal_tables.h"

#include <string>
#include <utility>

#include "engine/assets.h"
#include "engine/resources.h"

namespace {

template <class Table>
Table LoadTable() {
  const std::string name(Table::Row::kSheet);
  const auto asset = engine::Resources::Load<engine::DataAsset>(name);
  if (!asset) throw SheetError(name + ": no data asset \"" + name + "\" in the built-in resources");
  Table table;
  table.items = Table::ReadItems(asset->data());
  table.Init();
  return table;
}

}  // namespace

void AnimalTables::Init() {
  MixAnimalExcelData mix = LoadTable<MixAnimalExcelData>();
  OriginalAnimalExcelData original = LoadTable<OriginalAnimalExcelData>();
  mixAnimalData = std::move(mix);
  originalAnimalData = std::move(original);
}
