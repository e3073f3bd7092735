/*
 * Turns a project path into a loaded asset or clone by way of ResourceManager. LoadResource runs
 * Init once and screens the url before the manager is asked. Init and GetBundleFileUrl share one
 * static string, whose first rootLength characters are the bundle root.
 */
#include "content/bundle_asset_loader.h"

#include "app/game_launch.h"
#include "content/resource_manager.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/template.h"

using ResourceFramework::ResourceManager;

engine::GameObject* BundleAssetLoader::InstantiateTemplate(const std::string& url,
                                                           engine::GameObject* parent) {
  std::shared_ptr<engine::Template> source = LoadAsset<engine::Template>(url);
  return source ? source->Instantiate(parent, false) : nullptr;
}

std::string BundleAssetLoader::GetBundleFileUrl(const std::string& bundleName) {
  // Cuts off the name the previous call appended: with a 30-character root, a call for "ab" leaves
  // 32, and the next cuts back to 30.
  if (urlBuilder.size() > rootLength) urlBuilder.resize(rootLength);
  urlBuilder += bundleName;
  return urlBuilder;
}

void BundleAssetLoader::ResetForTests() {
  urlBuilder.clear();
  rootLength = 0;
  initialized = false;
}

std::shared_ptr<ResourceFramework::IResource> BundleAssetLoader::LoadResource(const std::string& url) {
  if (!initialized) {
    initialized = true;
    Init();
  }
  if (!EditorLoadAsset() && !ResourceManager::Instance().assetToBundle().contains(url)) return nullptr;
  return ResourceManager::Instance().Load(url, false);
}

void BundleAssetLoader::Init() {
  urlBuilder =
      engine::Engine::Get().App().StreamingAssetsPath() + "/AssetBundle/" + std::string(kPlatform) + "/";
  // Recorded before GetBundleFileUrl is handed over below, as that callback trims to this length.
  rootLength = urlBuilder.size();
  ResourceManager::Instance().Initialize(std::string(kPlatform), GetBundleFileUrl, EditorLoadAsset(),
                                         kBundleOffset);
}

bool BundleAssetLoader::EditorLoadAsset() {
  const GameLaunch* launch = GameLaunch::_instance.Get();
  return launch && launch->IsEditorLoadAsset;
}
