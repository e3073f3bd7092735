#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/table_rows.h"
#include "contentc/content_error.h"
#include "contentc/tsv.h"

namespace contentc {

// Rows of a binary config table from its authored table. The columns must be
// the row type's fields, in file order; every cell must fit its field.
template <class T>
std::vector<T> ReadBinaryRows(const TsvTable& table) {
  const auto& fields = RowSchema<T>::kFields;
  const auto& columns = table.columns();
  bool sameColumns = columns.size() == fields.size();
  for (size_t i = 0; sameColumns && i < columns.size(); ++i) sameColumns = columns[i] == fields[i].name;
  if (!sameColumns) {
    std::string expected;
    for (const auto& field : fields) expected += (expected.empty() ? "" : ", ") + std::string(field.name);
    table.FailHeader("the columns must be, in order: " + expected);
  }
  std::vector<T> rows;
  std::map<int32_t, int> lineOfId;
  for (const auto& line : table.rows()) {
    T row;
    for (const auto& field : fields) {
      std::visit(
          [&](auto member) {
            using Value = std::remove_reference_t<decltype(row.*member)>;
            if constexpr (std::is_same_v<Value, std::string>) {
              row.*member = table.Cell(line, field.name);
            } else if constexpr (std::is_same_v<Value, bool>) {
              row.*member = ParseBool(table, line, field.name);
            } else if constexpr (std::is_same_v<Value, int32_t>) {
              row.*member = ParseInt(table, line, field.name);
            } else {
              row.*member = static_cast<Value>(ParseNumber(table, line, field.name));
            }
          },
          field.member);
    }
    auto [at, added] = lineOfId.emplace(row.ID, line.line);
    if (!added)
      table.Fail(line, "ID " + std::to_string(row.ID) + " repeats row " + std::to_string(at->second));
    rows.push_back(std::move(row));
  }
  return rows;
}

// A spreadsheet table as the game's data asset: {"items": [{column: value}]}.
// Each row is read back through the game's own row reader, so a table that
// compiles is one the game can load.
nlohmann::json CompileSheet(const TsvTable& table, const std::string& sheet);

// The sheet names that CompileSheet knows.
const std::vector<std::string>& SheetNames();

}  // namespace contentc
