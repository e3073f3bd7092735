#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/asset_bundle.h"
#include "engine/routine.h"
#include "framework/singleton.h"

// The fight world's loader: the built-in content bundle "indata", opened
// once per process, and its assets below "Assets/AssetsPackage/". The
// routines run on whichever component the caller starts them on.
class ResourceLoader : public Singleton<ResourceLoader> {
 public:
  static constexpr std::string_view kAssetRoot = "Assets/AssetsPackage/";

  // Opens the bundle over frames, then runs the callback. A bundle that
  // cannot be opened is logged and leaves the loads failing.
  engine::Routine LoadBundle(std::function<void()> callback);

  // The asset at kAssetRoot + path, at once; null when the bundle has no
  // such T. Throws ResourceError before the bundle is open.
  template <class T>
  std::shared_ptr<T> GetAsset(const std::string& path) {
    return std::dynamic_pointer_cast<T>(LoadNow(path, typeid(T)));
  }
  // The same over frames; the callback gets the asset, or null. Throws
  // ResourceError at once before the bundle is open.
  template <class T>
  engine::Routine LoadAssetAsync(const std::string& path, std::function<void(std::shared_ptr<T>)> callback) {
    return Deliver<T>(Request(path, typeid(T)), std::move(callback));
  }

  // Null until LoadBundle has finished.
  const std::shared_ptr<engine::AssetBundle>& contentBundle() const { return contentBundle_; }

 private:
  std::shared_ptr<engine::Asset> LoadNow(const std::string& path, std::type_index type);
  std::shared_ptr<engine::AssetBundleRequest> Request(const std::string& path, std::type_index type);
  const std::shared_ptr<engine::AssetBundle>& OpenBundle(const char* operation) const;

  template <class T>
  static engine::Routine Deliver(std::shared_ptr<engine::AssetBundleRequest> request,
                                 std::function<void(std::shared_ptr<T>)> callback) {
    co_await engine::WaitFor(*request);
    callback(std::dynamic_pointer_cast<T>(request->asset()));
  }

  std::shared_ptr<engine::AssetBundle> contentBundle_;
};
