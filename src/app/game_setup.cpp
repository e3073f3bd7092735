/*
 * Runs the registrations in one fixed sequence, types and asset routes before scenes, so a scene
 * loaded afterwards finds what its templates name.
 */
#include "app/game_setup.h"

#include "app/engine_demo.h"
#include "app/game_scenes.h"
#include "app/game_types.h"
#include "content/template_assets.h"
#include "engine/engine.h"
#include "framework/sound_manager.h"
#include "framework/toast.h"

void InstallGame(engine::Engine& engine) {
  RegisterGameTypes();
  RouteTemplateAssets();
  RegisterGameScenes(engine.Scenes());
  RegisterEngineDemo(engine.Scenes());
  SoundManager::AddToolkitItems();
  SoundManager::RestoreMutes();
  Toast::WatchSaves();
}
