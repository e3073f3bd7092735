/*
 * Keeps the process-wide table that maps an asset type to the extensions, loader and class name it
 * is loaded with. The table fills itself with the text, data and template loaders on first use,
 * and Add changes it in place. Lookups go by type through the map key, or by class name through a
 * scan.
 */
#include "engine/assets.h"

#include <map>
#include <typeinfo>

#include "engine/json_reader.h"
#include "engine/template.h"
#include "engine/type_name.h"

namespace engine {

Asset::~Asset() = default;

std::string Asset::TypeName() const { return ReadableTypeName(typeid(*this)); }

std::shared_ptr<DataAsset> DataAsset::Parse(const std::string& path, std::string_view text) {
  try {
    return std::make_shared<DataAsset>(ReadJson(text));
  } catch (const JsonError& e) {
    throw AssetError("data asset '" + path + "': malformed JSON: " + e.what());
  }
}

namespace {

std::map<std::type_index, AssetLoaders::Kind>& Kinds() {
  // Built inside a function-local static, so a registration made during another file's static
  // initialisation still finds the built-in entries in place.
  static std::map<std::type_index, AssetLoaders::Kind> kinds = [] {
    std::map<std::type_index, AssetLoaders::Kind> built;
    auto add = [&built](const std::type_info& type, std::vector<std::string> extensions,
                        AssetLoaders::Loader load) {
      built.emplace(type,
                    AssetLoaders::Kind{type, std::move(extensions), std::move(load), ReadableTypeName(type)});
    };
    add(typeid(TextAsset), {".txt", ".bytes", ".json"},
        [](const std::string&, std::string bytes) { return std::make_shared<TextAsset>(std::move(bytes)); });
    add(typeid(DataAsset), {".json"},
        [](const std::string& path, std::string bytes) { return DataAsset::Parse(path, bytes); });
    add(typeid(Template), {".json"},
        [](const std::string& path, std::string bytes) { return Template::Parse(path, bytes); });
    return built;
  }();
  return kinds;
}

}  // namespace

void AssetLoaders::Add(Kind kind) {
  std::type_index type = kind.type;
  // Overwrites an existing entry, where emplace would keep the old loader and drop the new one.
  Kinds().insert_or_assign(type, std::move(kind));
}

const AssetLoaders::Kind* AssetLoaders::Find(std::type_index type) {
  auto it = Kinds().find(type);
  // Map nodes do not move, so the pointer outlives later additions; registering the same type
  // again changes the Kind it points to.
  return it == Kinds().end() ? nullptr : &it->second;
}

const AssetLoaders::Kind* AssetLoaders::FindByClassName(std::string_view className) {
  for (const auto& [type, kind] : Kinds())
    if (kind.className == className) return &kind;
  return nullptr;
}

}  // namespace engine
