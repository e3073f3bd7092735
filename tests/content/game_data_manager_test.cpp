#include "content/game_data_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/preferences.h"

namespace {

namespace fs = std::filesystem;

// An engine over a data folder of the test's own; Stored() reads the
// preferences file as the next launch would.
class GameDataManagerTest : public ::testing::Test {
 protected:
  GameDataManagerTest() {
    engine::Log::SetEchoToStderr(false);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("settings-test-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    engine::Engine::Options options;
    options.dataDir = dir_.string();
    engine_ = std::make_unique<engine::Engine>(std::move(options));
  }
  ~GameDataManagerTest() override {
    engine_.reset();
    fs::remove_all(dir_);
    engine::Log::SetEchoToStderr(true);
  }

  engine::Preferences Stored() const { return engine::Preferences(engine_->App().PreferencesPath()); }

  fs::path dir_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(GameDataManagerTest, NeverWrittenSettingsAreOnAndAWrittenOneReadsBackAfterARelaunch) {
  for (SettingKind kind : {SettingKind::Sound, SettingKind::Effect, SettingKind::Vibrate})
    EXPECT_EQ(GameDataManager::GetSetting(kind), 1) << int(kind);

  GameDataManager::SetSetting(SettingKind::Vibrate, 0);
  EXPECT_EQ(GameDataManager::GetSetting(SettingKind::Vibrate), 0);
  EXPECT_EQ(GameDataManager::GetSetting(SettingKind::Effect), 1);
  const engine::Preferences stored = Stored();
  EXPECT_EQ(stored.GetInt("SETTING_VIBRATE", -1), 0);
  EXPECT_FALSE(stored.HasKey("SETTING_SOUND"));

  GameDataManager::SetSetting(SettingKind::Sound, 0);
  GameDataManager::SetSetting(SettingKind::Effect, 0);
  GameDataManager::SetSetting(SettingKind::Vibrate, 1);
  const engine::Preferences again = Stored();
  EXPECT_EQ(again.GetInt("SETTING_SOUND", -1), 0);
  EXPECT_EQ(again.GetInt("SETTING_EFFECT", -1), 0);
  EXPECT_EQ(again.GetInt("SETTING_VIBRATE", -1), 1);
}

TEST_F(GameDataManagerTest, AKindWithoutAKeyReadsZeroAndWritesNoKeyButStillFlushes) {
  engine_->Prefs().SetInt("PLAYED_TIME", 45);  // in memory only, until a flush
  ASSERT_FALSE(fs::exists(engine_->App().PreferencesPath()));
  for (int32_t kind : {3, -1}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(GameDataManager::GetSetting(SettingKind(kind)), 0);
    GameDataManager::SetSetting(SettingKind(kind), 1);
    EXPECT_EQ(GameDataManager::GetSetting(SettingKind(kind)), 0);
  }
  const engine::Preferences stored = Stored();
  EXPECT_EQ(stored.GetInt("PLAYED_TIME"), 45);
  for (const char* key : {"SETTING_SOUND", "SETTING_EFFECT", "SETTING_VIBRATE"})
    EXPECT_FALSE(stored.HasKey(key)) << key;
}

}  // namespace
