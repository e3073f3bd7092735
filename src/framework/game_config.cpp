/*
 * Awake places template copies beside the config object and sets the log filter from runMode. A
 * template that is missing or fails with an AssetError costs only error lines, and Awake carries
 * on.
 */
#include "framework/game_config.h"

#include <string>

#include "engine/assets.h"
#include "engine/resources.h"
#include "engine/template.h"

void GameConfig::Awake() {
  AddSDKManager();
  if (runMode == RunMode::Release) {
    engine::Log::PassErrorsOnly();
  } else {
    engine::Log::PassAll();
    AddDebugConsole();
  }
}

void GameConfig::AddSDKManager() { AddBeside(kSDKManagerName); }

void GameConfig::AddDebugConsole() { AddBeside(kDebugConsoleName); }

void GameConfig::AddBeside(std::string_view name) {
  std::shared_ptr<engine::Template> source;
  try {
    source = engine::Resources::Load<engine::Template>(name);
  } catch (const engine::AssetError& e) {
    // source stays null here, so the check below logs a second line and returns.
    engine::Log::Error(e.what());
  }
  if (!source) {
    engine::Log::Error("GameConfig: there is no template \"" + std::string(name) + "\"");
    return;
  }
  engine::GameObject* copy = source->Instantiate(gameObject()->parent());
  copy->SetName(std::string(name));
}
