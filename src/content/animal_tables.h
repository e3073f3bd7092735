#pragma once

#include "content/excel_tables.h"
#include "framework/singleton.h"

// The two tables the merge panels read, for the life of the process.
class AnimalTables : public Singleton<AnimalTables> {
 public:
  // Loads the built-in data assets "MixAnimal" and "OriginalAnimal" and
  // indexes them. Throws SheetError when one is missing or bad (and the
  // engine's AssetError when its file cannot be read); both tables are then
  // left as they were.
  void Init();

  MixAnimalExcelData mixAnimalData;
  OriginalAnimalExcelData originalAnimalData;
};
