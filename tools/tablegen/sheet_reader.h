#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "tablegen/excel_medium_data.h"

// Reads a sheet: tab-separated UTF-8 text with, before the column names,
// the optional lines "#@type" and "#@note" giving each column's type and
// note. Other lines starting with '#' and empty lines are comments. The
// first line that is neither names the columns; a column whose name starts
// with '#' is skipped, as is a row whose first cell starts with "//".
// Throws SheetReadError naming the file.
ExcelMediumData ReadSheet(const std::string& name, std::string_view text, const std::string& path = {});
ExcelMediumData ReadSheetFile(const std::filesystem::path& file);
