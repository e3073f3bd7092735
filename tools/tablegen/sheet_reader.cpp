/*
 * Parses tab-separated sheet text into an ExcelMediumData in one pass over its lines. Type and
 * note lines must come before the first plain line, which names the columns; later plain lines
 * become data rows. Once all lines are read, the header arrays are checked against the column
 * count and padded to it. Faults are thrown as SheetReadError.
 */
#include "tablegen/sheet_reader.h"

#include <fstream>
#include <sstream>

namespace {

constexpr std::string_view kTypeMarker = "#@type";
constexpr std::string_view kNoteMarker = "#@note";

// Empty cells are kept so that positions match columns: "a\t\tb" gives "a", "", "b", and an empty
// line gives one empty cell.
std::vector<std::string> SplitCells(std::string_view line) {
  std::vector<std::string> cells;
  while (true) {
    const size_t tab = line.find('\t');
    cells.emplace_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return cells;
    line.remove_prefix(tab + 1);
  }
}

// The cells after a meta marker, or none when the line is no such line.
std::optional<std::vector<std::string>> MetaCells(std::string_view line, std::string_view marker) {
  if (line.substr(0, marker.size()) != marker) return std::nullopt;
  line.remove_prefix(marker.size());
  if (line.empty()) return std::vector<std::string>{};
  // A longer word such as "#@types" is not the marker, and the caller then skips it as a comment.
  if (line.front() != '\t') return std::nullopt;
  return SplitCells(line.substr(1));
}

}  // namespace

ExcelMediumData ReadSheet(const std::string& name, std::string_view text, const std::string& path) {
  ExcelMediumData data;
  data.excelName = data.className = name;
  data.path = path;
  const auto fail = [&](int line, const std::string& what) {
    throw SheetReadError(name + ".tsv: row " + std::to_string(line) + ": " + what);
  };
  const auto failHeader = [&](const std::string& what) { throw SheetReadError(name + ".tsv: " + what); };
  bool named = false;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Both markers start with '#', so they must be tested before the branch that skips '#' lines.
    if (auto types = MetaCells(line, kTypeMarker)) {
      if (named) fail(lineNumber, "the types come before the column names");
      data.propertyTypeArray = std::move(*types);
    } else if (auto notes = MetaCells(line, kNoteMarker)) {
      if (named) fail(lineNumber, "the notes come before the column names");
      data.propertyNodeArray = std::move(*notes);
    } else if (line.empty() || line.front() == '#') {
      continue;
    } else if (!named) {
      named = true;
      data.propertyNameArray = SplitCells(line);
    } else {
      // The index is taken before the push, so it is this row's own; the row is still stored, only
      // marked as skipped.
      if (line.substr(0, 2) == "//")
        data.annotationRowList.push_back(static_cast<int32_t>(data.allRowItemList.size()));
      data.allRowItemList.push_back(SplitCells(line));
      data.rowLines.push_back(lineNumber);
    }
  }
  if (!named) failHeader("no line names the columns");
  const size_t columns = data.propertyNameArray.size();
  if (data.propertyTypeArray.size() > columns) failHeader("more types than columns");
  if (data.propertyNodeArray.size() > columns) failHeader("more notes than columns");
  // Longer lists were rejected above, so this only pads with empty strings, and each column has a
  // type and a note entry.
  data.propertyTypeArray.resize(columns);
  data.propertyNodeArray.resize(columns);
  // With names "id", "#memo", "name" this records column 1. Column 0 never qualifies, since a line
  // starting with '#' is not taken as the names.
  for (size_t column = 0; column < columns; ++column)
    if (data.propertyNameArray[column].starts_with('#'))
      data.annotationColList.push_back(static_cast<int32_t>(column));
  return data;
}

ExcelMediumData ReadSheetFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SheetReadError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return ReadSheet(file.stem().string(), text.str(), file.string());
}
