#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_scenes.h"
#include "app/game_setup.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/render/sdl_renderer.h"
#include "engine/resources.h"
#include "framework/message_center.h"
#include "host/scripted_host.h"

// A fresh data folder and the game booted past its splash, once per process
// (the game's managers are process-wide), shared by the benchmarks of both
// worlds.
struct BootedGame {
  BootedGame()
      : dataDir(std::filesystem::temp_directory_path() / ("game-bench-" + std::to_string(getpid()))),
        engine([&] {
          engine::Engine::Options options;
          options.dataDir = dataDir.string();
          options.seed = 7;
          return options;
        }()) {
    // The message bus is a static of its own, made when first used: made
    // before the game is, it is gone only after the game's pages have
    // stopped listening at its teardown.
    MessageCenter::Instance();
    engine.App().SetContentPath(GAME_CONTENT_DIR);
    engine::Resources::SetRoot(std::string(GAME_CONTENT_DIR) + "/resources");
    InstallGame(engine);
    host = host::InstallScriptedHost(engine);
    ShowScene(kGameSceneName, 3);
  }
  ~BootedGame() {
    engine.SetRenderer(nullptr);
    offscreen.reset();
    std::filesystem::remove_all(dataDir);
  }

  // One 720x1280 off-screen renderer for the drawn benchmarks. It is the
  // game's, so it goes before the engine whichever was made first.
  engine::Renderer* Offscreen() {
    if (!offscreen) offscreen = engine::SdlRenderer::Offscreen(720, 1280);
    return offscreen.get();
  }

  // Loads the scene unless it is the one showing, and lets it settle.
  void ShowScene(const char* name, double settleSeconds) {
    if (engine.Scenes().ActiveSceneName() == name) return;
    engine.Scenes().LoadSceneNow(name);
    engine.RunSeconds(settleSeconds);
  }

  std::filesystem::path dataDir;
  engine::Engine engine;
  std::shared_ptr<host::ScriptedHost> host;
  std::unique_ptr<engine::SdlRenderer> offscreen;
};

inline BootedGame& Game() {
  static BootedGame game;
  return game;
}
