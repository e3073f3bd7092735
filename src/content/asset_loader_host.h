#pragma once

#include <memory>

#include "content/asset_loader.h"
#include "framework/singleton.h"

// Holds the merge world's asset loader.
class AssetLoaderHost : public Singleton<AssetLoaderHost> {
 public:
  // Keeps the loader and runs its Init routine on the start-up object (on
  // no object when there is none).
  void Init(std::unique_ptr<IAssetLoader> loader);
  IAssetLoader* loader() const { return loader_.get(); }

 private:
  std::unique_ptr<IAssetLoader> loader_;
};
