#include "app/game_scenes.h"

#include "engine/template.h"
#include "engine/world.h"
#include "merge/start_scene_standin.h"

void RegisterGameScenes(engine::SceneManager& scenes) {
  // The merge world is data: the start-up object, the layer canvases and the
  // ad bridge, all in one template. Its start-up object does the rest.
  scenes.Register(kGameSceneName,
                  [](engine::Scene&) { engine::RequireResourceTemplate(kGameSceneTemplate)->Instantiate(); });
  // Until the fight world exists, its scene is a page that leads back.
  RegisterStartSceneStandIn(scenes);
}
