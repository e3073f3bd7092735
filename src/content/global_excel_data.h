#pragma once

#include "content/excel_tables.h"
#include "engine/component.h"

// Holds the shop's table for the process once it is loaded.
class GlobalExcelData : public engine::Component {
 public:
  static inline ShopExcelData shopConfig;

  // Loads the built-in data asset "Shop" into shopConfig and indexes it.
  // Throws as LoadExcelTable does; shopConfig is then left as it was.
  static void LoadShopDataTable();
};
