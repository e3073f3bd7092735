/*
 * Turns entries of an opened bundle container into typed assets and reads the manifest of bundle
 * dependencies. A load finds the entry, picks a loader that suits both the entry and the requested
 * type, then looks in the bundle's map of loaded assets before it reads any bytes. Unloading
 * closes the container and empties that map, but the container object stays, so later calls still
 * reach it. The asynchronous requests hold their arguments and go through the same synchronous
 * paths when they finish.
 */
#include "engine/asset_bundle.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <typeinfo>

#include "engine/log.h"
#include "engine/template.h"
#include "engine/type_name.h"

namespace engine {
namespace {

// The loader that makes `type` from this entry, or null when it does not fit.
const AssetLoaders::Kind* KindFor(const Bundle::Entry& entry, std::type_index type) {
  if (type == typeid(Asset)) return AssetLoaders::FindByClassName(entry.typeName);
  const AssetLoaders::Kind* kind = AssetLoaders::Find(type);
  if (!kind) return nullptr;
  if (kind == AssetLoaders::FindByClassName(entry.typeName)) return kind;
  // The extension keeps its dot, so "ui/icon.png" is looked up as ".png".
  const std::string extension = std::filesystem::path(entry.name).extension().string();
  const auto& readable = kind->extensions;
  return std::find(readable.begin(), readable.end(), extension) != readable.end() ? kind : nullptr;
}

// The reference points into `json`, so it lasts only as long as that value.
const std::string& TextAt(const nlohmann::json& json, const std::string& path, const std::string& key) {
  if (!json.is_string()) throw AssetError("asset bundle manifest '" + path + "': " + key + " is not a name");
  return json.get_ref<const std::string&>();
}

}  // namespace

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(const std::string& path,
                                                                std::string_view text) {
  nlohmann::json json = DataAsset::Parse(path, text)->data();
  auto fail = [&path](const std::string& what) {
    return AssetError("asset bundle manifest '" + path + "': " + what);
  };
  // The order matters: indexing a non-object by key throws nlohmann's own error, and indexing a
  // missing key would insert a null.
  if (!json.is_object() || !json.contains("bundles") || !json["bundles"].is_object())
    throw fail("\"bundles\" must be an object of bundle names");
  for (const auto& [key, value] : json.items())
    if (key != "bundles") throw fail("unknown key \"" + key + "\"");
  auto manifest = std::make_shared<AssetBundleManifest>();
  for (const auto& [bundle, dependencies] : json["bundles"].items()) {
    const std::string where = "\"bundles\"/\"" + bundle + "\"";
    if (!dependencies.is_array()) throw fail(where + " must be a list of bundle names");
    // Indexing creates the entry even for an empty list, so a bundle without dependencies is still
    // listed.
    std::vector<std::string>& names = manifest->dependencies_[bundle];
    for (size_t i = 0; i < dependencies.size(); ++i)
      names.push_back(TextAt(dependencies[i], path, where + "[" + std::to_string(i) + "]"));
  }
  return manifest;
}

const std::vector<std::string>& AssetBundleManifest::GetDirectDependencies(
    std::string_view bundleName) const {
  // Static, so the reference returned for an unlisted bundle stays valid after the call.
  static const std::vector<std::string> kNone;
  auto it = dependencies_.find(bundleName);
  return it == dependencies_.end() ? kNone : it->second;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  for (const auto& entry : dependencies_) names.push_back(entry.first);
  return names;
}

std::string AssetBundle::FilePath(const std::string& location) {
  constexpr std::string_view kJar = "jar:file://";
  if (location.rfind(kJar, 0) != 0) return location;
  const std::string_view inJar = std::string_view(location).substr(kJar.size());
  const size_t bang = inJar.find("!/");
  if (bang == std::string_view::npos) return std::string(inJar);
  std::string path(inJar.substr(0, bang));
  path += '/';
  path += inJar.substr(bang + 2);
  return path;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, uint64_t offset) {
  std::string error;
  std::shared_ptr<Bundle> container = Bundle::Open(FilePath(path), offset, error);
  if (!container) {
    Log::Error("Cannot open the asset bundle " + path + " at offset " + std::to_string(offset) + ": " +
               error);
    return nullptr;
  }
  // The constructor is private, out of reach of make_shared.
  return std::shared_ptr<AssetBundle>(new AssetBundle(std::move(container)));
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(std::string path, uint64_t offset) {
  return std::make_shared<AssetBundleCreateRequest>(std::move(path), offset);
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view name, std::type_index type) {
  const Bundle::Entry* entry = container_->Find(name);
  if (!entry) return nullptr;
  const AssetLoaders::Kind* kind = KindFor(*entry, type);
  if (!kind) return nullptr;
  // Keyed by the loader's type, not the requested one: asking for typeid(Asset) and for the
  // entry's own class gives one shared object, while a Sprite made from a Texture entry is kept
  // apart.
  auto key = std::make_pair(entry->name, kind->type);
  if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;

  std::optional<std::string> bytes = container_->LoadBytes(name);
  if (!bytes) return nullptr;
  std::shared_ptr<Asset> asset;
  // A loader's exception ends here as a logged null. Failures are not kept, so the next request
  // tries again.
  try {
    asset = kind->load(entry->name, std::move(*bytes));
  } catch (const std::exception& e) {
    Log::Error(container_->path() + ": asset '" + entry->name + "': " + e.what());
    return nullptr;
  }
  if (!asset) return nullptr;
  asset->SetPath(entry->name);
  loaded_.emplace(std::move(key), asset);
  return asset;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string name, std::type_index type) {
  // The request shares ownership of the bundle, which therefore outlives the caller's own pointer.
  return std::make_shared<AssetBundleRequest>(shared_from_this(), std::move(name), type);
}

AssetBundle::AssetBundle(std::shared_ptr<Bundle> container) : container_(std::move(container)) {
  // The names come from this same container, so Find is dereferenced unchecked.
  for (const std::string& name : container_->AllAssetNames())
    if (container_->Find(name)->typeName == "Scene") streamedScene_ = true;
}

void AssetBundle::UnloadAsset(const std::shared_ptr<Asset>& asset) {
  // Matches by object, not by name. Null matches nothing, as only loaded assets are stored.
  std::erase_if(loaded_, [&asset](const auto& entry) { return entry.second == asset; });
}

void AssetBundle::Unload(bool /*unloadAllLoadedObjects*/) {
  container_->Close();
  loaded_.clear();
  streamedScene_ = false;
}

const std::shared_ptr<AssetBundle>& AssetBundleCreateRequest::assetBundle() {
  Finish();
  return bundle_;
}

const std::shared_ptr<Asset>& AssetBundleRequest::asset() {
  Finish();
  return asset_;
}

}  // namespace engine
