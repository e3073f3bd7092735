#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/game_manager.h"
#include "app/game_scenes.h"
#include "app/game_setup.h"
#include "app/main_entry.h"
#include "content/animal_tables.h"
#include "content/asset_loader_host.h"
#include "content/bundle_asset_loader.h"
#include "content/bundle_manager.h"
#include "content/game_data_manager.h"
#include "content/resource_loader.h"
#include "content/resource_manager.h"
#include "content/save_manager.h"
#include "engine/application.h"
#include "engine/automation/node_paths.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/ui_system.h"
#include "fight/battle_manager.h"
#include "framework/click_sound.h"
#include "framework/delay_helper.h"
#include "framework/event_center.h"
#include "framework/panel_manager.h"
#include "framework/sound_manager.h"
#include "framework/ui_manager.h"
#include "host/scripted_host.h"
#include "merge/mix_manager.h"
#include "services/ads_halden_sdk.h"
#include "services/build_settings.h"
#include "services/native_controller.h"

// Forgets every process-wide object of the game, so each test starts as a
// fresh process would.
inline void ForgetGameState() {
  if (ClickSound::HasInstance())
    EventCenter::RemoveListener(FrameworkEvent::OnMouseClickDown,
                                engine::Delegate<>(&ClickSound::Instance(), &ClickSound::OnClickDown));
  PanelManager::StopListening();
  GameManager::SetInstance(nullptr);
  MainEntry::SetInstance(nullptr);
  PanelManager::SetInstance(nullptr);
  MixManager::SetInstance(nullptr);
  SaveManager::SetInstance(nullptr);
  AnimalTables::SetInstance(nullptr);
  ResourceFramework::ResourceManager::SetInstance(nullptr);
  ResourceFramework::BundleManager::SetInstance(nullptr);
  ResourceLoader::SetInstance(nullptr);
  GameDataManager::SetInstance(nullptr);
  BattleManager::SetInstance(nullptr);
  UIManager::SetInstance(nullptr);
  AssetLoaderHost::SetInstance(nullptr);
  ClickSound::SetInstance(nullptr);
  SoundManager::SetInstance(nullptr);
  DelayHelper::SetInstance(nullptr);
  ADS_HaldenSdk::SetInstance(nullptr);
  NativeController::SetNativePlatform(nullptr);
  BuildSettings::Forget();
  BundleAssetLoader::ResetForTests();
  // The scene's run configuration filters the log as a release run; tests
  // read every line.
  engine::Log::PassAll();
}

// The real game, headless on the virtual clock, with the compiled content,
// a data folder of its own and the scripted host.
class GameTest : public ::testing::Test {
 protected:
  // `prepare` fills the fresh data folder before the engine opens it.
  explicit GameTest(const std::function<void(const std::filesystem::path&)>& prepare = {})
      : dataDir_(FreshDataDir(prepare)), engine_(OptionsFor(dataDir_)) {
    engine::Log::SetEchoToStderr(false);
    ForgetGameState();
    engine_.App().SetContentPath(GAME_CONTENT_DIR);
    // The debug build's behaviour (debug panels, every log line), whatever
    // this test binary was built as; a test of the release look clears it.
    engine_.App().SetDebugBuild(true);
    engine::Resources::SetRoot(std::string(GAME_CONTENT_DIR) + "/resources");
    InstallGame(engine_);
    host_ = host::InstallScriptedHost(engine_);
  }
  ~GameTest() override {
    ForgetGameState();
    engine::Resources::SetRoot("");
    std::filesystem::remove_all(dataDir_);
    engine::Log::SetEchoToStderr(true);
  }

  static std::string FreshDataDir(const std::function<void(const std::filesystem::path&)>& prepare) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::temp_directory_path() /
               ("game-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir);
    if (prepare) {
      std::filesystem::create_directories(dir);
      prepare(dir);
    }
    return dir.string();
  }
  static engine::Engine::Options OptionsFor(const std::string& dataDir) {
    engine::Engine::Options options;
    options.dataDir = dataDir;
    options.seed = 7;
    return options;
  }

  // A new game on this data folder with a host of its own, as when the
  // player starts the game again; `play` runs in it. Nothing of this test's
  // game is written on the way.
  void Relaunch(const std::function<void(engine::Engine&)>& play) {
    ForgetGameState();
    host_.reset();
    engine::Engine next(OptionsFor(dataDir_));
    next.App().SetContentPath(GAME_CONTENT_DIR);
    next.App().SetDebugBuild(true);
    InstallGame(next);
    auto host = host::InstallScriptedHost(next);
    play(next);
    ForgetGameState();
  }

  void LoadGame() {
    engine_.Scenes().LoadSceneNow(kGameSceneName);
    engine::Log::PassAll();
  }

  // The one active node whose path ends with `path`.
  engine::GameObject* Node(const std::string& path) {
    auto nodes = engine::FindNodesByPath(path);
    EXPECT_EQ(nodes.size(), 1u) << path;
    return nodes.empty() ? nullptr : nodes[0];
  }
  // A press and release at the node's centre, as a player's tap, once the
  // layout has caught up with what the test opened.
  void Tap(const std::string& path) {
    engine_.RunFrames(1);
    engine::GameObject* node = Node(path);
    ASSERT_NE(node, nullptr);
    TapAt(engine::UiSystem::ScreenRectOf(node).center());
  }
  void Tap(const engine::GameObject* node) {
    engine_.RunFrames(1);
    TapAt(engine::UiSystem::ScreenRectOf(node).center());
  }
  void TapAt(engine::Vector2 at) {
    engine_.GetInput().PressPointer(at);
    engine_.GetInput().ReleasePointer(at);
    engine_.RunFrames(2);
  }
  // The panel registered under a type name, or null.
  PanelBase* Panel(const std::string& name) { return PanelManager::Instance().FindPanel(name); }
  // A merge world with two merges made, so its fight button is open.
  void WriteSaveWithTwoMerges() const {
    std::filesystem::create_directories(SavePath().parent_path());
    std::ofstream(SavePath()) << R"({"format": "savefile", "version": 1, "entries": {)"
                              << R"("globleDataId": {"type": "int", "value": 111},)"
                              << R"("SaveMixNum": {"type": "int", "value": 2},)"
                              << R"("SaveUnlockMixList": {"type": "strings", "value": ["1112", "1113"]}}})";
  }
  std::filesystem::path SavePath() const {
    return std::filesystem::path(dataDir_) / "GlobleData/GlobleData.es3";
  }

  std::string dataDir_;
  engine::Engine engine_;
  std::shared_ptr<host::ScriptedHost> host_;
};
