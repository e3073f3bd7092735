#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/bundle_manager.h"
#include "content/manifest_tables.h"
#include "content/resource_awaiter.h"
#include "content/resource_types.h"
#include "framework/singleton.h"

namespace ResourceFramework {

// Keeps one resource per asset url, counted by its loads. It finds the
// url's content bundle and dependencies in the tables of "manifest.ab",
// loads at once or over frames, and releases resources nobody holds in the
// late pass of the frame. The start-up object calls Tick each frame and
// LateTick after all other per-frame work. Tests start afresh with
// SetInstance(nullptr).
class ResourceManager : public Singleton<ResourceManager> {
 public:
  static constexpr std::string_view kManifestBundleName = "manifest.ab";

  // Once, before any load. With editorLoad every url gets an EditorResource
  // and no file is read. Otherwise opens the platform manifest bundle and
  // reads the three tables of "manifest.ab" (its container at `offset`, as
  // every content bundle's). Throws ResourceError when a file or table is
  // missing or Initialize ran before, and ManifestTableError for a damaged
  // table (the records read before the damage stay).
  void Initialize(const std::string& platform, BundleManager::FileUrlFunction getFileUrl, bool editorLoad,
                  uint64_t offset);

  // Takes one reference on the url's resource and starts or finishes its
  // load; give it back with Unload. A url not in the tables raises from the
  // resource's load, and the unfinished resource stays for later loads.
  std::shared_ptr<IResource> Load(const std::string& url, bool async);
  // As Load; the callback runs once with the resource when it is done,
  // before this returns when it already is.
  void LoadWithCallback(const std::string& url, bool async, ResourceCallback callback);
  // An asynchronous Load; the awaiter completes with the resource.
  std::shared_ptr<ResourceAwaiter> LoadWithAwaiter(const std::string& url);
  // Gives one reference back. Throws std::invalid_argument for an empty
  // resource, and ResourceError when the count would go below zero.
  void Unload(const std::shared_ptr<IResource>& resource);
  // The same by url; ResourceError when the url has no live resource.
  void Unload(const std::string& url);

  // Asynchronous bundles and resources advance; awaiters of finished ones complete.
  void Tick();
  // Releases the resources whose count is zero, then their dependencies and
  // bundles that reach zero, all in this pass.
  void LateTick();

  const std::unordered_map<std::string, std::string>& assetToBundle() const { return maps_.assetToBundle; }
  bool editorLoad() const { return editorLoad_; }
  const std::unordered_map<std::string, std::shared_ptr<ResourceBase>>& resources() const {
    return resources_;
  }
  const std::vector<std::shared_ptr<AsyncResourceBase>>& loadingResources() const {
    return loadingResources_;
  }
  const std::list<std::shared_ptr<ResourceBase>>& unloadQueue() const { return unloadQueue_; }

 private:
  void ReadManifest(uint64_t offset);
  std::shared_ptr<ResourceBase> LoadInternal(const std::string& url, bool async);
  std::shared_ptr<ResourceBase> Create(const std::string& url, bool async);
  void EnqueueUnload(const std::shared_ptr<ResourceBase>& resource) { unloadQueue_.push_back(resource); }

  bool initialized_ = false;
  bool editorLoad_ = false;
  ManifestMaps maps_;
  std::unordered_map<std::string, std::shared_ptr<ResourceBase>> resources_;
  std::vector<std::shared_ptr<AsyncResourceBase>> loadingResources_;
  std::list<std::shared_ptr<ResourceBase>> unloadQueue_;
};

}  // namespace ResourceFramework
