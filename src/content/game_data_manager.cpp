/*
 * Holds the fight world's player record, settings, content tables, model cache, hero look-ups and
 * airplane flight. Construction sets the language, reads the record from the preferences and looks
 * for the airplane; the tables are filled separately by LoadTables, and look-ups in an empty table
 * find nothing. SaveUserData writes the record back. The language listener and the airplane
 * callbacks are tied to lifetime_, because they may fire long after the call that set them up.
 */
#include "content/game_data_manager.h"

#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "content/binary_table_loader.h"
#include "content/resource_loader.h"
#include "content/string_utility.h"
#include "engine/application.h"
#include "engine/assets.h"
#include "engine/atomic_file.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "fight/role.h"
#include "framework/message_center.h"
#include "framework/typed_prefs.h"

namespace {

constexpr std::string_view kUserDataKey = "USER_DATA";
// A new player's board starts with one hero here, the same cell that comes first in
// GameConst::CellOrder.
constexpr int32_t kFirstHeroCell = 3;
constexpr float kAirplaneStartX = -16;
constexpr float kAirplaneEndX = 13;
// The flight covers 29 units, from -16 to 13, in this time.
constexpr float kAirplaneFlightSeconds = 12;
constexpr float kAirplaneLaunchDelay = 0.1f;

// Indexed by the numeric value of SettingKind, so the order must follow that enum.
constexpr std::array<std::string_view, 3> kSettingKeys = {"SETTING_SOUND", "SETTING_EFFECT",
                                                          "SETTING_VIBRATE"};

std::optional<std::string_view> KeyOf(SettingKind kind) {
  const auto index = static_cast<int32_t>(kind);
  // The sign is checked before the cast to size_t, which would turn a negative index into a huge
  // one.
  if (index < 0 || index >= int32_t(kSettingKeys.size())) return std::nullopt;
  return kSettingKeys[size_t(index)];
}

engine::Preferences& Prefs() { return engine::Engine::Get().Prefs(); }

UserData NewPlayerRecord() {
  UserData record;
  record.board[kFirstHeroCell] = GameConst::FirstShortRoleId;
  return record;
}

template <class T>
void LoadContentTable(const std::string& path, std::map<int32_t, T>& table) {
  const auto asset = ResourceLoader::Instance().GetAsset<engine::TextAsset>(path);
  if (!asset) {
    // Rows from an earlier load are dropped before the throw, so a caller that catches it does not
    // go on with stale data.
    table.clear();
    throw TableError(path, 0, "the content bundle has no such table");
  }
  BinaryTableLoader::Instance().LoadTable(path, asset->bytes(), table);
}

// A whole decimal number, spaces around it allowed.
std::optional<int32_t> ParseNumber(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  // For " 12 " first is 1 and the last digit is at 2, which leaves the two characters "12".
  text = text.substr(first, text.find_last_not_of(' ') + 1 - first);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "1 2" stops at the space and is refused, as are "12a" and a
  // value beyond 32 bits.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void SetLocalX(engine::GameObject* object, float x) {
  engine::Vector3 position = object->localPosition();
  position.x = x;
  object->SetLocalPosition(position);
}

}  // namespace

// The switches stay plain store integers (1 on, 0 off), as every earlier
// save holds them; a never-written one reads as on and stays unwritten.
int32_t GameDataManager::GetSetting(SettingKind kind) {
  const auto key = KeyOf(kind);
  // A kind without a key reads as off.
  return key ? TypedPrefs::Instance().GetInt(*key, 1) : 0;
}

void GameDataManager::SetSetting(SettingKind kind, int32_t value) {
  if (const auto key = KeyOf(kind)) TypedPrefs::Instance().SetInt(*key, value);
  Prefs().Save();
}

GameDataManager::GameDataManager() {
  InitLanguage();
  ReadUserData();
  FindAirplane();
}

// An absent and an empty record both start a new player. The new record lives only in memory until
// SaveUserData runs.
void GameDataManager::ReadUserData() {
  const std::string text = Prefs().GetString(kUserDataKey, "");
  if (!text.empty()) {
    try {
      // Assigned only if parsing succeeds; a UserDataError falls through to the new record below.
      userData = UserData::FromJson(text);
      return;
    } catch (const UserDataError& e) {
      KeepDamagedRecord(text, e.what());
    }
  }
  userData = NewPlayerRecord();
}

// The damaged text goes to a file of its own beside the preferences store,
// named as a damaged store file would be, and leaves the store.
void GameDataManager::KeepDamagedRecord(const std::string& text, const std::string& damage) {
  const std::string file =
      engine::AsideName(engine::Engine::Get().App().PersistentDataPath() + "/" + std::string(kUserDataKey));
  std::string failure;
  std::string kept = "could not move it aside";
  if (engine::WriteFileAtomically(file, text, failure)) {
    // The key is deleted only once the copy is written, so a failed write leaves the text in the
    // store.
    Prefs().DeleteKey(kUserDataKey);
    Prefs().Save();
    kept = "moved it to " + file;
  }
  engine::Log::Error("Player record " + std::string(kUserDataKey) + " is damaged (" + damage + "); " + kept +
                     "; starting a new player's record");
}

