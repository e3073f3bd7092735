#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "content/bundles.h"
#include "content/resource_awaiter.h"
#include "engine/assets.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/template.h"

namespace ResourceFramework {

class IResource;
using ResourceCallback = std::function<void(const std::shared_ptr<IResource>&)>;

// One loaded asset as callers see it. A routine waits for it to be done
// with engine::WaitFor.
class IResource : public engine::Waitable {
 public:
  // The asset's project path.
  virtual const std::string& url() const = 0;
  // Null when there is none.
  virtual std::shared_ptr<engine::Asset> GetAsset() = 0;
  // Null when the asset is not a T. A picture asked for as a Sprite turns
  // the resource into a sprite resource for good.
  template <class T>
  std::shared_ptr<T> GetAsset() {
    return std::dynamic_pointer_cast<T>(AssetFor(typeid(T)));
  }
  // The same for a type known only at run time; the caller checks the type.
  std::shared_ptr<engine::Asset> GetAsset(std::type_index type) { return AssetFor(type); }

  // Clones of a template asset; null for any other asset. With autoUnload
  // the clone gives back one reference of its load when it is destroyed.
  virtual engine::GameObject* Instantiate() = 0;
  virtual engine::GameObject* Instantiate(bool autoUnload) = 0;
  virtual engine::GameObject* Instantiate(engine::Vector3 position, engine::Quaternion rotation) = 0;
  virtual engine::GameObject* Instantiate(engine::Vector3 position, engine::Quaternion rotation,
                                          bool autoUnload) = 0;
  virtual engine::GameObject* Instantiate(engine::GameObject* parent, bool worldPositionStays) = 0;
  virtual engine::GameObject* Instantiate(engine::GameObject* parent, bool worldPositionStays,
                                          bool autoUnload) = 0;

 protected:
  // The asset as asked for a type, the sprite rule applied; GetAsset<T>
  // checks the type.
  virtual std::shared_ptr<engine::Asset> AssetFor(std::type_index type) = 0;
};

// What the three kinds of resource share. ResourceManager makes one per url,
// counts its references and gives it its dependencies.
class ResourceBase : public IResource, public std::enable_shared_from_this<ResourceBase> {
 public:
  explicit ResourceBase(std::string url) : url_(std::move(url)) {}

  const std::string& url() const override { return url_; }
  bool KeepWaiting() const override { return !done_; }
  std::shared_ptr<engine::Asset> GetAsset() override { return asset(); }
  using IResource::GetAsset;

  engine::GameObject* Instantiate() override;
  engine::GameObject* Instantiate(bool autoUnload) override;
  engine::GameObject* Instantiate(engine::Vector3 position, engine::Quaternion rotation) override;
  engine::GameObject* Instantiate(engine::Vector3 position, engine::Quaternion rotation,
                                  bool autoUnload) override;
  engine::GameObject* Instantiate(engine::GameObject* parent, bool worldPositionStays) override;
  engine::GameObject* Instantiate(engine::GameObject* parent, bool worldPositionStays,
                                  bool autoUnload) override;

  int reference() const { return reference_; }
  bool done() const { return done_; }
  // Null until loaded and after the release.
  const std::shared_ptr<BundleBase>& bundle() const { return bundle_; }
  const std::vector<std::shared_ptr<ResourceBase>>& dependencies() const { return dependencies_; }

  // Called once, after the dependencies are loaded and the count raised.
  virtual void Load() = 0;
  // Called once, on the release: gives back the asset and the bundle.
  virtual void UnLoad() = 0;
  virtual void LoadAsset() = 0;
  // Finishes this resource and its dependency tree at once.
  void ForceLoad();
  void AddReference() { ++reference_; }
  void ReduceReference();

 protected:
  virtual std::shared_ptr<engine::Asset> asset() { return asset_; }
  // Marks it done and runs the finished callbacks once.
  void Finish();
  // Gives a loaded asset that is not a template back to its bundle;
  // templates go with their bundle.
  void ReleaseAsset();
  // The sprite rule over the loaded asset.
  std::shared_ptr<engine::Asset> TypedAsset(std::type_index type);
  // Where the url's bundle is, or ResourceError with `missing`.
  const std::string& BundleName(const char* missing) const;
  // After an UnLoad nothing of a pending load may run.
  void DropWaiters();

  std::shared_ptr<engine::Asset> asset_;
  std::shared_ptr<BundleBase> bundle_;
  bool done_ = false;

 private:
  friend class ResourceManager;
  engine::GameObject* Clone(bool autoUnload,
                            const std::function<engine::GameObject*(const engine::Template&)>& make);

  std::string url_;
  std::vector<std::shared_ptr<ResourceBase>> dependencies_;
  int reference_ = 0;
  std::shared_ptr<ResourceAwaiter> awaiter_;
  std::vector<ResourceCallback> finishedCallback_;
};

class AsyncResourceBase : public ResourceBase {
 public:
  using ResourceBase::ResourceBase;
  // True once done.
  virtual bool Tick() = 0;
  virtual void LoadAssetAsync() = 0;
};

// Loaded at once, inside the manager's load.
class Resource final : public ResourceBase {
 public:
  using ResourceBase::ResourceBase;
  void Load() override;
  void UnLoad() override;
  void LoadAsset() override;

 protected:
  std::shared_ptr<engine::Asset> AssetFor(std::type_index type) override { return TypedAsset(type); }
};

// Loaded over frames: its bundle opens, then the asset loads. Reading its
// asset before then finishes it, and its dependencies, at once.
class ResourceAsync final : public AsyncResourceBase {
 public:
  using AsyncResourceBase::AsyncResourceBase;
  void Load() override;
  void UnLoad() override;
  void LoadAsset() override;
  bool Tick() override;
  void LoadAssetAsync() override;

 protected:
  std::shared_ptr<engine::Asset> asset() override;
  std::shared_ptr<engine::Asset> AssetFor(std::type_index type) override { return TypedAsset(type); }

 private:
  std::shared_ptr<engine::AssetBundleRequest> request_;
};

// Editor-load mode: done at once with no bundle and, here, no asset.
class EditorResource final : public ResourceBase {
 public:
  using ResourceBase::ResourceBase;
  void Load() override;
  void UnLoad() override;
  void LoadAsset() override { Finish(); }

 protected:
  std::shared_ptr<engine::Asset> AssetFor(std::type_index) override { return nullptr; }
};

}  // namespace ResourceFramework
