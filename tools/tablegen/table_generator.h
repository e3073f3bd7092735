#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Writes the generated sources of the sheets below `out`:
//   content/excel_tables.h              every row and table class (the game's)
//   content/sheets/<Sheet>.h            one sheet's row and table classes
//   contentc/excel_assignments.h        every assignment class, and SheetAssignments()
//   contentc/sheets/<Sheet>AssetAssignment.h
// A file whose text is unchanged is left alone, so an unchanged sheet
// rebuilds nothing. Returns the files it wrote. Throws SheetReadError.
std::vector<std::filesystem::path> GenerateTables(const std::vector<std::filesystem::path>& sheets,
                                                  const std::filesystem::path& out);
