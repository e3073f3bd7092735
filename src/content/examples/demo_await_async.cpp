/*
 * Sets up the resource framework over the Android bundle folder in the streaming assets, then
 * clones a prefab loaded at once. Initialize clones two more as a routine that suspends on each
 * load, while the frame methods drive the resource manager.
 */
#include "content/examples/demo_await_async.h"

#include <filesystem>

#include "content/resource_manager.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"

using ResourceFramework::ResourceManager;

void Demo_Await_Async::Start() {
  platform = "Android";
  bundleRoot = engine::Engine::Get().App().StreamingAssetsPath() + "/AssetBundle";
  bundleRoot += "/" + platform;
  engine::Log::Info(bundleRoot);
  // The path callback keeps its own copy of the root, so it does not rely on this component
  // staying alive.
  ResourceManager::Instance().Initialize(
      "Android", [root = bundleRoot](const std::string& bundle) { return root + "/" + bundle; }, false, 0);

  auto cube = ResourceManager::Instance().Load("Assets/AssetBundle/Prefabs/Cube.prefab", false);
  // stem() drops folders and extension, so the clone is named "Cube".
  if (engine::GameObject* clone = cube->Instantiate())
    clone->SetName(std::filesystem::path(cube->GetAsset()->path()).stem().string());
}

void Demo_Await_Async::Update() { ResourceManager::Instance().Tick(); }

void Demo_Await_Async::LateUpdate() { ResourceManager::Instance().LateTick(); }

engine::Routine Demo_Await_Async::Initialize() {
  auto rootLoad = ResourceManager::Instance().LoadWithAwaiter("Assets/AssetBundle/UI/UIRoot.prefab");
  (co_await *rootLoad)->Instantiate();
  // Held weakly because the canvas may be destroyed while the panel load is awaited.
  engine::Weak<engine::GameObject> canvas = engine::GameObject::FindInScenes("Canvas");
  auto panelLoad = ResourceManager::Instance().LoadWithAwaiter("Assets/AssetBundle/UI/TestUI.prefab");
  (co_await *panelLoad)->Instantiate(canvas.Get(), false);
}
