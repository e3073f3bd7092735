#include "content/resource_manager.h"

#include <algorithm>
#include <stdexcept>

#include "content/resource_error.h"

namespace ResourceFramework {

void ResourceManager::Initialize(const std::string& platform, BundleManager::FileUrlFunction getFileUrl,
                                 bool editorLoad, uint64_t offset) {
  if (initialized_) throw ResourceError("ResourceManager.Initialize() was called before.");
  initialized_ = true;
  editorLoad_ = editorLoad;
  if (editorLoad) return;
  BundleManager::Instance().Initialize(platform, std::move(getFileUrl), offset);
  ReadManifest(offset);
}

void ResourceManager::ReadManifest(uint64_t offset) {
  const std::string path = BundleManager::Instance().GetFileUrl(std::string(kManifestBundleName));
  auto bundle = engine::AssetBundle::LoadFromFile(path, offset);
  if (!bundle) throw ResourceError("ResourceManager.Initialize() cannot open " + path + ".");
  std::vector<std::shared_ptr<engine::TextAsset>> tables;
  for (std::string_view name : {ManifestTables::kAssetTableName, ManifestTables::kBundleTableName,
                                ManifestTables::kDependencyTableName}) {
    tables.push_back(bundle->LoadAsset<engine::TextAsset>(name));
    if (!tables.back()) {
      bundle->Unload(true);
      throw ResourceError("ResourceManager.Initialize() " + path + " has no text asset " + std::string(name) +
                          ".");
    }
  }
  bundle->Unload(true);
  maps_ = {};
  ReadManifestTables(tables[0]->bytes(), tables[1]->bytes(), tables[2]->bytes(), maps_);
}

std::shared_ptr<IResource> ResourceManager::Load(const std::string& url, bool async) {
  return LoadInternal(url, async);
}

void ResourceManager::LoadWithCallback(const std::string& url, bool async, ResourceCallback callback) {
  std::shared_ptr<ResourceBase> resource = LoadInternal(url, async);
  if (!callback) return;
  if (resource->done())
    callback(resource);
  else
    resource->finishedCallback_.push_back(std::move(callback));
}

std::shared_ptr<ResourceAwaiter> ResourceManager::LoadWithAwaiter(const std::string& url) {
  std::shared_ptr<ResourceBase> resource = LoadInternal(url, true);
  if (!resource->awaiter_) {
    resource->awaiter_ = std::make_shared<ResourceAwaiter>();
    if (resource->done()) resource->awaiter_->SetResult(resource);
  }
  return resource->awaiter_;
}

std::shared_ptr<ResourceBase> ResourceManager::LoadInternal(const std::string& url, bool async) {
  if (auto it = resources_.find(url); it != resources_.end()) {
    const std::shared_ptr<ResourceBase>& found = it->second;
    if (found->reference() == 0) unloadQueue_.remove(found);
    found->AddReference();
    return found;
  }
  std::shared_ptr<ResourceBase> resource = Create(url, async);
  try {
    if (auto it = maps_.assetDependencies.find(url); it != maps_.assetDependencies.end())
      for (const std::string& dependency : it->second)
        resource->dependencies_.push_back(LoadInternal(dependency, async));
    resource->AddReference();
    resource->Load();
  } catch (...) {
    // It stays, unfinished, for later loads, but is not polled again.
    std::erase(loadingResources_, resource);
    throw;
  }
  return resource;
}

std::shared_ptr<ResourceBase> ResourceManager::Create(const std::string& url, bool async) {
  std::shared_ptr<ResourceBase> resource;
  if (editorLoad_) {
    resource = std::make_shared<EditorResource>(url);
  } else if (async) {
    auto loading = std::make_shared<ResourceAsync>(url);
    loadingResources_.push_back(loading);
    resource = std::move(loading);
  } else {
    resource = std::make_shared<Resource>(url);
  }
  resources_.emplace(url, resource);
  return resource;
}

void ResourceManager::Unload(const std::shared_ptr<IResource>& resource) {
  auto counted = std::dynamic_pointer_cast<ResourceBase>(resource);
  if (!counted) throw std::invalid_argument("ResourceManager.Unload() resource is null.");
  counted->ReduceReference();
  if (counted->reference() == 0) EnqueueUnload(counted);
}

void ResourceManager::Unload(const std::string& url) {
  if (url.empty()) throw std::invalid_argument("ResourceManager.Unload() assetUrl is null.");
  auto it = resources_.find(url);
  if (it == resources_.end()) throw ResourceError("ResourceManager.Unload(),Unload [" + url + "] failed.");
  Unload(it->second);
}

void ResourceManager::Tick() {
  BundleManager::Instance().Tick();
  // Callbacks run inside Tick and may append loads; those are visited in this pass.
  for (size_t i = 0; i < loadingResources_.size();) {
    std::shared_ptr<AsyncResourceBase> resource = loadingResources_[i];
    if (!resource->Tick()) {
      ++i;
      continue;
    }
    std::erase(loadingResources_, resource);
    if (resource->awaiter_) resource->awaiter_->SetResult(resource);
  }
}

void ResourceManager::LateTick() {
  while (!unloadQueue_.empty()) {
    std::shared_ptr<ResourceBase> resource = std::move(unloadQueue_.front());
    unloadQueue_.pop_front();
    if (auto it = resources_.find(resource->url()); it != resources_.end() && it->second == resource)
      resources_.erase(it);
    std::erase(loadingResources_, resource);
    resource->UnLoad();
    for (const auto& dependency : resource->dependencies_) Unload(dependency);
  }
  BundleManager::Instance().LateTick();
}

}  // namespace ResourceFramework
