/*
 * Fills the process-wide shop table by loading it whole, then assigning it.
 */
#include "content/global_excel_data.h"

#include "content/load_excel_table.h"

void GlobalExcelData::LoadShopDataTable() { shopConfig = LoadExcelTable<ShopExcelData>(); }
