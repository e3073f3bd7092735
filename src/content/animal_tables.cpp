/*
 * Both loads finish in locals before either member is assigned, so a throw cannot replace just
 * one.
 */
#include "content/animal_tables.h"

#include <utility>

#include "content/load_excel_table.h"

void AnimalTables::Init() {
  MixAnimalExcelData mix = LoadExcelTable<MixAnimalExcelData>();
  OriginalAnimalExcelData original = LoadExcelTable<OriginalAnimalExcelData>();
  mixAnimalData = std::move(mix);
  originalAnimalData = std::move(original);
}
