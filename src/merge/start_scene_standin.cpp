/*
 * Registers a builder for the scene that instantiates the page template and connects its return
 * button to ReturnToMergeWorld.
 */
#include "merge/start_scene_standin.h"

#include "app/game_manager.h"
#include "app/game_scenes.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/world.h"

namespace {

constexpr const char* kReturnButtonPath = "Canvas/page/returnBtn";

void ReturnToMergeWorld() {
  // Set before the load is requested, so code run by that load already finds the flag set.
  GameManager::Instance().fightSceneVisited = true;
  engine::Engine::Get().Scenes().LoadScene(kGameSceneName);
}

}  // namespace

void RegisterStartSceneStandIn(engine::SceneManager& scenes) {
  scenes.Register(kStartSceneName, [](engine::Scene&) {
    engine::GameObject* root = engine::RequireResourceTemplate(kStartSceneTemplate)->Instantiate();
    engine::GameObject* node = root->Find(kReturnButtonPath);
    // A missing node and a node without a Button both end as null, so one error covers them;
    // without the button the page would offer no way back.
    engine::Button* button = node ? node->GetComponent<engine::Button>() : nullptr;
    if (!button)
      throw engine::AssetError(std::string("template \"") + kStartSceneTemplate + "\": no button \"" +
                               kReturnButtonPath + "\"");
    button->onClick.AddListener(engine::Delegate<>(&ReturnToMergeWorld));
  });
}
