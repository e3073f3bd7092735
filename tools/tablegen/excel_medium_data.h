#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A sheet that cannot be read, or a cell the generated assignment cannot
// parse: the message names the sheet, the line and the column.
class SheetReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One sheet as read from its file: per column a note, a field name and a
// type name, and the data rows as cell texts. The first column is the key.
class ExcelMediumData {
 public:
  using RowItemDic = std::map<std::string, std::optional<std::string>>;

  std::string excelName;  // the sheet (file) name; the data asset is named after it
  std::string className;  // base name of the generated classes
  std::string path;       // where the sheet was read from
  bool isValid = true;
  bool isCreateCode = true;
  bool isCreateAssignment = true;
  bool isCreateAsset = true;
  std::vector<std::string> propertyNodeArray;
  std::vector<std::string> propertyNameArray;
  std::vector<std::string> propertyTypeArray;
  std::vector<std::vector<std::string>> allRowItemList;
  std::vector<int32_t> annotationRowList;  // indices into allRowItemList
  std::vector<int32_t> annotationColList;
  std::vector<int32_t> rowLines;  // the source line of each row, for messages

  // One map per row that is not skipped: field name to cell text, nothing
  // for a cell past the end of a short row. Nothing without names or rows.
  std::optional<std::vector<RowItemDic>> GetAllRowItemDicList() const;
  // The source lines of the rows GetAllRowItemDicList gives, in its order.
  std::vector<int32_t> KeptRowLines() const;

  bool IsSkippedColumn(size_t column) const;
  bool IsSkippedRow(size_t row) const;
};

// Runs one cell's assignment; a CellParseError (or any other fault) of the
// parse comes back as a SheetReadError naming the sheet, line and column.
template <class Assign>
void AssignCell(const ExcelMediumData& data, int32_t line, const ExcelMediumData::RowItemDic& cells,
                const char* column, Assign assign) {
  const auto found = cells.find(column);
  const std::string text = found == cells.end() ? std::string() : found->second.value_or(std::string());
  try {
    assign(std::string_view(text));
  } catch (const std::exception& e) {
    throw SheetReadError(data.excelName + ".tsv: row " + std::to_string(line) + ": column \"" + column +
                         "\": " + e.what());
  }
}
