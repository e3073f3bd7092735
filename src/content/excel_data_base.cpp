/*
 * Turns the cells of one JSON row into typed values. Each reader fetches its cell through Cell,
 * checks the JSON type before converting, and reports a fault through ThrowRowError with sheet,
 * row and column.
 */
#include "content/excel_data_base.h"

#include <limits>

// Only a view and a reference are stored, so the sheet name and the JSON row must outlive the
// reader.
RowReader::RowReader(std::string_view sheet, std::size_t row, const nlohmann::json& cells)
    : sheet_(sheet), row_(row), cells_(cells) {}

// A fault reads like: Shop: row 3: no column "price".
void ThrowRowError(std::string_view sheet, std::size_t row, const std::string& what) {
  throw SheetError(std::string(sheet) + ": row " + std::to_string(row) + ": " + what);
}

const nlohmann::json& RowReader::Cell(const char* column) const {
  if (!cells_.is_object()) Fail("the row is not a JSON object");
  const auto found = cells_.find(column);
  if (found == cells_.end()) Fail(std::string("no column \"") + column + "\"");
  return *found;
}

int32_t RowReader::Int(const char* column) const {
  const nlohmann::json& cell = Cell(column);
  // Unsigned values are compared as unsigned first: 18446744073709551615 read as int64_t would
  // become -1 and pass the range check. A cell such as 3.0 is a float and is refused.
  const bool fits = cell.is_number_unsigned()
                        ? cell.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()}
                        : cell.is_number_integer() &&
                              cell.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                              cell.get<int64_t>() <= std::numeric_limits<int32_t>::max();
  if (!fits) Fail(std::string("column \"") + column + "\" is not a 32-bit integer: " + cell.dump());
  return static_cast<int32_t>(cell.get<int64_t>());
}

float RowReader::Float(const char* column) const {
  const nlohmann::json& cell = Cell(column);
  // Whole numbers are accepted too, so a price may be stored as 6.
  if (!cell.is_number()) Fail(std::string("column \"") + column + "\" is not a number: " + cell.dump());
  return cell.get<float>();
}

std::string RowReader::String(const char* column) const {
  const nlohmann::json& cell = Cell(column);
  if (!cell.is_string()) Fail(std::string("column \"") + column + "\" is not a string: " + cell.dump());
  return cell.get<std::string>();
}
