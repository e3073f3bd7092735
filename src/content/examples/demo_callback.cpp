/*
 * Chains two callback loads, so the panel is requested only after the root has arrived and been
 * cloned.
 */
#include "content/examples/demo_callback.h"

#include "content/resource_manager.h"

using ResourceFramework::IResource;
using ResourceFramework::ResourceManager;

void Demo_Callback::Start() {
  InitializeFramework();
  Initialize();
}

void Demo_Callback::Initialize() {
  ResourceManager::Instance().LoadWithCallback(
      "Assets/AssetBundle/UI/UIRoot.prefab", true, [](const std::shared_ptr<IResource>& root) {
        root->Instantiate();
        engine::GameObject* canvas = engine::GameObject::FindInScenes("Canvas");
        // The canvas is captured weakly, since it may be destroyed before the panel arrives.
        ResourceManager::Instance().LoadWithCallback(
            "Assets/AssetBundle/UI/TestUI.prefab", true,
            [canvas = engine::Weak<engine::GameObject>(canvas)](const std::shared_ptr<IResource>& panel) {
              panel->Instantiate(canvas.Get(), false);
            });
      });
}
