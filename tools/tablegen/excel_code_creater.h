#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tablegen/excel_medium_data.h"

// What a column's type name becomes in the generated code.
struct PropertyType {
  enum class Shape { Value, Text, Array, Array2D };

  std::string field;   // the field's C++ type
  std::string parser;  // the cell parser; empty: the cell text itself
  Shape shape = Shape::Text;
  std::string element;  // arrays: one element (for 2D, one row wrapper)
  std::string inner;    // 2D: one element of a row
};

// Writes the C++ source of one sheet: the row class `<className>ExcelItem`,
// the table class `<className>ExcelData` with its getters, and the
// assignment class `<className>AssetAssignment` that fills the table's
// data asset from cell text through the cell parsers. Which parts come out
// follows isCreateCode and isCreateAssignment.
class ExcelCodeCreater {
 public:
  // Nothing for an absent sheet.
  static std::optional<std::string> CreateCodeStrByExcelData(const ExcelMediumData* data);
  static std::string CreateExcelRowItemClass(const ExcelMediumData& data);
  static std::string CreateExcelAllDataClass(const ExcelMediumData& data);
  static std::string CreateExcelAssetClass(const ExcelMediumData& data);
  // The getters of one column.
  static std::string CreateCodePropertyMethod(const ExcelMediumData& data, size_t column);
  // The statement that sets one column's field of `item` from `text`.
  static std::string AssignmentCodeProperty(const ExcelMediumData& data, size_t column);
  static PropertyType GetPropertyType(std::string_view typeName);
  // `Get` and the name with its first character in upper case.
  static std::string GetterName(std::string_view name);
};
