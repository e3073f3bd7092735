#include "content/resource_types.h"

#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "content/auto_unload.h"
#include "content/bundle_manager.h"
#include "content/resource_error.h"
#include "content/resource_manager.h"
#include "engine/render/sprite.h"
#include "engine/type_name.h"

namespace ResourceFramework {

using engine::GameObject;
using engine::Quaternion;
using engine::Template;
using engine::Vector3;

GameObject* ResourceBase::Instantiate() { return Instantiate(false); }

GameObject* ResourceBase::Instantiate(bool autoUnload) {
  return Clone(autoUnload, [](const Template& t) { return t.Instantiate(); });
}

GameObject* ResourceBase::Instantiate(Vector3 position, Quaternion rotation) {
  return Instantiate(position, rotation, false);
}

GameObject* ResourceBase::Instantiate(Vector3 position, Quaternion rotation, bool autoUnload) {
  return Clone(autoUnload, [&](const Template& t) { return t.Instantiate(position, rotation); });
}

GameObject* ResourceBase::Instantiate(GameObject* parent, bool worldPositionStays) {
  return Instantiate(parent, worldPositionStays, false);
}

GameObject* ResourceBase::Instantiate(GameObject* parent, bool worldPositionStays, bool autoUnload) {
  return Clone(autoUnload, [&](const Template& t) { return t.Instantiate(parent, worldPositionStays); });
}

GameObject* ResourceBase::Clone(bool autoUnload, const std::function<GameObject*(const Template&)>& make) {
  auto source = std::dynamic_pointer_cast<Template>(asset());
  if (!source) return nullptr;
  GameObject* clone = make(*source);
  if (clone && autoUnload) clone->AddComponent<AutoUnload>()->resource = shared_from_this();
  return clone;
}

void ResourceBase::ForceLoad() {
  if (done_) return;
  for (const auto& dependency : dependencies_) dependency->ForceLoad();
  // A synchronous resource loads inside its own Load; only its dependencies can be behind.
  if (dynamic_cast<AsyncResourceBase*>(this)) LoadAsset();
}

void ResourceBase::ReduceReference() {
  ReduceCount(reference_, engine::ReadableTypeName(typeid(*this)), url_);
}

void ResourceBase::Finish() {
  done_ = true;
  const std::shared_ptr<IResource> self = shared_from_this();
  for (const ResourceCallback& callback : std::exchange(finishedCallback_, {})) callback(self);
}

void ResourceBase::ReleaseAsset() {
  if (!asset_ || dynamic_cast<const Template*>(asset_.get())) return;
  if (bundle_ && bundle_->assetBundle()) bundle_->assetBundle()->UnloadAsset(asset_);
  asset_.reset();
}

std::shared_ptr<engine::Asset> ResourceBase::TypedAsset(std::type_index type) {
  std::shared_ptr<engine::Asset> current = asset();
  if (type != typeid(engine::Sprite) || dynamic_cast<const engine::Sprite*>(current.get())) return current;
  ReleaseAsset();
  asset_ = bundle_ ? bundle_->LoadAsset(url_, typeid(engine::Sprite)) : nullptr;
  return asset_;
}

const std::string& ResourceBase::BundleName(const char* missing) const {
  const auto& assetToBundle = ResourceManager::Instance().assetToBundle();
  auto it = assetToBundle.find(url_);
  if (it == assetToBundle.end()) throw ResourceError(missing);
  return it->second;
}

void ResourceBase::DropWaiters() {
  awaiter_.reset();
  finishedCallback_.clear();
}

void Resource::Load() {
  if (url().empty()) throw std::invalid_argument("Resource.Load() url is null.");
  if (bundle_) throw ResourceError("Resource.Load() bundle not null.");
  bundle_ = BundleManager::Instance().LoadInternal(BundleName("Resource.Load() bundleUrl is null."), false);
  LoadAsset();
}

void Resource::LoadAsset() {
  if (!bundle_) throw ResourceError("Resource.LoadAsset() bundle is null.");
  ForceLoad();
  if (!bundle_->isStreamedScene()) asset_ = bundle_->LoadAsset(url(), typeid(engine::Asset));
  Finish();
}

void Resource::UnLoad() {
  if (!bundle_) throw ResourceError("Resource.UnLoad() bundle is null.");
  ReleaseAsset();
  BundleManager::Instance().UnLoad(bundle_);
  bundle_.reset();
  DropWaiters();
}

void ResourceAsync::Load() {
  if (url().empty()) throw std::invalid_argument("Resource.Load() url is null.");
  if (bundle_) throw ResourceError("Resource.Load() bundle not null.");
  bundle_ =
      BundleManager::Instance().LoadInternal(BundleName("ResourceAsync.Load() bundleUrl is null."), true);
}

bool ResourceAsync::Tick() {
  if (done_) return true;
  for (const auto& dependency : dependencies())
    if (!dependency->done()) return false;
  if (bundle_ && !bundle_->done()) return false;
  if (!request_) LoadAssetAsync();
  if (request_ && !request_->isDone()) return false;
  LoadAsset();
  return true;
}

void ResourceAsync::LoadAssetAsync() {
  if (!bundle_) throw ResourceError("ResourceAsync.LoadAssetAsync() bundle is null.");
  request_ = bundle_->LoadAssetAsync(url(), typeid(engine::Asset));
}

void ResourceAsync::LoadAsset() {
  if (!bundle_) throw ResourceError("ResourceAsync.LoadAsset() bundle is null.");
  if (!bundle_->isStreamedScene())
    asset_ = request_ ? request_->asset() : bundle_->LoadAsset(url(), typeid(engine::Asset));
  Finish();
}

std::shared_ptr<engine::Asset> ResourceAsync::asset() {
  if (!done_) ForceLoad();
  return asset_;
}

void ResourceAsync::UnLoad() {
  if (!bundle_) throw ResourceError("Resource.UnLoad() bundle is null.");
  ReleaseAsset();
  request_.reset();
  BundleManager::Instance().UnLoad(bundle_);
  bundle_.reset();
  DropWaiters();
}

void EditorResource::Load() {
  if (url().empty()) throw std::invalid_argument("EditorResource.Load() url is null.");
  LoadAsset();
}

void EditorResource::UnLoad() {
  ReleaseAsset();
  asset_.reset();
  DropWaiters();
}

}  // namespace ResourceFramework