// A table that fails to load throws and ends the sequence: those before it are loaded, those after
// it keep what they had.
void GameDataManager::LoadTables() {
  LoadContentTable("Bin/Language.bytes", languageTable);
  LoadContentTable("Bin/RoleData.bytes", roleTable);
  LoadContentTable("Bin/StageData.bytes", stageTable);
  LoadContentTable("Bin/PayData.bytes", payTable);
}

const PayData* GameDataManager::GetPayData(int32_t id) const {
  const auto found = payTable.find(id);
  return found == payTable.end() ? nullptr : &found->second;
}

const StageData* GameDataManager::GetStageData(int32_t id) const {
  if (const auto found = stageTable.find(id); found != stageTable.end()) return &found->second;
  // Stages past the end reuse the last row: with rows 1 to 50, stage 60 gets row 50. An id below
  // the first row or in a gap gives null.
  if (!stageTable.empty() && id > stageTable.rbegin()->first) return &stageTable.rbegin()->second;
  return nullptr;
}

const RoleData* GameDataManager::GetRoleData(int32_t id) const {
  const auto found = roleTable.find(id);
  return found == roleTable.end() ? nullptr : &found->second;
}

void GameDataManager::SaveUserData() {
  Prefs().SetString(kUserDataKey, userData.ToJson());
  Prefs().Save();
}

void GameDataManager::EnsureLanguageTable() {
  // Does nothing once the table has rows, so it can be called repeatedly.
  if (languageTable.empty()) LoadContentTable("Csv/Language.csv", languageTable);
}

double GameDataManager::GetBuyCost(int32_t stage, int32_t kind) const {
  const StageData* row = GetStageData(stage);
  if (!row) {
    engine::Log::Error("GameDataManager.GetBuyCost: no StageData row for stage " + std::to_string(stage));
    // An infinite price means no finite balance can cover a purchase whose cost is unknown.
    return std::numeric_limits<double>::infinity();
  }
  const bool shortRange = kind == 1;
  const int64_t total = shortRange ? userData.shortBuysTotal : userData.longBuysTotal;
  const int64_t onStage = shortRange ? userData.shortBuysStage : userData.longBuysStage;
  // With coefficient 10, rate 5, 3 buys in total and 2 on this stage, the cost is 10 * 6 + 5 * 1 =
  // 65.
  return row->buyCoefficient * double(2 * total) + row->buyRate * double(onStage - 1);
}

// Pairs the two comma lists by position into cell to hero id: cellIndex "3,8" with roleIds
// "101,201" gives {3: 101, 8: 201}. One bad entry voids the whole layout, so a caller gets all of
// it or an empty map.
std::map<int32_t, int32_t> GameDataManager::GetStageLayout(const StageData& row) const {
  const std::string id = std::to_string(row.ID);
  if (row.roleIds.empty() || row.cellIndex.empty()) {
    engine::Log::Error(id + " StageData 表错误，roleIds或者cellIndex");
    return {};
  }
  const std::vector<std::string_view> heroes = StringUtility::Split(row.roleIds, ',');
  const std::vector<std::string_view> cells = StringUtility::Split(row.cellIndex, ',');
  if (heroes.size() != cells.size()) {
    engine::Log::Error(id + "StageData 表错误，roleIds或者cellIndex长度不一致");
    return {};
  }
  std::map<int32_t, int32_t> layout;
  for (size_t i = 0; i < cells.size(); ++i) {
    const std::optional<int32_t> cell = ParseNumber(cells[i]);
    const std::optional<int32_t> hero = ParseNumber(heroes[i]);
    if (!cell || !hero) {
      engine::Log::Error("StageData " + id + ": entry " + std::to_string(i + 1) +
                         " of roleIds or cellIndex is not a number");
      return {};
    }
    // emplace refuses a cell already present, which would otherwise silently lose one of the two
    // heroes.
    if (!layout.emplace(*cell, *hero).second) {
      engine::Log::Error("StageData " + id + ": cell " + std::to_string(*cell) +
                         " is listed twice in cellIndex");
      return {};
    }
  }
  return layout;
}

Role* GameDataManager::GetRole(int32_t cell) const {
  for (const engine::Weak<Role>& entry : roles)
    if (Role* role = entry.Get(); role && role->brickIndex == cell) return role;
  return nullptr;
}

int32_t GameDataManager::GetRoleIdAt(int32_t cell) const {
  const Role* role = GetRole(cell);
  // 0 stands for a cell without a live role.
  return role ? role->roleData.ID : 0;
}

