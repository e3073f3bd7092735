/*
 * Opens, reads and closes one bundle file, either at once or across frames. Both kinds ask
 * BundleManager for the path and offset, take the engine's bundle in through Adopt and return to
 * the unopened state through Reset. Bundle is done when Load returns, whereas BundleAsync starts a
 * request in Load and becomes done in a later Tick. Asset reads pass through Opened, which checks
 * the name and the open state.
 */
#include "content/bundles.h"

#include <stdexcept>
#include <typeinfo>

#include "content/bundle_manager.h"
#include "content/resource_error.h"
#include "engine/type_name.h"

namespace ResourceFramework {

// Taking typeid of the object gives the derived class, so the name passed on is that of Bundle or
// BundleAsync, not BundleBase.
void BundleBase::ReduceReference() { ReduceCount(reference_, engine::ReadableTypeName(typeid(*this)), url_); }

void BundleBase::Adopt(std::shared_ptr<engine::AssetBundle> bundle) {
  assetBundle_ = std::move(bundle);
  isStreamedScene_ = assetBundle_ && assetBundle_->isStreamedSceneAssetBundle();
}

// Leaves dependencies_ alone: BundleManager::LateTick still walks that list after UnLoad, and a
// reopened BundleAsync waits on it again.
void BundleBase::Reset() {
  assetBundle_.reset();
  done_ = false;
  reference_ = 0;
  isStreamedScene_ = false;
}

std::string BundleBase::FilePath() const { return BundleManager::Instance().GetFileUrl(url()); }

void Bundle::Load() {
  if (assetBundle_) throw ResourceError("Bundle.Load() assetBundle not null , Url:" + url() + ".");
  const std::string path = FilePath();
  auto bundle = engine::AssetBundle::LoadFromFile(path, BundleManager::Instance().offset());
  if (!bundle) throw ResourceError("Bundle.Load() cannot open " + path + " for bundle " + url() + ".");
  Adopt(std::move(bundle));
  done_ = true;
}

void Bundle::UnLoad() {
  if (assetBundle_) assetBundle_->Unload(true);
  Reset();
}

const std::shared_ptr<engine::AssetBundle>& Bundle::Opened(const std::string& name,
                                                           const char* operation) const {
  // The operation is the calling method's name, so an empty name given to LoadAsset reads
  // "Bundle.LoadAsset() name is null."
  if (name.empty()) throw std::invalid_argument(std::string("Bundle.") + operation + "() name is null.");
  if (!assetBundle_) throw ResourceError(std::string("Bundle.") + operation + "() Bundle is null.");
  return assetBundle_;
}

std::shared_ptr<engine::AssetBundleRequest> Bundle::LoadAssetAsync(const std::string& name,
                                                                   std::type_index type) {
  return Opened(name, "LoadAssetAsync")->LoadAssetAsync(name, type);
}

std::shared_ptr<engine::Asset> Bundle::LoadAsset(const std::string& name, std::type_index type) {
  return Opened(name, "LoadAsset")->LoadAsset(name, type);
}

void BundleAsync::Load() {
  // The request stays set after the open finishes, until UnLoad, so this also stops a second Load
  // of an opened bundle.
  if (m_AssetBundleCreateRequest)
    throw ResourceError("BundleAsync.Load() m_AssetBundleCreateRequest not null, " +
                        engine::ReadableTypeName(typeid(*this)) + ".");
  m_AssetBundleCreateRequest =
      engine::AssetBundle::LoadFromFileAsync(FilePath(), BundleManager::Instance().offset());
}

bool BundleAsync::Tick() {
  if (done_ || closed()) return true;
  for (const auto& dependency : dependencies())
    if (!dependency->done()) return false;
  // Asked before assetBundle() is read, since that read would finish the open on the spot instead
  // of over frames.
  if (!m_AssetBundleCreateRequest->isDone()) return false;
  // An asset read through Opened may already have adopted the bundle before this Tick.
  if (!assetBundle_) Adopt(m_AssetBundleCreateRequest->assetBundle());
  done_ = true;
  // Every user gave it back while it was opening.
  if (reference_ == 0) UnLoad();
  return true;
}

void BundleAsync::UnLoad() {
  // Finishes an open still under way, so that there is a bundle to close below.
  if (!assetBundle_ && m_AssetBundleCreateRequest) Adopt(m_AssetBundleCreateRequest->assetBundle());
  if (assetBundle_) assetBundle_->Unload(true);
  // An empty request is what closed() tests, and it lets BundleManager::Reuse call Load again.
  m_AssetBundleCreateRequest.reset();
  Reset();
}

const std::shared_ptr<engine::AssetBundle>& BundleAsync::Opened(const std::string& name,
                                                                const char* operation) {
  if (name.empty()) throw std::invalid_argument(std::string("BundleAsync.") + operation + "() name is null.");
  if (!m_AssetBundleCreateRequest)
    throw ResourceError(std::string("BundleAsync.") + operation + "() m_AssetBundleCreateRequest is null.");
  // Reading the request finishes the open; `done` waits for the next Tick.
  if (!assetBundle_) Adopt(m_AssetBundleCreateRequest->assetBundle());
  return assetBundle_;
}

std::shared_ptr<engine::AssetBundleRequest> BundleAsync::LoadAssetAsync(const std::string& name,
                                                                        std::type_index type) {
  const auto& bundle = Opened(name, "LoadAssetAsync");
  return bundle ? bundle->LoadAssetAsync(name, type) : nullptr;
}

std::shared_ptr<engine::Asset> BundleAsync::LoadAsset(const std::string& name, std::type_index type) {
  const auto& bundle = Opened(name, "LoadAsset");
  // Null here means the open failed, as Opened has already finished it.
  return bundle ? bundle->LoadAsset(name, type) : nullptr;
}

}  // namespace ResourceFramework
