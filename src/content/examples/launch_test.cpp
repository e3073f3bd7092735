/*
 * Clones one prefab through BundleAssetLoader, passing its own game object, and forwards both
 * frame passes to the resource manager.
 */
#include "content/examples/launch_test.h"

#include "content/bundle_asset_loader.h"
#include "content/resource_manager.h"

void Launch_Test::Start() {
  BundleAssetLoader::InstantiateTemplate("Assets/AssetBundle/Prefabs/btn.prefab", gameObject());
}

void Launch_Test::Update() { ResourceFramework::ResourceManager::Instance().Tick(); }

void Launch_Test::LateUpdate() { ResourceFramework::ResourceManager::Instance().LateTick(); }
