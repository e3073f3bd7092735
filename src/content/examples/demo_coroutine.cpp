/*
 * Clones two prefabs in turn from a coroutine that is started once the framework is set up.
 */
#include "content/examples/demo_coroutine.h"

#include "content/resource_manager.h"

using ResourceFramework::ResourceManager;

void Demo_Coroutine::Start() {
  InitializeFramework();
  StartCoroutine(Initialize());
}

engine::Routine Demo_Coroutine::Initialize() {
  auto root = ResourceManager::Instance().Load("Assets/AssetBundle/UI/UIRoot.prefab", true);
  co_await engine::WaitFor(*root);
  root->Instantiate();
  // A weak handle, because the canvas may be destroyed while the routine waits for the panel.
  engine::Weak<engine::GameObject> canvas = engine::GameObject::FindInScenes("Canvas");
  auto panel = ResourceManager::Instance().Load("Assets/AssetBundle/UI/TestUI.prefab", true);
  co_await engine::WaitFor(*panel);
  panel->Instantiate(canvas.Get(), false);
}
