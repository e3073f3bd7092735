/*
 * Reads an assets folder into one in-memory ContentSet and stops with an exception at the first
 * fault. Gather sets the order: authored tables, authored files, compiled tables, art, hero
 * models, then sound, all writing into the same maps, so a later step replaces an earlier entry
 * with the same key. Templates and particle effects name other assets, so CheckTemplates parses
 * the packed ones only after everything is in place, through a temporary asset loader that reads
 * from the gathered bytes.
 */
#include "contentc/gather.h"

#include <fstream>
#include <iterator>
#include <map>

#include "content/table_schema.h"
#include "contentc/content_error.h"
#include "contentc/hero_models.h"
#include "contentc/tsv.h"
#include "contentc/validate.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets.h"
#include "engine/component_registry.h"
#include "engine/effects/particle_effect.h"
#include "engine/template.h"

namespace contentc {
namespace fs = std::filesystem;
namespace {

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  // A stream that failed to open reads as zero bytes, so without the is_open test a missing file
  // would pass for an empty one. A file that is really empty is accepted.
  if (!in.is_open() || in.bad()) throw ContentError(file.string() + ": cannot be read");
  return bytes;
}

// Files below dir, by their path relative to it with "/" separators, sorted.
std::vector<std::pair<std::string, fs::path>> FilesBelow(const fs::path& dir) {
  std::vector<std::pair<std::string, fs::path>> files;
  // A missing folder gives an empty list, so resources/, bundled/ and indata/ are each optional;
  // the iterator below would throw instead.
  if (!fs::is_directory(dir)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file())
      files.emplace_back(fs::relative(entry.path(), dir).generic_string(), entry.path());
  // Directory iteration has no specified order. Sorting makes the first reported fault the same on
  // each machine.
  std::sort(files.begin(), files.end());
  return files;
}

// Parses what the engine will parse at load, so a bad file fails the build.
void CheckLoadable(const std::string& name, const std::string& typeName, const std::string& bytes) {
  // Types without a branch here pass unchecked. ".json" has no type name, so "Scenes/Main.json"
  // below resources/ is parsed here first as a DataAsset, and again by CheckTemplates, which
  // passes "Template" explicitly.
  try {
    if (typeName == "Template") engine::Template::Parse(name, bytes);
    if (typeName == "AnimatorController") engine::AnimatorController::Parse(name, bytes);
    if (name.ends_with(".json") && typeName.empty()) engine::DataAsset::Parse(name, bytes);
  } catch (const std::exception& e) {
    throw ContentError(e.what());
  }
}

void CheckParticles(const std::string& name, const std::string& bytes) {
  try {
    engine::ParticleEffect::Parse(name, bytes);
  } catch (const std::exception& e) {
    throw ContentError(e.what());
  }
}

// The url decides the type and becomes the key, while file is only where the bytes come from. A
// ".json" below bundled/ or indata/ is refused, since its extension has no type name; below
// resources/ the same file is taken.
PackedAsset Pack(const std::string& url, const fs::path& file) {
  PackedAsset asset{TypeNameForFile(url), ReadFile(file), {}};
  if (asset.typeName.empty()) throw ContentError(file.string() + ": the content ships no file of this kind");
  // Templates are checked once everything they may name is gathered.
  if (asset.typeName != "Template") CheckLoadable(file.string(), asset.typeName, asset.bytes);
  // TemplateReferences parses the JSON itself, so a syntax error in a template surfaces here,
  // before the later template check, and is rethrown with the file's name.
  try {
    if (asset.typeName == "Template") asset.dependencies = TemplateReferences(asset.bytes);
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(file.string() + ": malformed JSON: " + e.what());
  }
  return asset;
}

void AddAuthoredFiles(const fs::path& assets, ContentSet& content) {
  for (const auto& [path, file] : FilesBelow(assets / "resources")) {
    std::string bytes = ReadFile(file);
    CheckLoadable(file.string(), TypeNameForFile(path), bytes);
    content.resources[path] = std::move(bytes);
  }
  // The path below bundled/ is the whole url, while indata/ files get a prefix: "indata/UI/a.png"
  // becomes "Assets/AssetsPackage/UI/a.png".
  for (const auto& [path, file] : FilesBelow(assets / "bundled")) content.bundled[path] = Pack(path, file);
  for (const auto& [path, file] : FilesBelow(assets / "indata")) {
    const std::string url = "Assets/AssetsPackage/" + path;
    content.indata[url] = Pack(url, file);
  }
  const TsvTable rules = TsvTable::Read(assets / "bundles.tsv");
  for (const auto& row : rules.rows()) {
    const std::string& prefix = rules.Cell(row, "prefix");
    const std::string& bundle = rules.Cell(row, "bundle");
    if (prefix.empty() || bundle.empty() || bundle.find('/') != std::string::npos)
      rules.Fail(row, "a rule is a url prefix and a plain bundle name");
    // emplace keeps the first rule and returns false for a repeated prefix, which would otherwise
    // drop the second rule silently.
    if (!content.bundleOfPrefix.emplace(prefix, bundle).second) rules.Fail(row, "the prefix is listed twice");
  }
}

template <class T>
std::string TableBytes(const std::vector<T>& rows) {
  const auto bytes = WriteTable<T>(rows);
  return {bytes.begin(), bytes.end()};
}

void AddTables(const AuthoredTables& tables, ContentSet& content) {
  // The order must match the rows of kBinaryTablePaths, because the loop pairs the two by index;
  // swapping entries would store one table's bytes under another's url.
  const std::string binary[] = {TableBytes(tables.languages), TableBytes(tables.roles),
                                TableBytes(tables.stages), TableBytes(tables.packs)};
  for (size_t i = 0; i < std::size(kBinaryTablePaths); ++i)
    content.indata[kBinaryTablePaths[i][1]] = PackedAsset{"TextAsset", binary[i], {}};
  for (const auto& [sheet, data] : tables.sheets) content.resources[sheet + ".json"] = data.dump(1);
  content.resources["Localization.json"] = tables.localization.dump(1);
}

// Built-in templates: the scenes and prefabs below resources/.
bool IsResourceTemplate(const std::string& path) {
  return path.ends_with(".json") && (path.starts_with("Scenes/") || path.starts_with("Prefab/"));
}

// The bytes of the asset a template names, found the way the game finds it.
const std::string* BytesOf(const ContentSet& content, const std::string& path, std::type_index type) {
  // An "Assets/" path is a full url, looked up as it stands in indata or bundled. Any other path
  // is a built-in one without its extension, so the extensions of the requested type are tried in
  // turn and the first match wins. The pointer returned refers into content and holds only while
  // that entry stays.
  if (path.starts_with("Assets/")) {
    const auto& assets = path.starts_with("Assets/AssetsPackage/") ? content.indata : content.bundled;
    auto it = assets.find(path);
    return it == assets.end() ? nullptr : &it->second.bytes;
  }
  const engine::AssetLoaders::Kind* kind = engine::AssetLoaders::Find(type);
  if (!kind) return nullptr;
  for (const auto& extension : kind->extensions)
    if (auto it = content.resources.find(path + extension); it != content.resources.end()) return &it->second;
  return nullptr;
}

}  // namespace

