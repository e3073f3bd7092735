#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "content/game_data_manager.h"
#include "content/resource_loader.h"
#include "content/table_rows.h"
#include "engine/application.h"
#include "engine/bundle_writer.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "fight/battle_manager.h"
#include "test_content.h"

// The start of a fight-world process for each test: an engine over a data
// folder of the test's own, a content folder, and neither the data manager
// nor the content bundle made yet. Stored() reads the preferences file as
// the next launch would.
class FightDataTest : public ::testing::Test {
 protected:
  struct IndataAsset {
    std::string path;  // below the content bundle's asset root
    std::string typeName;
    std::string bytes;
  };

  FightDataTest() {
    engine::Log::SetEchoToStderr(false);
    dir_ = std::filesystem::temp_directory_path() / ("fight-data-" + TestFolderName());
    std::filesystem::remove_all(dir_);
    StartEngine();
    content_ = std::make_unique<TestContent>();
    Forget();
  }
  ~FightDataTest() override {
    Forget();
    content_.reset();
    engine_.reset();
    std::filesystem::remove_all(dir_);
    engine::Log::SetEchoToStderr(true);
  }

  static void Forget() {
    BattleManager::SetInstance(nullptr);
    GameDataManager::SetInstance(nullptr);
    ResourceLoader::SetInstance(nullptr);
  }

  void StartEngine() {
    engine::Engine::Options options;
    options.dataDir = dir_.string();
    engine_ = std::make_unique<engine::Engine>(std::move(options));
  }
  // A new process over the same data folder: what was saved is all it finds.
  void Relaunch() {
    Forget();
    engine_.reset();
    StartEngine();
  }

  static GameDataManager& Data() { return GameDataManager::Instance(); }
  engine::Preferences Stored() const { return engine::Preferences(engine_->App().PreferencesPath()); }

  // Writes the built-in content bundle "indata" and opens it.
  void OpenIndata(const std::vector<IndataAsset>& assets) {
    engine::BundleWriter indata;
    for (const IndataAsset& asset : assets)
      indata.Add(std::string(ResourceLoader::kAssetRoot) + asset.path, asset.typeName, asset.bytes);
    TestContent::WriteFile(content_->root() / "assets" / "indata", indata.ToBytes());
    struct Host : engine::Component {};
    auto* host = engine::GameObject::Create("loader host")->AddComponent<Host>();
    bool opened = false;
    host->StartCoroutine(ResourceLoader::Instance().LoadBundle([&] { opened = true; }));
    engine_->Frame();
    ASSERT_TRUE(opened);
    ASSERT_NE(ResourceLoader::Instance().contentBundle(), nullptr);
  }

  template <class T>
  static IndataAsset Table(const std::string& path, const std::vector<T>& rows) {
    const std::vector<uint8_t> bytes = WriteTable<T>(std::span<const T>(rows));
    return {path, "TextAsset", std::string(bytes.begin(), bytes.end())};
  }

  static StageData Stage(int32_t id, double buyCoefficient, double buyRate) {
    StageData row;
    row.ID = id;
    row.buyCoefficient = buyCoefficient;
    row.buyRate = buyRate;
    return row;
  }

  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<TestContent> content_;
};
