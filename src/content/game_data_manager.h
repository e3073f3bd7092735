#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/game_const.h"
#include "content/lru_cache.h"
#include "content/table_rows.h"
#include "content/user_data.h"
#include "engine/object.h"
#include "framework/singleton.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Template;
}  // namespace engine

class Role;

// Indexes the preferences keys "SETTING_SOUND", "SETTING_EFFECT" and
// "SETTING_VIBRATE".
enum class SettingKind : int32_t { Sound = 0, Effect = 1, Vibrate = 2 };

// The data language. Every stored choice reads as English: the game shows
// one column of its text table whatever the language.
enum class SystemLanguage : int32_t { ChineseSimplified, ChineseTraditional, English };

// The fight world's data: the four config tables, the player record, the
// model cache, the heroes on the board and the state its pages share. The
// pages read and change the fields directly. The instance is made on first
// use (reading the player record and finding the airplane) and kept for the
// process. Its settings need no instance, so the sound and vibration code
// and the settings page can use them before the rest of the data is built.
class GameDataManager : public Singleton<GameDataManager> {
 public:
  static constexpr int32_t kModelCacheCapacity = 25;

  // 1 on, 0 off; 1 for a key never written, 0 for a kind that has no key.
  static int32_t GetSetting(SettingKind kind);
  // Stores the value (nothing for a kind that has no key), then writes the
  // preferences store to storage in either case.
  static void SetSetting(SettingKind kind, int32_t value);

  GameDataManager();
  GameDataManager(const GameDataManager&) = delete;
  GameDataManager& operator=(const GameDataManager&) = delete;

  // Tables and record.
  // Replaces the four tables from the content bundle; throws TableError for
  // a missing or damaged table, keeping the rows read before it.
  void LoadTables();
  // Null when the table has no such row. A stage past the table's last row
  // plays the last row.
  const PayData* GetPayData(int32_t id) const;
  const StageData* GetStageData(int32_t id) const;
  const RoleData* GetRoleData(int32_t id) const;
  // Stores the record under "USER_DATA" and writes the preferences store.
  void SaveUserData();
  void EnsureLanguageTable();

  // Costs and layout.
  // The gold price of the next hero purchase; kind 1 is a short-range hero,
  // any other a long-range one. A stage without a row logs an error and
  // costs more than any gold, so nothing is bought on it.
  double GetBuyCost(int32_t stage, int32_t kind) const;
  // The row's enemy heroes by cell; empty, with an error, for a bad row.
  std::map<int32_t, int32_t> GetStageLayout(const StageData& row) const;

  // Own heroes by cell; destroyed heroes are skipped.
  Role* GetRole(int32_t cell) const;
  int32_t GetRoleIdAt(int32_t cell) const;
  void RemoveRole(int32_t cell);

  // Model templates by asset path. A template the content bundle has let go
  // of counts as absent and is loaded again.
  std::shared_ptr<engine::Template> GetModel(const std::string& path);
  void PreloadModel(const std::string& path);
  void CacheModel(const std::string& path, const std::shared_ptr<engine::Template>& model);
  bool HasCachedModel(const std::string& path);

  // Texts. An id without a row logs an error and gives "".
  std::string GetLanguageText(int32_t id) const;
  void InitLanguage();
  void RefreshLanguage();
  void OnLanguageChanged();

  // The extra-cash airplane. Without an "airplane" in the scene each logs
  // one line and does nothing; a later start finds one the scene has then.
  void FindAirplane();
  void StartAirplane();
  void LaunchAirplane();
  void HideAirplane();
  void StopAirplane();

  std::map<int32_t, Language> languageTable;
  std::map<int32_t, RoleData> roleTable;
  std::map<int32_t, StageData> stageTable;
  std::map<int32_t, PayData> payTable;
  std::string abGroupLetter;
  bool interstitialAdsEnabled = true;
  bool rewardedAdsEnabled = true;
  std::shared_ptr<engine::Template> attackLabelTemplate;
  std::shared_ptr<engine::Template> changeEffectTemplate;
  std::shared_ptr<engine::Template> bornEffectTemplate;
  engine::Weak<engine::ParticleSystem> winParticles;
  UserData userData;
  bool inFight = false;
  std::vector<engine::Weak<Role>> roles;
  std::vector<engine::Weak<Role>> enemyRoles;
  // Weak values: the content bundle owns the templates.
  LruCache<std::string, std::weak_ptr<engine::Template>> modelCache{kModelCacheCapacity};
  float superAdTimeLeft = GameTuning::superAdCountdown;
  bool superAdCountdownRunning = false;
  std::string superAdOffer;
  engine::Weak<engine::GameObject> airplane;
  SystemLanguage language = SystemLanguage::English;

 private:
  void ReadUserData();
  void KeepDamagedRecord(const std::string& text, const std::string& damage);
  engine::GameObject* ReFindAirplane();
  std::shared_ptr<engine::Template> LoadModel(const std::string& path);

  // Dies with this manager, and with it its bus listener and the airplane's
  // pending calls: the bus and the tweens may outlive a manager.
  engine::Object lifetime_;
};
