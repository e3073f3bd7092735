#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "content/asset_loader.h"
#include "engine/asset_bundle.h"

// The merge world's local loader: bundles "<streaming assets>/<path in lower
// case>.bytes" (from byte 0) for item pictures and thumbnails, and templates
// from the built-in resources, each cached by the path asked for.
class LocalAssetLoader : public IAssetLoader {
 public:
  // Waits one frame.
  engine::Routine Init() override;
  std::shared_ptr<engine::Template> LoadTemplate(const std::string& path) override;
  void UnloadAll(bool unloadLoadedObjects) override;

  // The bundle opened for a relative path; null when the open failed, which
  // is remembered, not retried.
  std::shared_ptr<engine::AssetBundle> GetBundle(const std::string& path);

 protected:
  std::shared_ptr<engine::Asset> LoadThumbAsset(const std::string& bundleName, const std::string& assetName,
                                                std::type_index type) override;
  std::shared_ptr<engine::Asset> LoadItemAsset(const std::string& name, std::type_index type) override;

 private:
  std::shared_ptr<engine::Asset> LoadFrom(const std::string& bundlePath, const std::string& assetName,
                                          std::type_index type);

  std::map<std::string, std::shared_ptr<engine::AssetBundle>> bundles_;
  std::map<std::string, std::shared_ptr<engine::Template>> templates_;
};
