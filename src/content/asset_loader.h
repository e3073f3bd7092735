#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "engine/assets.h"
#include "engine/routine.h"
#include "engine/template.h"

// A source of item pictures, thumbnails and templates, behind which the
// merge world keeps its local loader.
class IAssetLoader {
 public:
  virtual ~IAssetLoader() = default;

  // Its start-up, run as a routine.
  virtual engine::Routine Init() = 0;
  // Null when there is none.
  virtual std::shared_ptr<engine::Template> LoadTemplate(const std::string& path) = 0;
  template <class T>
  std::shared_ptr<T> LoadThumb(const std::string& bundleName, const std::string& assetName) {
    return std::dynamic_pointer_cast<T>(LoadThumbAsset(bundleName, assetName, typeid(T)));
  }
  template <class T>
  std::shared_ptr<T> LoadItem(const std::string& name) {
    return std::dynamic_pointer_cast<T>(LoadItemAsset(name, typeid(T)));
  }
  // Closes its bundles and forgets what it keeps. Objects already loaded
  // stay usable with their holders either way, as assets are shared.
  virtual void UnloadAll(bool unloadLoadedObjects) = 0;

 protected:
  virtual std::shared_ptr<engine::Asset> LoadThumbAsset(const std::string& bundleName,
                                                        const std::string& assetName,
                                                        std::type_index type) = 0;
  virtual std::shared_ptr<engine::Asset> LoadItemAsset(const std::string& name, std::type_index type) = 0;
};
