/*
 * Opens bundles depth first along the manifest's dependency lists and closes them once their
 * counts fall to zero. LoadInternal reuses a held bundle or creates one, and a loaded bundle holds
 * one reference on each direct dependency. UnLoad merely queues a bundle at zero; LateTick closes
 * it and releases its dependencies, while Tick advances asynchronous opens. Initialize comes
 * first, as it supplies the path callback, the offset and the manifest.
 */
#include "content/bundle_manager.h"

#include <algorithm>
#include <stdexcept>

#include "content/resource_error.h"

namespace ResourceFramework {

void BundleManager::Initialize(const std::string& platform, FileUrlFunction getFileUrl, uint64_t offset) {
  // Set before GetFileUrl is called below, which throws while the callback is empty.
  m_GetFileCallback = std::move(getFileUrl);
  offset_ = offset;
  const std::string path = GetFileUrl(platform);
  auto bundle = engine::AssetBundle::LoadFromFile(path, 0);
  if (!bundle)
    throw ResourceError("BundleManager.Initialize() cannot open the platform manifest bundle " + path + ".");
  const std::vector<std::string> names = bundle->GetAllAssetNames();
  if (names.empty()) throw ResourceError("BundleManager.Initialize() AssetBundleManifest load fail.");
  manifest_ = std::dynamic_pointer_cast<engine::AssetBundleManifest>(
      bundle->LoadAsset(names[0], typeid(engine::Asset)));
  platformBundle_ = std::move(bundle);
}

std::string BundleManager::GetFileUrl(const std::string& bundleName) const {
  if (!m_GetFileCallback) throw ResourceError("BundleManager.GetFileUrl() m_GetFileCallback is null.");
  return m_GetFileCallback(bundleName);
}

std::shared_ptr<BundleBase> BundleManager::LoadInternal(const std::string& bundleName, bool async) {
  if (auto it = bundles_.find(bundleName); it != bundles_.end()) return Reuse(it->second);
  if (!manifest_)
    throw ResourceError("BundleManager.LoadInternal() there is no AssetBundleManifest to load " + bundleName +
                        " with.");
  std::shared_ptr<BundleBase> bundle = Create(bundleName, async);
  try {
    for (const std::string& dependency : manifest_->GetDirectDependencies(bundleName))
      bundle->dependencies_.push_back(LoadInternal(dependency, async));
    bundle->AddReference();
    bundle->Load();
  } catch (...) {
    // Dropping the entry lets a later load of this name start with a new object. If the third
    // dependency threw, the two already pushed each give back the reference taken above.
    Forget(bundle);
    for (const auto& dependency : bundle->dependencies_) UnLoad(dependency);
    throw;
  }
  return bundle;
}

std::shared_ptr<BundleBase> BundleManager::Reuse(const std::shared_ptr<BundleBase>& bundle) {
  // At zero it may be waiting in unloadQueue_, where LateTick would close it although it is in use
  // again.
  if (bundle->reference() == 0) unloadQueue_.remove(bundle);
  // It closed itself when its open finished with no user; open it again.
  if (auto async = std::dynamic_pointer_cast<BundleAsync>(bundle); async && async->closed()) {
    async->Load();
    // The Tick that closed it also dropped it from this list; unless listed again, it would not be
    // ticked to done.
    loadingBundles_.push_back(async);
  }
  bundle->AddReference();
  return bundle;
}

std::shared_ptr<BundleBase> BundleManager::Create(const std::string& bundleName, bool async) {
  std::shared_ptr<BundleBase> bundle;
  if (async) {
    auto opening = std::make_shared<BundleAsync>(bundleName);
    loadingBundles_.push_back(opening);
    bundle = std::move(opening);
  } else {
    bundle = std::make_shared<Bundle>(bundleName);
  }
  bundles_.emplace(bundleName, bundle);
  return bundle;
}

void BundleManager::Forget(const std::shared_ptr<BundleBase>& bundle) {
  if (auto it = bundles_.find(bundle->url()); it != bundles_.end() && it->second == bundle)
    bundles_.erase(it);
  // A synchronous bundle is not in this list, so nothing is erased for it.
  std::erase(loadingBundles_, bundle);
}

void BundleManager::UnLoad(const std::shared_ptr<BundleBase>& bundle) {
  if (!bundle) throw std::invalid_argument("BundleManager.UnLoad() bundle is null.");
  bundle->ReduceReference();
  if (bundle->reference() == 0) unloadQueue_.push_back(bundle);
}

void BundleManager::Tick() {
  // After an erase the next bundle slides into position i, so i advances only when nothing was
  // removed.
  for (size_t i = 0; i < loadingBundles_.size();) {
    if (loadingBundles_[i]->Tick())
      loadingBundles_.erase(loadingBundles_.begin() + std::ptrdiff_t(i));
    else
      ++i;
  }
}

void BundleManager::LateTick() {
  while (!unloadQueue_.empty()) {
    std::shared_ptr<BundleBase> bundle = std::move(unloadQueue_.front());
    unloadQueue_.pop_front();
    Forget(bundle);
    bundle->UnLoad();
    // Runs after the bundle itself is closed. If it held the last reference on B, B joins the back
    // of the queue and this same loop closes it.
    for (const auto& dependency : bundle->dependencies_) UnLoad(dependency);
  }
}

}  // namespace ResourceFramework
