#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "content/table_reader.h"
#include "content/table_schema.h"
#include "framework/singleton.h"

// Turns a binary config table into a dictionary from each row's "ID" to the
// row. The caller fetches the file's bytes; `path` only names the table in
// errors.
class BinaryTableLoader : public Singleton<BinaryTableLoader> {
 public:
  // Empties `table`, then adds the rows in file order. Throws TableError on
  // truncated data or a repeated key; the rows added before that stay.
  template <class T>
  void LoadTable(std::string_view path, std::span<const std::uint8_t> bytes,
                 std::map<std::int32_t, T>& table) const {
    table.clear();
    TableReader reader(path, bytes);
    // No reserve: the count is outside data, and each record read checks
    // the bytes that are really there.
    const std::int32_t count = reader.ReadInt32();
    for (std::int32_t i = 0; i < count; ++i) {
      const std::size_t start = reader.Offset();
      T row;
      const std::int32_t key = ReadRow(reader, row);
      if (!table.try_emplace(key, std::move(row)).second) {
        throw TableError(path, start,
                         "duplicate ID " + std::to_string(key) + " in record " + std::to_string(i));
      }
    }
  }
};
