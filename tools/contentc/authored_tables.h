#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/table_rows.h"

namespace contentc {

// The tables under assets/tables/, read and type-checked.
struct AuthoredTables {
  std::vector<Language> languages;
  std::vector<RoleData> roles;
  std::vector<StageData> stages;
  std::vector<PayData> packs;
  // Spreadsheet tables as the game's data assets, by sheet name.
  std::map<std::string, nlohmann::json> sheets;
  // The merge world's localized terms, as the data asset "Localization":
  // {"languages": [...], "terms": {"<key>": {"<language>": "<text>"}}}.
  nlohmann::json localization;
  // Which file each table came from, for messages.
  std::map<std::string, std::string> files;

  static AuthoredTables Read(const std::filesystem::path& tablesDir);
};

// Where the game reads each binary table, inside "indata".
inline constexpr const char* kBinaryTablePaths[][2] = {
    {"Language", "Assets/AssetsPackage/Bin/Language.bytes"},
    {"RoleData", "Assets/AssetsPackage/Bin/RoleData.bytes"},
    {"StageData", "Assets/AssetsPackage/Bin/StageData.bytes"},
    {"PayData", "Assets/AssetsPackage/Bin/PayData.bytes"},
};

}  // namespace contentc