std::vector<std::string> TemplateReferences(const std::string& bytes) {
  std::vector<std::string> found;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
    // Iterating an object visits its values, not its keys, so a path used as a key is not found.
    // The text must start with "Assets/" and is taken whole; a path in the middle of a sentence
    // does not count.
    if (node.is_string()) {
      const auto& text = node.get_ref<const std::string&>();
      if (text.rfind("Assets/", 0) == 0 && std::find(found.begin(), found.end(), text) == found.end())
        found.push_back(text);
    } else if (node.is_structured()) {
      for (const auto& child : node) walk(child);
    }
  };
  walk(nlohmann::json::parse(bytes));
  return found;
}

void CheckTemplates(const ContentSet& content) {
  // Many templates name the same pictures: each is decoded once, as the
  // game's loaders would keep it.
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<engine::Asset>> made;
  engine::ComponentRegistry::SetAssetLoader(
      [&content, &made](const std::string& path, std::type_index type) -> std::shared_ptr<engine::Asset> {
        // The type is part of the key because one path may be requested as different types. The
        // entry starts as null, so a missing asset is looked up once, and a request for the same
        // asset while it is still loading gets null instead of recursing.
        auto [it, added] = made.try_emplace({path, type});
        if (!added) return it->second;
        const std::string* bytes = BytesOf(content, path, type);
        const engine::AssetLoaders::Kind* kind = engine::AssetLoaders::Find(type);
        return it->second = bytes && kind ? kind->load(path, *bytes) : nullptr;
      });
  for (const auto* assets : {&content.bundled, &content.indata})
    for (const auto& [url, asset] : *assets) {
      if (asset.typeName == "Template") CheckLoadable(url, "Template", asset.bytes);
      // An effect names its sprite, so it too is read once everything is here.
      if (asset.typeName == "ParticleEffect") CheckParticles(url, asset.bytes);
    }
  for (const auto& [path, bytes] : content.resources)
    if (IsResourceTemplate(path)) CheckLoadable(path, "Template", bytes);
  // The loader refers to the local `made`, which is gone after the return.
  engine::ComponentRegistry::SetAssetLoader(nullptr);
}

std::string TypeNameForFile(const std::string& fileName) {
  static const std::map<std::string, std::string> byExtension = {
      {".png", "Texture"},           {".jpg", "Texture"},   {".prefab", "Template"},
      {".bytes", "TextAsset"},       {".txt", "TextAsset"}, {".controller", "AnimatorController"},
      {".wav", "AudioClip"},         {".sprite", "Sprite"}, {".particles", "ParticleEffect"},
      {".skeleton", "SkeletonData"},
  };
  // Only the last extension counts and case matters: "a.b.png" is a Texture, "a.PNG" gives an
  // empty name. Pack treats the empty name as an error, CheckLoadable as possible plain JSON.
  auto it = byExtension.find(fs::path(fileName).extension().string());
  return it == byExtension.end() ? std::string() : it->second;
}

GatheredContent Gather(const fs::path& assets) {
  GatheredContent gathered{AuthoredTables::Read(assets / "tables"), {}, {}};
  // Checked before AddGeneratedArt, which draws pictures from the animal sheets.
  ValidateAnimals(gathered.tables);
  AddAuthoredFiles(assets, gathered.content);
  AddTables(gathered.tables, gathered.content);
  AddGeneratedArt(assets, gathered.tables, gathered.content);
  AddHeroModels(assets, gathered.tables, gathered.content);
  gathered.soundPaths = AddGeneratedSound(assets, gathered.content);
  // These checks look into the gathered content, so they follow the steps that add art, models and
  // sound.
  ValidateStages(gathered.tables, gathered.content);
  ValidateHeroes(gathered.tables, gathered.content, gathered.soundPaths);
  CheckTemplates(gathered.content);
  ValidateReferences(gathered.content);
  return gathered;
}

}  // namespace contentc
