#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/asset_bundle.h"

namespace ResourceFramework {

class BundleManager;

// One content bundle file, opened through the engine and shared by the
// resources that load from it; BundleManager counts its users.
class BundleBase {
 public:
  explicit BundleBase(std::string url) : url_(std::move(url)) {}
  virtual ~BundleBase() = default;
  BundleBase(const BundleBase&) = delete;
  BundleBase& operator=(const BundleBase&) = delete;

  // The bundle's name below the bundle root.
  const std::string& url() const { return url_; }
  // Null until opened, and when the open failed.
  const std::shared_ptr<engine::AssetBundle>& assetBundle() const { return assetBundle_; }
  // It holds scenes, so no asset is loaded from it.
  bool isStreamedScene() const { return isStreamedScene_; }
  int reference() const { return reference_; }
  bool done() const { return done_; }
  // The bundles it needs open first, in the manifest's order.
  const std::vector<std::shared_ptr<BundleBase>>& dependencies() const { return dependencies_; }

  // Starts or finishes opening the file.
  virtual void Load() = 0;
  // Closes the file, with every object loaded from it.
  virtual void UnLoad() = 0;
  virtual std::shared_ptr<engine::AssetBundleRequest> LoadAssetAsync(const std::string& name,
                                                                     std::type_index type) = 0;
  virtual std::shared_ptr<engine::Asset> LoadAsset(const std::string& name, std::type_index type) = 0;

  void AddReference() { ++reference_; }
  void ReduceReference();

 protected:
  // Takes the opened bundle in; null when the open failed.
  void Adopt(std::shared_ptr<engine::AssetBundle> bundle);
  // Forgets the open state and the count.
  void Reset();
  std::string FilePath() const;

  std::shared_ptr<engine::AssetBundle> assetBundle_;
  bool isStreamedScene_ = false;
  int reference_ = 0;
  bool done_ = false;

 private:
  friend class BundleManager;
  std::string url_;
  std::vector<std::shared_ptr<BundleBase>> dependencies_;
};

class AsyncBundleBase : public BundleBase {
 public:
  using BundleBase::BundleBase;
  // True once the bundle is open (or failed to open) and all its
  // dependencies are.
  virtual bool Tick() = 0;
};

// Opened at once.
class Bundle final : public BundleBase {
 public:
  using BundleBase::BundleBase;
  // Throws ResourceError when the file cannot be opened (the engine has
  // logged why).
  void Load() override;
  void UnLoad() override;
  std::shared_ptr<engine::AssetBundleRequest> LoadAssetAsync(const std::string& name,
                                                             std::type_index type) override;
  std::shared_ptr<engine::Asset> LoadAsset(const std::string& name, std::type_index type) override;

 private:
  // Throws for an empty name or an unopened bundle, naming the operation.
  const std::shared_ptr<engine::AssetBundle>& Opened(const std::string& name, const char* operation) const;
};

// Opened over frames. One whose open failed counts as done with no bundle,
// and every asset of it loads as nothing.
class BundleAsync final : public AsyncBundleBase {
 public:
  using AsyncBundleBase::AsyncBundleBase;
  void Load() override;
  bool Tick() override;
  void UnLoad() override;
  std::shared_ptr<engine::AssetBundleRequest> LoadAssetAsync(const std::string& name,
                                                             std::type_index type) override;
  std::shared_ptr<engine::Asset> LoadAsset(const std::string& name, std::type_index type) override;

  // No open is under way: it closed itself (every user gave it back while
  // it was opening) or has not started.
  bool closed() const { return !m_AssetBundleCreateRequest; }

 private:
  // Finishes the open at once when it is still under way. Throws for an
  // empty name or when no open was started, naming the operation.
  const std::shared_ptr<engine::AssetBundle>& Opened(const std::string& name, const char* operation);

  std::shared_ptr<engine::AssetBundleCreateRequest> m_AssetBundleCreateRequest;
};

}  // namespace ResourceFramework