void GameDataManager::RemoveRole(int32_t cell) {
  for (auto it = roles.begin(); it != roles.end(); ++it)
    if (const Role* role = it->Get(); role && role->brickIndex == cell) {
      // erase invalidates the iterator, so the loop must end here. Only the list entry goes; the
      // role itself is not destroyed.
      roles.erase(it);
      return;
    }
}

std::shared_ptr<engine::Template> GameDataManager::GetModel(const std::string& path) {
  // Locking gives the caller shared ownership, so the template cannot expire between the check and
  // its use.
  if (std::shared_ptr<engine::Template> cached = modelCache.Get(path).lock()) return cached;
  return LoadModel(path);
}

void GameDataManager::PreloadModel(const std::string& path) {
  if (!HasCachedModel(path)) LoadModel(path);
}

void GameDataManager::CacheModel(const std::string& path, const std::shared_ptr<engine::Template>& model) {
  // A live entry is kept; only a missing or expired one is replaced.
  if (!HasCachedModel(path)) modelCache.Put(path, model);
}

bool GameDataManager::HasCachedModel(const std::string& path) { return !modelCache.Get(path).expired(); }

std::shared_ptr<engine::Template> GameDataManager::LoadModel(const std::string& path) {
  std::shared_ptr<engine::Template> model = ResourceLoader::Instance().GetAsset<engine::Template>(path);
  if (!model) {
    engine::Log::Error("GameDataManager: no model template " + path + " in the content bundle");
    // A failure is not cached, so the next request tries the bundle again.
    return nullptr;
  }
  modelCache.Put(path, model);
  return model;
}

std::string GameDataManager::GetLanguageText(int32_t id) const {
  const auto found = languageTable.find(id);
  if (found != languageTable.end()) return found->second.SimplifiedChinese;
  engine::Log::Error("GameDataManager.GetLanguageText: no Language row " + std::to_string(id));
  return "";
}

void GameDataManager::InitLanguage() {
  RefreshLanguage();
  // Priority -1: the data language is set before the labels (priority 0) read it.
  MessageCenter::Instance().AddListener("LanguageChanged",
                                        engine::Delegate<>([this] { OnLanguageChanged(); }, &lifetime_), -1);
}

// The game shows one column of its text table, so whatever "SetLanguage"
// holds, the data language is English.
void GameDataManager::RefreshLanguage() { language = SystemLanguage::English; }

void GameDataManager::OnLanguageChanged() { RefreshLanguage(); }

void GameDataManager::FindAirplane() {
  engine::GameObject* found = engine::GameObject::FindInScenes("airplane");
  // Assigned before the check, so a failed search also clears the old handle.
  airplane = found;
  if (!found) {
    engine::Log::Warning(
        "GameDataManager: the scene has no \"airplane\"; the extra-cash flight waits for one");
    return;
  }
  found->SetActive(false);
  SetLocalX(found, kAirplaneStartX);
}

engine::GameObject* GameDataManager::ReFindAirplane() {
  // Searches again only when the handle is dead, for example after a scene change destroyed the
  // object. A plane still alive is returned as it stands, not hidden or moved.
  if (!airplane) FindAirplane();
  return airplane.Get();
}

void GameDataManager::StartAirplane() {
  engine::GameObject* plane = ReFindAirplane();
  if (!plane) return;
  // Hidden and put back at the start first, since an earlier flight or StopAirplane leaves it at
  // the far end.
  plane->SetActive(false);
  SetLocalX(plane, kAirplaneStartX);
  engine::Tweens::DelayedCall(
      kAirplaneLaunchDelay,
      [this, life = lifetime_.GetLifeline()] {
        // The lifeline is tested before this is used, as the manager may be gone when the delay
        // ends.
        if (life.Alive()) LaunchAirplane();
      },
      /*unscaled=*/true)
      .SetLink(plane);
}

void GameDataManager::LaunchAirplane() {
  // Fetched afresh, because the plane may have been destroyed during the delay.
  engine::GameObject* plane = airplane.Get();
  if (!plane) return;
  plane->SetActive(true);
  engine::Tweens::LocalMoveX(plane, kAirplaneEndX, kAirplaneFlightSeconds)
      .OnComplete([this, life = lifetime_.GetLifeline()] {
        if (life.Alive()) HideAirplane();
      });
}

void GameDataManager::HideAirplane() {
  if (engine::GameObject* plane = airplane.Get()) plane->SetActive(false);
}

void GameDataManager::StopAirplane() {
  engine::GameObject* plane = ReFindAirplane();
  if (!plane) return;
  // Tweens are stopped before the move, or a running flight would overwrite the position on its
  // next step.
  engine::Tweens::KillTweensOf(plane);
  plane->SetActive(false);
  SetLocalX(plane, kAirplaneEndX);
}
