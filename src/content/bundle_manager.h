#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/bundles.h"
#include "engine/asset_bundle.h"
#include "framework/singleton.h"

namespace ResourceFramework {

// Keeps one bundle object per content bundle name, counted by its users,
// opens a bundle's dependency bundles first (as the platform manifest bundle
// lists them), and closes bundles nobody holds in the late pass of the frame.
// Tests start afresh with SetInstance(nullptr).
class BundleManager : public Singleton<BundleManager> {
 public:
  // Bundle name to file path.
  using FileUrlFunction = std::function<std::string(const std::string& bundleName)>;

  // Opens the platform manifest bundle (from byte 0; it stays open) and
  // takes the manifest from its first asset. Throws ResourceError when the
  // file cannot be opened or lists no asset.
  void Initialize(const std::string& platform, FileUrlFunction getFileUrl, uint64_t offset);
  // Throws ResourceError before Initialize.
  std::string GetFileUrl(const std::string& bundleName) const;
  // Where each content bundle's container starts in its file.
  uint64_t offset() const { return offset_; }

  // The bundle with one more reference, opened (synchronously) or opening.
  // A name already held keeps the kind it was made with. Throws
  // ResourceError without a manifest or when a file cannot be opened at
  // once; nothing of that load is then kept.
  std::shared_ptr<BundleBase> LoadInternal(const std::string& bundleName, bool async);
  std::shared_ptr<BundleBase> Load(const std::string& bundleName) { return LoadInternal(bundleName, false); }
  // Gives one reference back; at zero the bundle waits for the late pass.
  void UnLoad(const std::shared_ptr<BundleBase>& bundle);

  // Asynchronous opens advance.
  void Tick();
  // Closes the bundles whose count is zero, and the dependencies that then
  // reach zero, in one pass.
  void LateTick();

  const engine::AssetBundleManifest* manifest() const { return manifest_.get(); }
  const std::unordered_map<std::string, std::shared_ptr<BundleBase>>& bundles() const { return bundles_; }
  const std::vector<std::shared_ptr<AsyncBundleBase>>& loadingBundles() const { return loadingBundles_; }
  const std::list<std::shared_ptr<BundleBase>>& unloadQueue() const { return unloadQueue_; }

 private:
  std::shared_ptr<BundleBase> Reuse(const std::shared_ptr<BundleBase>& bundle);
  std::shared_ptr<BundleBase> Create(const std::string& bundleName, bool async);
  // Takes a bundle out of the manager's lists.
  void Forget(const std::shared_ptr<BundleBase>& bundle);

  uint64_t offset_ = 0;
  FileUrlFunction m_GetFileCallback;
  std::shared_ptr<engine::AssetBundle> platformBundle_;
  std::shared_ptr<engine::AssetBundleManifest> manifest_;
  std::unordered_map<std::string, std::shared_ptr<BundleBase>> bundles_;
  std::vector<std::shared_ptr<AsyncBundleBase>> loadingBundles_;
  std::list<std::shared_ptr<BundleBase>> unloadQueue_;
};

}  // namespace ResourceFramework
