#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets.h"
#include "engine/bundle.h"

namespace engine {

// The direct dependencies of each content bundle, as the platform manifest
// bundle carries them. Its file is JSON:
//   {"bundles": {"ui": ["common"], "common": []}}
class AssetBundleManifest : public Asset {
 public:
  // The name of the manifest's entry in the platform manifest bundle.
  static constexpr std::string_view kAssetName = "AssetBundleManifest";

  // Throws AssetError naming the path and the key that is wrong.
  static std::shared_ptr<AssetBundleManifest> Parse(const std::string& path, std::string_view text);

  // Empty for a bundle the manifest does not list.
  const std::vector<std::string>& GetDirectDependencies(std::string_view bundleName) const;
  // Sorted by name.
  std::vector<std::string> GetAllAssetBundles() const;

 private:
  std::map<std::string, std::vector<std::string>, std::less<>> dependencies_;
};

class AssetBundleCreateRequest;
class AssetBundleRequest;

// A bundle container opened for typed assets. An asset is asked for by its
// entry name and a type; it loads when the type is the class named by the
// entry's type name, or when the type's loader reads the entry name's
// extension (a ".png" Texture entry loads as a Sprite, a ".json" Template
// entry as a TextAsset). typeid(Asset) asks for the entry's own class. Each
// name and type loads once while the bundle is open.
class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
 public:
  // Null on failure, with an error logged naming the file and the offset.
  // "jar:file://DIR!/INNER" names the file DIR/INNER.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, uint64_t offset = 0);
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(std::string path, uint64_t offset = 0);
  // The file a bundle location names.
  static std::string FilePath(const std::string& location);

  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  // In index order; empty once unloaded.
  std::vector<std::string> GetAllAssetNames() const { return container_->AllAssetNames(); }

  // Null when there is no such entry, the type does not fit it, the bundle
  // is unloaded, or the bytes do not load (that is logged).
  std::shared_ptr<Asset> LoadAsset(std::string_view name, std::type_index type);
  template <class T>
  std::shared_ptr<T> LoadAsset(std::string_view name) {
    return std::dynamic_pointer_cast<T>(LoadAsset(name, typeid(T)));
  }
  std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string name, std::type_index type);

  // The bundle holds scenes, which are not loaded from bundles here.
  bool isStreamedSceneAssetBundle() const { return streamedScene_; }

  // Forgets one loaded asset, so that it goes once its other holders drop
  // it; a later load makes a new one.
  void UnloadAsset(const std::shared_ptr<Asset>& asset);
  // Closes the file and forgets every loaded asset. Assets are shared:
  // those already handed out live on with their holders whether or not
  // unloadAllLoadedObjects is set.
  void Unload(bool unloadAllLoadedObjects);

 private:
  explicit AssetBundle(std::shared_ptr<Bundle> container);

  std::shared_ptr<Bundle> container_;
  bool streamedScene_ = false;
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Asset>> loaded_;
};

// Done from the frame after it was asked for; reading the bundle before then
// opens it at once.
class AssetBundleCreateRequest : public FrameRequest {
 public:
  AssetBundleCreateRequest(std::string path, uint64_t offset) : path_(std::move(path)), offset_(offset) {}
  bool isDone() const { return done(); }
  // Null when the open failed.
  const std::shared_ptr<AssetBundle>& assetBundle();

 private:
  void Complete() override { bundle_ = AssetBundle::LoadFromFile(path_, offset_); }
  std::string path_;
  uint64_t offset_;
  std::shared_ptr<AssetBundle> bundle_;
};

// Done from the frame after it was asked for; reading the asset before then
// loads it at once, from the bundle as it is at that moment.
class AssetBundleRequest : public FrameRequest {
 public:
  AssetBundleRequest(std::shared_ptr<AssetBundle> bundle, std::string name, std::type_index type)
      : bundle_(std::move(bundle)), name_(std::move(name)), type_(type) {}
  bool isDone() const { return done(); }
  const std::shared_ptr<Asset>& asset();

 private:
  void Complete() override { asset_ = bundle_->LoadAsset(name_, type_); }
  std::shared_ptr<AssetBundle> bundle_;
  std::string name_;
  std::type_index type_;
  std::shared_ptr<Asset> asset_;
};

}  // namespace engine
