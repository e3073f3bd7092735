#include "contentc/tsv.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include "contentc/content_error.h"

namespace contentc {
namespace {

std::vector<std::string> SplitTabs(std::string_view line) {
  std::vector<std::string> cells;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    cells.emplace_back(
        line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return cells;
    start = tab + 1;
  }
}

}  // namespace

TsvTable TsvTable::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string() + ": cannot be read");
  std::string text(std::istreambuf_iterator<char>(in), {});
  return Parse(file.string(), text);
}

TsvTable TsvTable::Parse(std::string name, std::string_view text) {
  TsvTable table;
  table.name_ = std::move(name);
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() : end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (table.columns_.empty()) {
      table.columns_ = SplitTabs(line);
      table.headerLine_ = lineNumber;
      for (size_t i = 0; i < table.columns_.size(); ++i) {
        if (table.columns_[i].empty()) table.FailHeader("column " + std::to_string(i + 1) + " has no name");
        for (size_t j = 0; j < i; ++j)
          if (table.columns_[j] == table.columns_[i])
            table.FailHeader("column \"" + table.columns_[i] + "\" appears twice");
      }
      continue;
    }
    Row row{lineNumber, SplitTabs(line)};
    if (row.cells.size() != table.columns_.size())
      table.Fail(row, "has " + std::to_string(row.cells.size()) + " cells, the header has " +
                          std::to_string(table.columns_.size()));
    table.rows_.push_back(std::move(row));
  }
  if (table.columns_.empty()) throw ContentError(table.name_ + ": no header line");
  return table;
}

int TsvTable::ColumnIndex(std::string_view column) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i] == column) return static_cast<int>(i);
  return -1;
}

const std::string& TsvTable::Cell(const Row& row, std::string_view column) const {
  int index = ColumnIndex(column);
  if (index < 0) Fail(row, "no column \"" + std::string(column) + "\"");
  return row.cells[static_cast<size_t>(index)];
}

void TsvTable::Fail(const Row& row, const std::string& what) const {
  throw ContentError(name_ + ": row " + std::to_string(row.line) + ": " + what);
}

void TsvTable::FailHeader(const std::string& what) const {
  throw ContentError(name_ + ": row " + std::to_string(headerLine_) + ": " + what);
}

int ParseInt(const TsvTable& table, const TsvTable::Row& row, std::string_view column) {
  const std::string& cell = table.Cell(row, column);
  int value = 0;
  auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  if (cell.empty() || ec != std::errc() || end != cell.data() + cell.size())
    table.Fail(row, "column \"" + std::string(column) + "\" is not a 32-bit integer: \"" + cell + "\"");
  return value;
}

double ParseNumber(const TsvTable& table, const TsvTable::Row& row, std::string_view column) {
  const std::string& cell = table.Cell(row, column);
  double value = 0;
  auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  if (cell.empty() || ec != std::errc() || end != cell.data() + cell.size() || !std::isfinite(value))
    table.Fail(row, "column \"" + std::string(column) + "\" is not a number: \"" + cell + "\"");
  return value;
}

bool ParseBool(const TsvTable& table, const TsvTable::Row& row, std::string_view column) {
  const std::string& cell = table.Cell(row, column);
  if (cell == "true") return true;
  if (cell == "false") return false;
  table.Fail(row, "column \"" + std::string(column) + "\" is not true or false: \"" + cell + "\"");
}

}  // namespace contentc
