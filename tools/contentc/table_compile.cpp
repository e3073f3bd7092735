/*
 * Compiles an authored table into a JSON asset using the assignment registered for its sheet.
 * CompileSheet checks the columns, reshapes the table into the generator's input, then lets the
 * assignment fill the asset and read it back. Row line numbers travel alongside the cells, so a
 * repeated id found at the end can still be traced to its rows.
 */
#include "contentc/table_compile.h"

#include <algorithm>

#include "content/string_utility.h"
#include "contentc/excel_assignments.h"

namespace contentc {
namespace {

const SheetAssignment& AssignmentOf(const std::string& sheet) {
  const auto& all = SheetAssignments();
  const auto found = std::find_if(all.begin(), all.end(),
                                  [&](const SheetAssignment& entry) { return entry.sheet == sheet; });
  if (found == all.end()) throw ContentError(sheet + ": no generated table class for this sheet");
  return *found;
}

// The authored table as the generator reads a sheet: columns named with a
// leading '#' and rows starting with "//" are skipped.
ExcelMediumData SheetData(const TsvTable& table, const std::string& sheet) {
  ExcelMediumData data;
  data.excelName = data.className = sheet;
  data.path = table.name();
  data.propertyNameArray = table.columns();
  // Types and nodes get default entries, one for each column, so the three arrays stay parallel.
  data.propertyTypeArray.resize(data.propertyNameArray.size());
  data.propertyNodeArray.resize(data.propertyNameArray.size());
  for (size_t column = 0; column < table.columns().size(); ++column)
    if (table.columns()[column].starts_with('#'))
      data.annotationColList.push_back(static_cast<int32_t>(column));
  for (const auto& row : table.rows()) {
    // Commented rows are marked, not removed. The index is taken before the row is added, so it is
    // the row's own: 2 for the third row, whatever its line in the file.
    if (!row.cells.empty() && row.cells[0].starts_with("//"))
      data.annotationRowList.push_back(static_cast<int32_t>(data.allRowItemList.size()));
    data.allRowItemList.push_back(row.cells);
    data.rowLines.push_back(row.line);
  }
  return data;
}

void CheckColumns(const TsvTable& table, const SheetAssignment& assignment) {
  const auto known = [&](const std::string& column) {
    return std::find(assignment.columns.begin(), assignment.columns.end(), column) !=
           assignment.columns.end();
  };
  // Columns must match both ways: a misspelt one is reported as unknown, an absent one as missing.
  // Those starting with '#' are exempt from the first check.
  for (const auto& column : table.columns())
    if (!column.starts_with('#') && !known(column)) table.FailHeader("unknown column \"" + column + "\"");
  for (const auto& column : assignment.columns)
    if (!table.HasColumn(column)) table.FailHeader("no column \"" + std::string(column) + "\"");
}

}  // namespace

const std::vector<std::string>& SheetNames() {
  // Built once, on the first call; later calls return the same list.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const SheetAssignment& entry : SheetAssignments()) all.emplace_back(entry.sheet);
    return all;
  }();
  return names;
}

nlohmann::json CompileSheet(const TsvTable& table, const std::string& sheet) {
  const SheetAssignment& assignment = AssignmentOf(sheet);
  CheckColumns(table, assignment);
  const ExcelMediumData data = SheetData(table, sheet);
  nlohmann::json asset = {{"items", nlohmann::json::array()}};
  try {
    // Every cell must parse: a sheet the parsers would read as zeros is refused.
    const StringUtility::Strict strict;
    assignment.createAsset(data, asset);
    assignment.readBack(asset);
  } catch (const SheetReadError& e) {
    // Passed on unchanged, while a SheetError below gets the table's name put in front.
    throw ContentError(e.what());
  } catch (const SheetError& e) {
    throw ContentError(table.name() + ": " + e.what());
  }
  // Relies on item i coming from the i-th kept row, so that lines[i] is its line.
  const std::vector<int32_t> lines = data.KeptRowLines();
  std::map<std::string, int32_t> lineOfId;
  for (size_t i = 0; i < asset["items"].size(); ++i) {
    // Compared as JSON text, so the number 1 and the string "1" are different ids.
    const std::string id = asset["items"][i]["id"].dump();
    // emplace leaves an existing entry alone, so the message points to the first use: id 12 on
    // rows 5 and 9 gives "row 9: id 12 repeats row 5".
    const auto [at, added] = lineOfId.emplace(id, lines[i]);
    if (!added)
      throw ContentError(table.name() + ": row " + std::to_string(lines[i]) + ": id " + id + " repeats row " +
                         std::to_string(at->second));
  }
  return asset;
}

}  // namespace contentc
