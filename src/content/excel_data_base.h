#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/table_json.h"

// A table asset that cannot be used: names the sheet and, for a bad row,
// its 1-based position in `items`.
class SheetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Base of every row class.
struct ExcelItemBase {};

// Throws SheetError as "<sheet>: row <row>: <what>".
[[noreturn]] void ThrowRowError(std::string_view sheet, std::size_t row, const std::string& what);

// Reads the typed cells of one stored row; a missing cell or one of the
// wrong type throws SheetError naming the sheet, row and column.
class RowReader {
 public:
  RowReader(std::string_view sheet, std::size_t row, const nlohmann::json& cells);

  int32_t Int(const char* column) const;
  float Float(const char* column) const;
  std::string String(const char* column) const;
  // Any cell type the sheets have: arrays, vectors, colours, enums.
  template <class T>
  T Get(const char* column) const {
    if constexpr (std::is_same_v<T, int32_t>) {
      return Int(column);
    } else if constexpr (std::is_same_v<T, float>) {
      return Float(column);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return String(column);
    } else {
      const nlohmann::json& cell = Cell(column);
      try {
        return cell.get<T>();
      } catch (const nlohmann::json::exception&) {
        Fail(std::string("column \"") + column + "\" does not hold its type: " + cell.dump());
      }
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { ThrowRowError(sheet_, row_, what); }
  const nlohmann::json& Cell(const char* column) const;

  std::string_view sheet_;
  std::size_t row_;
  const nlohmann::json& cells_;
};

// Base of every table class. Item provides kSheet, an `id` key and
// `static Item Read(const RowReader&)`.
template <class Item>
class ExcelDataBase {
 public:
  using Row = Item;
  using Key = decltype(Item::id);

  // From a table asset's JSON: {"items": [{column: value, ...}, ...]}, rows in
  // sheet order; absent "items" means no rows. Throws SheetError on the first
  // fault, so a table is either whole or not made.
  static std::vector<Item> ReadItems(const nlohmann::json& data) {
    if (!data.is_object())
      throw SheetError(std::string(Item::kSheet) + ": the table asset is not a JSON object");
    std::vector<Item> rows;
    const auto found = data.find("items");
    if (found == data.end() || found->is_null()) return rows;
    if (!found->is_array()) throw SheetError(std::string(Item::kSheet) + ": \"items\" is not an array");
    rows.reserve(found->size());
    for (std::size_t i = 0; i < found->size(); ++i)
      rows.push_back(Item::Read(RowReader(Item::kSheet, i + 1, (*found)[i])));
    return rows;
  }

  // Indexes `items` by id. A repeated id throws SheetError and leaves the
  // index empty rather than holding only the rows before it.
  void Init() {
    itemDic.clear();
    std::unordered_map<Key, std::size_t> index;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const auto [at, added] = index.emplace(items[i].id, i);
      if (!added) {
        ThrowRowError(
            Item::kSheet, i + 1,
            "id " + nlohmann::json(items[i].id).dump() + " repeats row " + std::to_string(at->second + 1));
      }
    }
    itemDic = std::move(index);
  }

  // The asset ReadItems reads.
  nlohmann::json ToAsset() const {
    nlohmann::json rows = nlohmann::json::array();
    for (const Item& item : items) rows.push_back(item.Write());
    return {{"items", std::move(rows)}};
  }

  std::vector<Item> items;
  std::unordered_map<Key, std::size_t> itemDic;  // id to position in items; built by Init

 protected:
  const Item* Find(const Key& id) const {
    const auto found = itemDic.find(id);
    return found == itemDic.end() ? nullptr : &items[found->second];
  }
  template <class T>
  T Column(const Key& id, T Item::*field) const {
    const Item* row = Find(id);
    return row ? row->*field : T{};
  }
  std::optional<std::string> Text(const Key& id, std::string Item::*field) const {
    const Item* row = Find(id);
    return row ? std::optional<std::string>(row->*field) : std::nullopt;
  }
  // One element of an array column; the default when the row or the array
  // is absent or the index is out of range.
  template <class T>
  T Element(const Key& id, std::optional<std::vector<T>> Item::*field, int32_t index) const {
    const Item* row = Find(id);
    if (!row || !(row->*field) || index < 0 || static_cast<std::size_t>(index) >= (row->*field)->size())
      return T{};
    return (*(row->*field))[static_cast<std::size_t>(index)];
  }
  template <class T>
  T Element2D(const Key& id, std::optional<std::vector<ArrRow<T>>> Item::*field, int32_t index1,
              int32_t index2) const {
    const ArrRow<T> line = Element(id, field, index1);
    if (!line.array || index2 < 0 || static_cast<std::size_t>(index2) >= line.array->size()) return T{};
    return (*line.array)[static_cast<std::size_t>(index2)];
  }
};
