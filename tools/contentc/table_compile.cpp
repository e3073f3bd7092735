#include "contentc/table_compile.h"

#include <functional>
#include <set>

#include "content/excel_tables.h"

namespace contentc {
namespace {

enum class CellKind { Text, Int, Float };

struct SheetSpec {
  std::vector<std::pair<std::string, CellKind>> columns;
  // Reads one stored row the way the game does; throws SheetError.
  std::function<std::string(const RowReader&)> readId;
};

template <class Item>
std::function<std::string(const RowReader&)> IdReader() {
  return [](const RowReader& cells) { return nlohmann::json(Item::Read(cells).id).dump(); };
}

const std::map<std::string, SheetSpec>& Sheets() {
  using K = CellKind;
  static const std::map<std::string, SheetSpec> sheets = {
      {"MixAnimal",
       {{{"id", K::Text}, {"Star", K::Int}, {"AnimalName", K::Text}, {"Desc", K::Text}},
        IdReader<MixAnimalExcelItem>()}},
      {"OriginalAnimal",
       {{{"id", K::Int},
         {"AnimalName", K::Text},
         {"AnimalType", K::Int},
         {"UnlockType", K::Int},
         {"AnimalGroup", K::Int},
         {"MiniGroup", K::Int},
         {"UnlockTime", K::Int},
         {"IsShow", K::Int}},
        IdReader<OriginalAnimalExcelItem>()}},
      {"Shop",
       {{{"id", K::Int}, {"product_name", K::Text}, {"price", K::Float}, {"product_type", K::Int}},
        IdReader<ShopExcelItem>()}},
      {"FunctionOpen",
       {{{"id", K::Int}, {"name", K::Text}, {"level", K::Int}}, IdReader<FunctionOpenExcelItem>()}},
      {"LevelConfig", {{{"id", K::Int}, {"level_name", K::Text}}, IdReader<LevelConfigExcelItem>()}},
  };
  return sheets;
}

}  // namespace

const std::vector<std::string>& SheetNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& [name, spec] : Sheets()) all.push_back(name);
    return all;
  }();
  return names;
}

nlohmann::json CompileSheet(const TsvTable& table, const std::string& sheet) {
  const SheetSpec& spec = Sheets().at(sheet);
  for (const auto& column : table.columns()) {
    bool known = false;
    for (const auto& [name, kind] : spec.columns) known = known || name == column;
    if (!known) table.FailHeader("unknown column \"" + column + "\"");
  }
  nlohmann::json items = nlohmann::json::array();
  std::map<std::string, int> lineOfId;
  for (const auto& row : table.rows()) {
    nlohmann::json cells = nlohmann::json::object();
    for (const auto& [column, kind] : spec.columns) {
      switch (kind) {
        case CellKind::Text:
          cells[column] = table.Cell(row, column);
          break;
        case CellKind::Int:
          cells[column] = ParseInt(table, row, column);
          break;
        case CellKind::Float:
          cells[column] = static_cast<float>(ParseNumber(table, row, column));
          break;
      }
    }
    std::string id;
    try {
      id = spec.readId(RowReader(sheet, items.size() + 1, cells));
    } catch (const SheetError& e) {
      table.Fail(row, e.what());
    }
    auto [at, added] = lineOfId.emplace(id, row.line);
    if (!added) table.Fail(row, "id " + id + " repeats row " + std::to_string(at->second));
    items.push_back(std::move(cells));
  }
  return nlohmann::json{{"items", std::move(items)}};
}

}  // namespace contentc
