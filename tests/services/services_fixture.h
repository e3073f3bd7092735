/*
 * Builds a separate set of surroundings for each services test and takes it down again. The
 * constructor prepares the folder, the engine and the host in that order, and ForgetServices runs
 * at both ends because the services keep static state that outlives an engine.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "host/scripted_host.h"
#include "services/ads_halden_sdk.h"
#include "services/build_settings.h"
#include "services/halden_sdk.h"
#include "services/native_controller.h"

// An engine with a data folder of its own, the scripted host installed, the
// log captured and the services' process-wide state fresh for each test.
class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() {
    engine::Log::SetEchoToStderr(false);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id, suite and test name together keep test processes that run side by side out of
    // each other's preferences.
    dir_ = std::filesystem::temp_directory_path() /
           ("services-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir_);
    engine::Engine::Options options;
    options.dataDir = dir_.string();
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    ForgetServices();
    host_ = host::InstallScriptedHost(*engine_, Facts());
  }
  ~ServicesTest() override {
    // The test lets go of its host while the engine still exists. The folder goes only after the
    // engine that uses it.
    host_.reset();
    ForgetServices();
    engine_.reset();
    std::filesystem::remove_all(dir_);
    engine::Log::SetEchoToStderr(true);
  }

  static engine::DeviceFacts Facts() {
    engine::DeviceFacts facts;
    facts.id = "device-42", facts.manu = "Maker", facts.board = "b7", facts.brand = "Brand";
    facts.model = "M-1", facts.buildVersion = "13", facts.country = "NZ", facts.provider = "Carrier";
    facts.network = "wifi", facts.isTablet = true;
    return facts;
  }

  static void ForgetServices() {
    ADS_HaldenSdk::SetInstance(nullptr);
    GameManager::SetInstance(nullptr);
    NativeController::SetNativePlatform(nullptr);
    HaldenSDK::_instance = nullptr;
    BuildSettings::Forget();
  }

  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> engine_;
  // Members are built before the constructor's body and destroyed after the destructor's, so the
  // capture covers the engine's start and its end.
  engine::LogCapture log_;
  std::shared_ptr<host::ScriptedHost> host_;
};
