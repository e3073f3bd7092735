/*
 * Loads assets through two caches, one of opened bundles and one of templates. Item and thumbnail
 * requests each build a bundle path, and LoadFrom opens or reuses that bundle before asking it for
 * the asset. Templates bypass bundles and come from the built-in resources. UnloadAll empties both
 * caches, so later requests load afresh.
 */
#include "content/local_asset_loader.h"

#include <algorithm>
#include <cctype>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/resources.h"

engine::Routine LocalAssetLoader::Init() { co_await engine::NextFrame(); }

std::shared_ptr<engine::AssetBundle> LocalAssetLoader::GetBundle(const std::string& path) {
  auto it = bundles_.find(path);
  if (it == bundles_.end()) {
    std::string file = path;
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string location = engine::Engine::Get().App().StreamingAssetsPath() + "/" + file + ".bytes";
    it = bundles_.emplace(path, engine::AssetBundle::LoadFromFile(location, 0)).first;
  }
  return it->second;
}

std::shared_ptr<engine::Asset> LocalAssetLoader::LoadFrom(const std::string& bundlePath,
                                                          const std::string& assetName,
                                                          std::type_index type) {
  std::shared_ptr<engine::AssetBundle> bundle = GetBundle(bundlePath);
  return bundle ? bundle->LoadAsset(assetName, type) : nullptr;
}

std::shared_ptr<engine::Asset> LocalAssetLoader::LoadItemAsset(const std::string& name,
                                                               std::type_index type) {
  // An item's bundle and asset share a name: "Apple" asks bundle "item/Apple", file
  // "item/apple.bytes", for asset "Apple".
  return LoadFrom("item/" + name, name, type);
}

std::shared_ptr<engine::Asset> LocalAssetLoader::LoadThumbAsset(const std::string& bundleName,
                                                                const std::string& assetName,
                                                                std::type_index type) {
  return LoadFrom("thumb/" + bundleName, assetName, type);
}

std::shared_ptr<engine::Template> LocalAssetLoader::LoadTemplate(const std::string& path) {
  auto it = templates_.find(path);
  // A null result is cached too, so a missing template is not looked up again until UnloadAll.
  if (it == templates_.end())
    it = templates_.emplace(path, engine::Resources::Load<engine::Template>(path)).first;
  return it->second;
}

void LocalAssetLoader::UnloadAll(bool unloadLoadedObjects) {
  // Failed opens are stored as null entries, hence the check.
  for (const auto& [path, bundle] : bundles_)
    if (bundle) bundle->Unload(unloadLoadedObjects);
  bundles_.clear();
  templates_.clear();
  // Assets are shared and go with their last holder, so nothing else is left to release or collect.
}
