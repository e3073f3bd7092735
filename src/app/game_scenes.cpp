#include "app/game_scenes.h"

#include "engine/world.h"

void RegisterGameScenes(engine::SceneManager& scenes) {
  // The merge world's content arrives with its start-up object; until then
  // the scene is empty.
  scenes.Register(kGameSceneName, [](engine::Scene&) {});
}
