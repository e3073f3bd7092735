// The binary config tables: every input is read as each of the four tables.

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/binary_table_loader.h"
#include "content/table_reader.h"
#include "content/table_rows.h"
#include "content/table_schema.h"
#include "engine/log.h"
#include "fuzz_support.h"

namespace {

using fuzz::Require;

constexpr const char* kPath = "Config/fuzz.bytes";

template <class T>
std::vector<std::uint8_t> Rewrite(const std::map<std::int32_t, T>& table) {
  std::vector<T> rows;
  for (const auto& [key, row] : table) rows.push_back(row);
  return WriteTable(std::span<const T>(rows));
}

template <class T>
void CheckTable(std::span<const std::uint8_t> bytes) {
  const BinaryTableLoader& loader = BinaryTableLoader::Instance();
  std::map<std::int32_t, T> table;
  try {
    loader.LoadTable(kPath, bytes, table);
  } catch (const TableError& e) {
    Require(std::string(e.what()).starts_with(std::string("table ") + kPath + " at byte "),
            "a table error names the table");
    Require(e.Offset() <= bytes.size(), "a table error's offset lies inside the file");
    return;
  }
  for (const auto& [key, row] : table) {
    Require(key == row.ID, "each row is filed under its ID");
    try {
      RowToJson(row).dump();
    } catch (const nlohmann::json::type_error&) {
      Require(false, "strings come back as UTF-8, so a row's JSON form is writable");
    }
  }

  // Damage the reader repairs (invalid UTF-8, long length prefixes, bools
  // other than 0 and 1) and the file's row order are not kept, so a table
  // need not rewrite to its input; the rewrite must read back as itself.
  const auto rewritten = Rewrite(table);
  std::map<std::int32_t, T> again;
  loader.LoadTable(kPath, rewritten, again);
  Require(again.size() == table.size(), "a rewritten table holds as many rows");
  Require(Rewrite(again) == rewritten, "a rewritten table reads back to the same bytes");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  CheckTable<Language>(bytes);
  CheckTable<RoleData>(bytes);
  CheckTable<StageData>(bytes);
  CheckTable<PayData>(bytes);
  return 0;
}
