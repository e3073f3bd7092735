#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "content/resource_types.h"
#include "engine/game_object.h"

// The game's way into its content bundles: an asset by its project path,
// loaded at once from the bundles in "<streaming assets>/AssetBundle/Android/".
// The first load sets the resource framework up. Every load takes a
// reference that is never given back, so what is loaded here stays loaded.
class BundleAssetLoader {
 public:
  static constexpr std::string_view kPlatform = "Android";
  // Bytes before each content bundle's container.
  static constexpr uint64_t kBundleOffset = 8;

  // Null, silently, for a url the manifest tables do not list (unless the
  // start-up object asks for editor loads), or an asset that is not a T.
  template <class T>
  static std::shared_ptr<T> LoadAsset(const std::string& url) {
    return std::dynamic_pointer_cast<T>(LoadAsset(url, typeid(T)));
  }
  // The same for a type known only at run time; the caller checks the type.
  static std::shared_ptr<engine::Asset> LoadAsset(const std::string& url, std::type_index type) {
    std::shared_ptr<ResourceFramework::IResource> resource = LoadResource(url);
    return resource ? resource->GetAsset(type) : nullptr;
  }
  // A clone of the template at url under parent, placed locally; null when
  // there is no such template.
  static engine::GameObject* InstantiateTemplate(const std::string& url, engine::GameObject* parent);
  // The file of a bundle: the bundle root followed by the name.
  static std::string GetBundleFileUrl(const std::string& bundleName);

  // Forgets the set-up, so that the next load sets up afresh.
  static void ResetForTests();

 private:
  static std::shared_ptr<ResourceFramework::IResource> LoadResource(const std::string& url);
  static void Init();
  // The start-up object's editor-load switch; off without one.
  static bool EditorLoadAsset();

  // Holds the root; each bundle path is built on it.
  static inline std::string urlBuilder;
  static inline size_t rootLength = 0;
  static inline bool initialized = false;
};
