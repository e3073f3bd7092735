#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/table_reader.h"
#include "content/table_writer.h"

// One public field of a table row: its name in the file's field list and the
// member it lives in. The member type selects the encoding.
template <class T>
struct TableField {
  using Member = std::variant<std::int32_t T::*, std::string T::*, float T::*, double T::*, bool T::*>;

  std::string_view name;
  Member member;
};

// Specialised per row type with `kFields`, the fields in declaration order
// (which is the file order).
template <class T>
struct RowSchema;

namespace table_schema_detail {

inline void ReadValue(TableReader& reader, std::int32_t& out) { out = reader.ReadInt32(); }
inline void ReadValue(TableReader& reader, std::string& out) { out = reader.ReadString(); }
inline void ReadValue(TableReader& reader, float& out) { out = reader.ReadFloat(); }
inline void ReadValue(TableReader& reader, double& out) { out = reader.ReadDouble(); }
inline void ReadValue(TableReader& reader, bool& out) { out = reader.ReadBool(); }

inline void WriteValue(TableWriter& writer, std::int32_t value) { writer.WriteInt32(value); }
inline void WriteValue(TableWriter& writer, const std::string& value) { writer.WriteString(value); }
inline void WriteValue(TableWriter& writer, float value) { writer.WriteFloat(value); }
inline void WriteValue(TableWriter& writer, double value) { writer.WriteDouble(value); }
inline void WriteValue(TableWriter& writer, bool value) { writer.WriteBool(value); }

}  // namespace table_schema_detail

// Reads one record into `row`; returns its key, the "ID" field or 0.
template <class T>
std::int32_t ReadRow(TableReader& reader, T& row) {
  std::int32_t key = 0;
  for (const auto& field : RowSchema<T>::kFields) {
    std::visit([&](auto member) { table_schema_detail::ReadValue(reader, row.*member); }, field.member);
    if (field.name == "ID") {
      if (const auto* id = std::get_if<std::int32_t T::*>(&field.member)) key = row.**id;
    }
  }
  return key;
}

template <class T>
void WriteRow(TableWriter& writer, const T& row) {
  for (const auto& field : RowSchema<T>::kFields) {
    std::visit([&](auto member) { table_schema_detail::WriteValue(writer, row.*member); }, field.member);
  }
}

// The row as a JSON object with its fields in declaration order.
template <class T>
nlohmann::ordered_json RowToJson(const T& row) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& field : RowSchema<T>::kFields) {
    std::visit([&](auto member) { object[std::string(field.name)] = row.*member; }, field.member);
  }
  return object;
}

// A whole table file: the record count, then each row.
template <class T>
std::vector<std::uint8_t> WriteTable(std::span<const T> rows) {
  TableWriter writer;
  writer.WriteInt32(static_cast<std::int32_t>(rows.size()));
  for (const T& row : rows) WriteRow(writer, row);
  return writer.Bytes();
}
