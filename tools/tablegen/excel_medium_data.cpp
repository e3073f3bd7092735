/*
 * Turns a sheet's raw cell rows into maps from field name to cell text, and lists the source line
 * of each row kept. Both walks drop the same rows, those without cells and those in
 * annotationRowList, so entry i of one result belongs to entry i of the other; a change to one
 * filter must be made in both.
 */
#include "tablegen/excel_medium_data.h"

#include <algorithm>

std::optional<std::vector<ExcelMediumData::RowItemDic>> ExcelMediumData::GetAllRowItemDicList() const {
  if (propertyNameArray.empty() || allRowItemList.empty()) return std::nullopt;
  std::vector<RowItemDic> rows;
  for (size_t row = 0; row < allRowItemList.size(); ++row) {
    const std::vector<std::string>& cells = allRowItemList[row];
    if (cells.empty() || IsSkippedRow(row)) continue;
    RowItemDic dic;
    for (size_t column = 0; column < propertyNameArray.size(); ++column) {
      if (IsSkippedColumn(column)) continue;
      // A missing cell stays distinct from an empty one: with three names and cells {"1", ""}, the
      // second maps to "" and the third to nullopt.
      dic[propertyNameArray[column]] = column < cells.size() ? std::optional(cells[column]) : std::nullopt;
    }
    rows.push_back(std::move(dic));
  }
  return rows;
}

std::vector<int32_t> ExcelMediumData::KeptRowLines() const {
  std::vector<int32_t> lines;
  for (size_t row = 0; row < allRowItemList.size(); ++row)
    if (!allRowItemList[row].empty() && !IsSkippedRow(row))
      lines.push_back(row < rowLines.size() ? rowLines[row] : 0);
  return lines;
}

bool ExcelMediumData::IsSkippedColumn(size_t column) const {
  return std::find(annotationColList.begin(), annotationColList.end(), static_cast<int32_t>(column)) !=
         annotationColList.end();
}

bool ExcelMediumData::IsSkippedRow(size_t row) const {
  return std::find(annotationRowList.begin(), annotationRowList.end(), static_cast<int32_t>(row)) !=
         annotationRowList.end();
}
