#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/assets.h"
#include "engine/routine.h"
#include "engine/time.h"

namespace engine {

// An asynchronous load, to wait on in a routine: done from the frame after
// it was asked for. Reading the asset earlier finishes it at once.
template <class T>
class ResourceRequest : public Waitable {
 public:
  ResourceRequest(std::shared_ptr<T> asset, int64_t frame) : asset_(std::move(asset)), frame_(frame) {}

  bool isDone() const { return finished_ || Time::FrameCount() > frame_; }
  // Null when there was nothing to load.
  const std::shared_ptr<T>& asset() const {
    finished_ = true;
    return asset_;
  }
  bool KeepWaiting() const override { return !isDone(); }

 private:
  std::shared_ptr<T> asset_;
  int64_t frame_;
  mutable bool finished_ = false;
};

// The built-in resources: files under one folder, loaded by their path
// without extension ("Prefab/SettingPage", "SDKManager"). The extension
// must be one the requested type loads from (AssetLoaders).
class Resources {
 public:
  // The folder, set at start-up to <content dir>/resources; until then
  // nothing is found. Setting it forgets what was loaded.
  static void SetRoot(std::string dir);
  static const std::string& Root();

  // Null when no file has that path and a fitting extension; nothing is
  // logged, the caller decides. Throws AssetError when two files share the
  // path or the file cannot be read, and the loader's error (TemplateError,
  // ...) when its content is bad. Loaded once per path and type.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    static_assert(std::is_base_of_v<Asset, T>);
    // The loader registered for T made it, so it is a T.
    return std::static_pointer_cast<T>(Load(path, typeid(T)));
  }
  static std::shared_ptr<Asset> Load(std::string_view path, std::type_index type);

  // Loads now and reports done on the next frame; throws as Load does.
  template <class T>
  static std::shared_ptr<ResourceRequest<T>> LoadAsync(std::string_view path) {
    return std::make_shared<ResourceRequest<T>>(Load<T>(path), Time::FrameCount());
  }
};

}  // namespace engine
