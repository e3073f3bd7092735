/*
 * Reads the authored .tsv tables of one directory into a single AuthoredTables. Every table goes
 * through ReadTable, which also records its path; the rows then become typed structs, localized
 * terms or sheet JSON.
 */
#include "contentc/authored_tables.h"

#include "contentc/content_error.h"
#include "contentc/table_compile.h"
#include "contentc/tsv.h"

namespace contentc {
namespace {

TsvTable ReadTable(const std::filesystem::path& dir, const std::string& name, AuthoredTables& tables) {
  const auto file = dir / (name + ".tsv");
  tables.files[name] = file.string();
  return TsvTable::Read(file);
}

nlohmann::json CompileTerms(const TsvTable& table) {
  if (table.columns().empty() || table.columns()[0] != "Key")
    table.FailHeader("the first column must be \"Key\", then one per language");
  const std::vector<std::string> languages(table.columns().begin() + 1, table.columns().end());
  nlohmann::json terms = nlohmann::json::object();
  // A header of Key, en, de and a row of play, Play, Spielen give terms["play"] = {"en": "Play",
  // "de": "Spielen"}. Cell i + 1 belongs to language i because the key takes cell 0, so a row
  // needs a cell for every column.
  for (const auto& row : table.rows()) {
    const std::string& key = row.cells[0];
    if (key.empty()) table.Fail(row, "a term needs a key");
    // Must run before terms[key] below, which creates the entry.
    if (terms.contains(key)) table.Fail(row, "the term \"" + key + "\" is listed twice");
    auto& texts = terms[key] = nlohmann::json::object();
    for (size_t i = 0; i < languages.size(); ++i) texts[languages[i]] = row.cells[i + 1];
  }
  return {{"languages", languages}, {"terms", std::move(terms)}};
}

}  // namespace

AuthoredTables AuthoredTables::Read(const std::filesystem::path& dir) {
  AuthoredTables tables;
  tables.languages = ReadBinaryRows<Language>(ReadTable(dir, "Language", tables));
  tables.roles = ReadBinaryRows<RoleData>(ReadTable(dir, "RoleData", tables));
  tables.stages = ReadBinaryRows<StageData>(ReadTable(dir, "StageData", tables));
  tables.packs = ReadBinaryRows<PayData>(ReadTable(dir, "PayData", tables));
  tables.localization = CompileTerms(ReadTable(dir, "Localization", tables));
  for (const auto& sheet : SheetNames())
    tables.sheets[sheet] = CompileSheet(ReadTable(dir, sheet, tables), sheet);
  return tables;
}

}  // namespace contentc
