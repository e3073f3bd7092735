#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace contentc {

// An authored table: UTF-8, a header line of column names, one row a line,
// cells split by single tabs. Lines starting with "#" and empty lines are
// skipped; errors name the file and the line.
class TsvTable {
 public:
  struct Row {
    int line = 0;  // 1-based, for messages
    std::vector<std::string> cells;
  };

  static TsvTable Read(const std::filesystem::path& file);
  static TsvTable Parse(std::string name, std::string_view text);

  const std::string& name() const { return name_; }
  const std::vector<std::string>& columns() const { return columns_; }
  const std::vector<Row>& rows() const { return rows_; }
  bool HasColumn(std::string_view column) const { return ColumnIndex(column) >= 0; }
  // -1 when absent.
  int ColumnIndex(std::string_view column) const;
  // Throws ContentError naming the file, the row and the column when absent.
  const std::string& Cell(const Row& row, std::string_view column) const;
  [[noreturn]] void Fail(const Row& row, const std::string& what) const;
  // For faults of the header itself.
  [[noreturn]] void FailHeader(const std::string& what) const;

 private:
  std::string name_;
  std::vector<std::string> columns_;
  int headerLine_ = 0;
  std::vector<Row> rows_;
};

// Cell conversions; each throws ContentError through table.Fail.
int ParseInt(const TsvTable& table, const TsvTable::Row& row, std::string_view column);
double ParseNumber(const TsvTable& table, const TsvTable::Row& row, std::string_view column);
bool ParseBool(const TsvTable& table, const TsvTable::Row& row, std::string_view column);

}  // namespace contentc
