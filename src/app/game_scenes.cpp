#include "app/game_scenes.h"

#include "engine/template.h"
#include "engine/world.h"

void RegisterGameScenes(engine::SceneManager& scenes) {
  // The merge world is data: the start-up object, the layer canvases and the
  // ad bridge, all in one template. Its start-up object does the rest.
  scenes.Register(kGameSceneName,
                  [](engine::Scene&) { engine::RequireResourceTemplate(kGameSceneTemplate)->Instantiate(); });
  // The fight world's camera, board, scenery node, airplane and canvas are
  // found by name as root objects; its loading page does the rest.
  scenes.Register(kStartSceneName, [](engine::Scene&) {
    engine::InstantiateSceneRoots(*engine::RequireResourceTemplate(kStartSceneTemplate));
  });
  // The device-test tools of a debug build: a debug run's configuration, the
  // ad bridge for the video button, and the debug panels.
  scenes.Register(kDebugToolsSceneName, [](engine::Scene&) {
    engine::InstantiateSceneRoots(*engine::RequireResourceTemplate(kDebugToolsSceneTemplate));
    engine::RequireResourceTemplate(kDebugPanelTemplate)->Instantiate();
  });
}
