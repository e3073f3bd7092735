/*
 * Exercises the manager returned by the fixture's Data(): settings, player record, content tables,
 * costs, board heroes, model cache, airplane and language event. Tests prepare preferences, a
 * content bundle or the public tables, then read results back through the manager. The first
 * Data() call does real work, reading the record and looking for the airplane, so set-up for those
 * has to come before it. Prefs() is the live store, while Stored() shows what a flush has written
 * out. LogCapture counts errors as well as matching their text, so a message reported twice fails
 * too.
 */
#include "content/game_data_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/table_reader.h"
#include "engine/asset_bundle.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/time.h"
#include "fight/role.h"
#include "fight_data_fixture.h"
#include "framework/message_center.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using Layout = std::map<int32_t, int32_t>;

// The exact text a first save produces. It is compared as a string, so key order and number style
// count: gold is written as 2.0 while the counters are plain integers, and board cells are string
// keys because JSON objects allow no others.
const char* const kNewPlayerJson =
    R"({"gold":2.0,"diamonds":0,"stage":1,"bestLongLevel":1,"bestShortLevel":1,"shortBuysTotal":1,)"
    R"("longBuysTotal":1,"longBuysStage":1,"shortBuysStage":1,"stageLosses":0,"wheelCount":0,)"
    R"("long2Count":0,"long4Count":0,"short2Count":0,"short4Count":0,"board":{"3":101}})";

using GameDataManagerTest = FightDataTest;

// --- settings ---

TEST_F(GameDataManagerTest, NeverWrittenSettingsAreOnAndAWrittenOneReadsBackAfterARelaunch) {
  // Nothing has been written yet, so the 1 comes from the default and not from the store.
  for (SettingKind kind : {SettingKind::Sound, SettingKind::Effect, SettingKind::Vibrate})
    EXPECT_EQ(GameDataManager::GetSetting(kind), 1) << int(kind);

  GameDataManager::SetSetting(SettingKind::Vibrate, 0);
  EXPECT_EQ(GameDataManager::GetSetting(SettingKind::Vibrate), 0);
  EXPECT_EQ(GameDataManager::GetSetting(SettingKind::Effect), 1);
  // No save is called here, so finding the new value in Stored() shows that SetSetting flushes by
  // itself.
  const engine::Preferences stored = Stored();
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(stored.GetInt("SETTING_VIBRATE", -1), 0);
  EXPECT_FALSE(stored.HasKey("SETTING_SOUND"));

  // The second round turns Vibrate back from 0 to 1, so a stored value is overwritten and does not
  // stick at the first one written.
  GameDataManager::SetSetting(SettingKind::Sound, 0);
  GameDataManager::SetSetting(SettingKind::Effect, 0);
  GameDataManager::SetSetting(SettingKind::Vibrate, 1);
  const engine::Preferences again = Stored();
  EXPECT_EQ(again.GetInt("SETTING_SOUND", -1), 0);
  EXPECT_EQ(again.GetInt("SETTING_EFFECT", -1), 0);
  EXPECT_EQ(again.GetInt("SETTING_VIBRATE", -1), 1);
}

TEST_F(GameDataManagerTest, SettingsSavedByAnEarlierLaunchReadTheSameAfterARelaunch) {
  // A second Preferences object over the same file plays the part of the previous launch. It has
  // to save before Relaunch(), which lets the running engine see the file.
  engine::Preferences earlier(engine_->App().PreferencesPath());
  earlier.SetInt("SETTING_SOUND", 0);
  earlier.SetInt("SETTING_EFFECT", 1);
  ASSERT_TRUE(earlier.Save());
  Relaunch();

  EXPECT_EQ(GameDataManager::GetSetting(SettingKind::Sound), 0);
  EXPECT_EQ(GameDataManager::GetSetting(SettingKind::Effect), 1);
  EXPECT_EQ(GameDataManager::GetSetting(SettingKind::Vibrate), 1) << "never written: on";
  GameDataManager::SetSetting(SettingKind::Effect, 0);
  const engine::Preferences stored = Stored();
  EXPECT_EQ(stored.GetInt("SETTING_SOUND", -1), 0);
  EXPECT_EQ(stored.GetInt("SETTING_EFFECT", -1), 0) << "still a store integer under the same key";
  EXPECT_FALSE(stored.HasKey("SETTING_VIBRATE")) << "a read writes nothing back";
}

TEST_F(GameDataManagerTest, AKindWithoutAKeyReadsZeroAndWritesNoKeyButStillFlushes) {
  engine_->Prefs().SetInt("PLAYED_TIME", 45);  // in memory only, until a flush
  // With no file on disk beforehand, PLAYED_TIME can reach Stored() below just through the flush
  // that SetSetting makes for an unknown kind.
  ASSERT_FALSE(fs::exists(engine_->App().PreferencesPath()));
  for (int32_t kind : {3, -1}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(GameDataManager::GetSetting(SettingKind(kind)), 0);
    GameDataManager::SetSetting(SettingKind(kind), 1);
    // Still 0 after writing 1: an unknown kind is not remembered in memory either.
    EXPECT_EQ(GameDataManager::GetSetting(SettingKind(kind)), 0);
  }
  const engine::Preferences stored = Stored();
  EXPECT_EQ(stored.GetInt("PLAYED_TIME"), 45);
  for (const char* key : {"SETTING_SOUND", "SETTING_EFFECT", "SETTING_VIBRATE"})
    EXPECT_FALSE(stored.HasKey(key)) << key;
}

// --- the player record ---

UserData NewPlayer() {
  // Apart from the hero 101 in cell 3, the values are UserData's own defaults. A changed default
  // would alter both sides of a comparison with this record, so it is kNewPlayerJson that pins the
  // actual numbers.
  UserData record;
  record.board[3] = 101;
  return record;
}

TEST_F(GameDataManagerTest, ANewPlayerGetsTheFirstHeroAndNothingIsStoredUntilTheFirstSave) {
  EXPECT_EQ(Data().userData, NewPlayer());
  EXPECT_EQ(Data().userData.gold, 2);
  // The live store is checked besides the file, because a record placed there early would be
  // written out by the next flush, for example by a settings change.
  EXPECT_FALSE(engine_->Prefs().HasKey("USER_DATA"));
  EXPECT_FALSE(Stored().HasKey("USER_DATA"));

  Data().SaveUserData();
  EXPECT_EQ(Stored().GetString("USER_DATA"), kNewPlayerJson);
}

TEST_F(GameDataManagerTest, AStoredRecordIsReadAsItWas) {
  // Must be set before the first Data() call, which reads the record. The live store is enough; no
  // save is needed.
  engine_->Prefs().SetString("USER_DATA", R"({"gold":2.5,"stage":4,"board":{"7":102}})");
  EXPECT_EQ(Data().userData.gold, 2.5);
  EXPECT_EQ(Data().userData.stage, 4);
  // The board holds the stored cell alone: the first hero in cell 3 is for new players and is not
  // merged into an existing record.
  EXPECT_EQ(Data().userData.board, (Layout{{7, 102}}));
}

// Matches by prefix because the rest of the file name is not fixed. Directory order is
// unspecified, so callers should check the number of files before using an index.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("USER_DATA.corrupt-")) found.push_back(entry.path());
  return found;
}

// Binary mode keeps the bytes as they are on disk, so the result can be compared exactly. A file
// that cannot be opened gives an empty string.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The parameter is the damaged USER_DATA text.
class DamagedRecordTest : public FightDataTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedRecordTest, IsKeptAsideReportedOnceAndANewPlayerStarts) {
  const std::string damaged = GetParam();
  engine_->Prefs().SetString("USER_DATA", damaged);
  // A bystander value: it has to survive when the damaged record is taken out of the same store.
  engine_->Prefs().SetInt("PLAYED_TIME", 45);
  // Saving puts the damaged text on disk, so its absence from Stored() later means that the
  // manager flushed the removal itself.
  ASSERT_TRUE(engine_->Prefs().Save());

  // Has to start before the first Data() call, since that call reads the record and reports the
  // damage.
  engine::LogCapture log;
  EXPECT_EQ(Data().userData, NewPlayer());

  const std::vector<fs::path> aside = AsideFiles(dir_);
  ASSERT_EQ(aside.size(), 1u);
  // The copy must equal the stored text byte for byte, so nothing of the player's data is lost by
  // the move.
  EXPECT_EQ(Contents(aside[0]), damaged);
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  // The assertion above guarantees one error line, so the iterator can be dereferenced without
  // comparing it to end().
  const std::string& line = std::find_if(log.Lines().begin(), log.Lines().end(), [](const auto& l) {
                              return l.level == LogLevel::Error;
                            })->text;
  EXPECT_TRUE(line.starts_with("Player record USER_DATA is damaged (")) << line;
  EXPECT_NE(line.find("moved it to " + aside[0].string()), std::string::npos) << line;
  EXPECT_EQ(line.find(damaged), std::string::npos) << "the log shows no stored value";

  // The damaged text has left the store; the new record waits for a save.
  const engine::Preferences stored = Stored();
  EXPECT_FALSE(stored.HasKey("USER_DATA"));
  EXPECT_EQ(stored.GetInt("PLAYED_TIME"), 45);
  // After the recovery a normal save works and writes the same text as for a player who never had
  // a record.
  Data().SaveUserData();
  EXPECT_EQ(Stored().GetString("USER_DATA"), kNewPlayerJson);
}

// Four kinds of damage: text that is not JSON, a string where gold needs a number, a fraction in
// the integer field stage, and a board cell whose hero is not a number. The last three parse as
// JSON and fail on the field types.
INSTANTIATE_TEST_SUITE_P(Texts, DamagedRecordTest,
                         ::testing::Values("gold: lots", R"({"gold":"x"})", R"({"stage":2.5})",
                                           R"({"board":{"3":"hero"}})"));

// --- tables ---

TEST_F(GameDataManagerTest, LoadTablesReadsTheFourTablesAndReplacesTheirRows) {
  // A leftover row that the new table lacks. If loading merged instead of replacing, stage 99
  // would still find it; after a replacement 99 lies above the last key, 2, and gets that row.
  Data().stageTable[99] = StageData{};
  Language hello;
  hello.ID = 5;
  hello.SimplifiedChinese = "你好";
  RoleData hero;
  hero.ID = 101;
  PayData pack;
  pack.ID = 1;
  OpenIndata({Table<Language>("Bin/Language.bytes", {hello}), Table<RoleData>("Bin/RoleData.bytes", {hero}),
              Table<StageData>("Bin/StageData.bytes", {Stage(1, 5, 3), Stage(2, 7, 4)}),
              Table<PayData>("Bin/PayData.bytes", {pack})});
  Data().LoadTables();
  EXPECT_EQ(Data().GetLanguageText(5), "你好");
  EXPECT_NE(Data().GetRoleData(101), nullptr);
  EXPECT_EQ(Data().GetStageData(99)->ID, 2) << "stage 99 is past the last row now";
  EXPECT_EQ(Data().stageTable.size(), 2u);
  EXPECT_NE(Data().GetPayData(1), nullptr);
  EXPECT_EQ(Data().GetPayData(2), nullptr);
}

TEST_F(GameDataManagerTest, AMissingTableStopsTheLoadAfterTheTablesBeforeIt) {
  RoleData hero;
  hero.ID = 101;
  // Marks the pay table. The bundle below has neither StageData nor PayData, so the load throws
  // after the role row is in place and before this row is touched. A failed load can therefore
  // leave new and old tables side by side.
  Data().payTable[1] = PayData{};
  OpenIndata({Table<Language>("Bin/Language.bytes", {}), Table<RoleData>("Bin/RoleData.bytes", {hero})});
  EXPECT_THROW(Data().LoadTables(), TableError);
  EXPECT_NE(Data().GetRoleData(101), nullptr);
  EXPECT_EQ(Data().payTable.size(), 1u) << "not reached";
}

TEST_F(GameDataManagerTest, AStagePastTheLastRowPlaysTheLastRowAndOtherGapsHaveNone) {
  // Key 3 is left out on purpose. Stages 5 and 1000 are above the highest key, 4, and get its row;
  // 3 and 0 are not above it and have no row, so they give null.
  Data().stageTable = {{1, Stage(1, 5, 3)}, {2, Stage(2, 7, 4)}, {4, Stage(4, 9, 5)}};
  EXPECT_EQ(Data().GetStageData(2)->ID, 2);
  EXPECT_EQ(Data().GetStageData(5)->ID, 4);
  EXPECT_EQ(Data().GetStageData(1000)->ID, 4);
  EXPECT_EQ(Data().GetStageData(3), nullptr);
  EXPECT_EQ(Data().GetStageData(0), nullptr);
  // An empty table has no last row to fall back on, so the result is null for stage 1 as well.
  Data().stageTable.clear();
  EXPECT_EQ(Data().GetStageData(1), nullptr);
}

TEST_F(GameDataManagerTest, AnUnknownTextIdIsEmptyWithOneError) {
  engine::LogCapture log;
  EXPECT_EQ(Data().GetLanguageText(2001), "");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "GameDataManager.GetLanguageText: no Language row 2001"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// --- costs and layout ---

TEST_F(GameDataManagerTest, TheBuyCostGrowsWithThePurchasesOfTheKind) {
  // The expected costs fit 2 x total purchases of the kind x the second Stage() argument, plus the
  // third argument for each purchase on this stage beyond the starting 1. A new player on stage 1
  // pays 2 x 1 x 5 + 0 = 10.
  Data().stageTable = {{1, Stage(1, 5, 3)}, {2, Stage(2, 7, 4)}};
  // A reference into the manager, so the changes below are what GetBuyCost sees on its next call.
  UserData& record = Data().userData;
  EXPECT_EQ(Data().GetBuyCost(1, 1), 10);  // 2 x buyCoefficient for a new player
  EXPECT_EQ(Data().GetBuyCost(1, 2), 10);

  record.shortBuysStage = 2;  // one short-range purchase on this stage
  // 2 x 1 x 5 = 10, plus one step of 3. The long-range cost on the next line stays at 10 because
  // the two kinds have separate counters.
  EXPECT_EQ(Data().GetBuyCost(1, 1), 13);
  EXPECT_EQ(Data().GetBuyCost(1, 2), 10);

  record.longBuysTotal = 3;
  record.longBuysStage = 2;
  // 2 x 3 x 5 = 30 for the total of 3, plus one step of 3 for the second purchase on the stage.
  EXPECT_EQ(Data().GetBuyCost(1, 2), 33);
  EXPECT_EQ(Data().GetBuyCost(1, 7), 33) << "any kind but 1 is long-range";
  // Stage 2's row gives 2 x 1 x 7 = 14, plus one step of 4. The short-range counters are still 1
  // in total and 2 on the stage.
  EXPECT_EQ(Data().GetBuyCost(9, 1), 18) << "past the last row: stage 2's row";
}

TEST_F(GameDataManagerTest, AStageWithoutARowLogsAndCostsMoreThanAnyGold) {
  // Stage 1 lies below the single row, so the last-row fallback does not apply.
  Data().stageTable = {{2, Stage(2, 7, 4)}};
  engine::LogCapture log;
  // Infinity exceeds any finite amount of gold, so a plain comparison refuses the purchase without
  // a special case in the caller.
  EXPECT_TRUE(std::isinf(Data().GetBuyCost(1, 1)));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "GameDataManager.GetBuyCost: no StageData row for stage 1"));
  Data().stageTable.clear();
  EXPECT_TRUE(std::isinf(Data().GetBuyCost(1, 2)));
  // One error from each of the two calls: the message repeats for every failing lookup.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(GameDataManagerTest, StageLayoutsPairCellsWithHeroesAndABadRowGivesNoneWithOneError) {
  // Lengths are compared before the entries are parsed, and an empty piece counts as an entry. So
  // "3,,8" against two heroes is a length mismatch (3 to 2), while "101,,102" against three cells
  // passes that check and fails on entry 2, counted from 1. Spaces around a number are accepted, a
  // fraction is not.
  const struct {
    const char* roleIds;
    const char* cellIndex;
    // Empty for a bad row: one bad entry rejects the whole layout, and no half-filled board comes
    // back.
    Layout layout;
    // Null marks a good row, which must log nothing at all.
    const char* error;
  } cases[] = {
      {"101,102", "3,8", {{3, 101}, {8, 102}}, nullptr},
      {"101, 102", " 3,8 ", {{3, 101}, {8, 102}}, nullptr},
      {"201", "13", {{13, 201}}, nullptr},
      {"101,102", "3", {}, "7StageData 表错误，roleIds或者cellIndex长度不一致"},
      {"", "3", {}, "7 StageData 表错误，roleIds或者cellIndex"},
      {"101", "", {}, "7 StageData 表错误，roleIds或者cellIndex"},
      {"101,x", "3,8", {}, "StageData 7: entry 2 of roleIds or cellIndex is not a number"},
      {"101,102", "3,,8", {}, "7StageData 表错误，roleIds或者cellIndex长度不一致"},
      {"101,,102", "3,4,8", {}, "StageData 7: entry 2 of roleIds or cellIndex is not a number"},
      {"101,102", "3,8.5", {}, "StageData 7: entry 2 of roleIds or cellIndex is not a number"},
      {"101,102", "3,3", {}, "StageData 7: cell 3 is listed twice in cellIndex"},
  };
  // Fetched before any capture starts, because the first Data() call warns when the scene has no
  // airplane, and that line would break the empty-log check of the good rows.
  GameDataManager& data = Data();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.roleIds) + " / " + c.cellIndex);
    StageData row;
    row.ID = 7;
    row.roleIds = c.roleIds;
    row.cellIndex = c.cellIndex;
    // A fresh capture for each case, so errors from earlier rows are not counted.
    engine::LogCapture log;
    EXPECT_EQ(data.GetStageLayout(row), c.layout);
    if (c.error) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
      EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    } else {
      EXPECT_TRUE(log.Lines().empty());
    }
  }
}

// --- heroes on the board ---

Role* Hero(int32_t cell, int32_t id) {
  // Builds a live role on its own object but does not register it; the test puts it into roles or
  // enemyRoles itself.
  auto* role = engine::GameObject::Create("hero")->AddComponent<Role>();
  role->brickIndex = cell;
  role->roleData.ID = id;
  return role;
}

TEST_F(GameDataManagerTest, OwnHeroesAreFoundByCellSkippingDestroyedOnesAndEnemies) {
  // First in the list and in the same cell as 101, so a lookup that did not skip destroyed heroes
  // would meet this one first.
  Role* gone = Hero(3, 105);
  Data().roles = {gone, Hero(3, 101), Hero(8, 102), Hero(3, 103)};
  Data().enemyRoles = {Hero(5, 201)};
  engine::GameObject::Destroy(gone->gameObject());
  engine_->Frame();

  EXPECT_EQ(Data().GetRoleIdAt(3), 101);
  EXPECT_EQ(Data().GetRole(8)->roleData.ID, 102);
  EXPECT_EQ(Data().GetRoleIdAt(5), 0) << "enemies are not own heroes";
  EXPECT_EQ(Data().GetRole(5), nullptr);

  // Cell 3 holds two live heroes. One call removes the first match, 101, and uncovers 103; the
  // second call empties the cell.
  Data().RemoveRole(3);
  EXPECT_EQ(Data().GetRoleIdAt(3), 103);
  Data().RemoveRole(3);
  EXPECT_EQ(Data().GetRoleIdAt(3), 0);
  Data().RemoveRole(3);  // none left there
  EXPECT_EQ(Data().GetRoleIdAt(8), 102);
}

// --- the model cache ---

const std::string kModel = "Prefab/Hero/101.prefab";

// Counts real loads through the line that ResourceLoader logs for a request. The whole text is
// compared, so requests for other paths do not count, and a cache hit adds nothing.
size_t Loads(const engine::LogCapture& log, const std::string& path) {
  size_t count = 0;
  for (const auto& line : log.Lines())
    if (line.text == "Android GetResources:" + std::string(ResourceLoader::kAssetRoot) + path) ++count;
  return count;
}

TEST_F(GameDataManagerTest, AModelIsLoadedOnceAndAgainOnlyAfterTheBundleLetItGo) {
  OpenIndata({{kModel, "Template", TemplateJson("Hero101")}});
  engine::LogCapture log;
  EXPECT_FALSE(Data().HasCachedModel(kModel));
  // Held weakly so that the test itself does not keep the template alive; with a shared_ptr here
  // the expired() check after the unload could not pass.
  std::weak_ptr<engine::Template> first = Data().GetModel(kModel);
  ASSERT_FALSE(first.expired());
  EXPECT_EQ(Data().GetModel(kModel), first.lock());
  EXPECT_TRUE(Data().HasCachedModel(kModel));
  EXPECT_EQ(Loads(log, kModel), 1u);

  // The bundle lets its template go. That it expires at once shows that the manager's cache does
  // not own it either, so a cached path can become empty and the next GetModel has to load again.
  ResourceLoader::Instance().contentBundle()->UnloadAsset(first.lock());
  EXPECT_TRUE(first.expired());
  EXPECT_FALSE(Data().HasCachedModel(kModel));
  EXPECT_NE(Data().GetModel(kModel), nullptr);
  EXPECT_EQ(Loads(log, kModel), 2u);
  EXPECT_TRUE(Data().HasCachedModel(kModel));
}

TEST_F(GameDataManagerTest, PreloadAndCacheFillTheCacheOnlyWhereItIsEmpty) {
  OpenIndata({{kModel, "Template", TemplateJson("Hero101")},
              {"Prefab/Hero/102.prefab", "Template", TemplateJson("Hero102")}});
  engine::LogCapture log;
  Data().PreloadModel(kModel);
  Data().PreloadModel(kModel);
  EXPECT_EQ(Loads(log, kModel), 1u);
  EXPECT_TRUE(Data().HasCachedModel(kModel));

  // Fetched past the manager, so its cache has no entry for 102 until CacheModel is called.
  const auto elsewhere = ResourceLoader::Instance().GetAsset<engine::Template>("Prefab/Hero/102.prefab");
  const auto cached = Data().GetModel(kModel);
  // Offers the template of 102 under the path of 101. That path is already filled, so the offer is
  // ignored.
  Data().CacheModel(kModel, elsewhere);
  EXPECT_EQ(Data().GetModel(kModel), cached) << "a cached path keeps its template";
  Data().CacheModel("Prefab/Hero/102.prefab", elsewhere);
  EXPECT_EQ(Data().GetModel("Prefab/Hero/102.prefab"), elsewhere);
}

TEST_F(GameDataManagerTest, AModelTheBundleLacksIsNullWithAnError) {
  // An open but empty bundle: the loader throws when no bundle is open, and this test is about a
  // missing asset.
  OpenIndata({});
  engine::LogCapture log;
  EXPECT_EQ(Data().GetModel("Prefab/Hero/999.prefab"), nullptr);
  EXPECT_TRUE(log.Contains(
      LogLevel::Error, "GameDataManager: no model template Prefab/Hero/999.prefab in the content bundle"));
  // A miss leaves no entry that counts as cached.
  EXPECT_FALSE(Data().HasCachedModel("Prefab/Hero/999.prefab"));
}

// --- the airplane ---

engine::GameObject* Airplane() {
  engine::GameObject* plane = engine::GameObject::Create("airplane");
  // The x of 5 differs from both ends of the flight, -16 and 13, so the checks on x show a real
  // move. y and z have to stay as placed here.
  plane->SetLocalPosition({5, 2, 1});
  return plane;
}

TEST_F(GameDataManagerTest, TheAirplaneIsFoundHiddenAtTheStartOfItsFlight) {
  engine::GameObject* plane = Airplane();
  // Building the manager is enough to find, hide and move the airplane; the object must exist by
  // then.
  Data();
  EXPECT_EQ(Data().airplane.Get(), plane);
  EXPECT_FALSE(plane->activeSelf());
  EXPECT_EQ(plane->localPosition(), (engine::Vector3{-16, 2, 1}));
}

TEST_F(GameDataManagerTest, AStartedAirplaneLaunchesAfterATenthOfARealSecondAndHidesAtTheEnd) {
  engine::GameObject* plane = Airplane();
  Data().StartAirplane();
  engine::Time::SetTimeScale(0);  // a paused game does not hold the launch
  // 0.05 s is short of the 0.1 s delay; the next 0.1 s brings the total to 0.15 s and passes it.
  engine_->RunSeconds(0.05);
  EXPECT_FALSE(plane->activeSelf());
  engine_->RunSeconds(0.1);
  EXPECT_TRUE(plane->activeSelf());
  EXPECT_EQ(plane->localPosition().x, -16) << "the flight itself runs on game time";

  engine::Time::SetTimeScale(1);
  // Six seconds of game time leave it between the two ends. Another 6.1 s, 12.1 s in all, is
  // enough to reach x = 13, where it is hidden.
  engine_->RunSeconds(6);
  EXPECT_GT(plane->localPosition().x, -16);
  EXPECT_LT(plane->localPosition().x, 13);
  EXPECT_TRUE(plane->activeSelf());
  engine_->RunSeconds(6.1);
  EXPECT_EQ(plane->localPosition(), (engine::Vector3{13, 2, 1}));
  EXPECT_FALSE(plane->activeSelf());
}

TEST_F(GameDataManagerTest, AStoppedAirplaneStaysHiddenAtTheEndOfItsWay) {
  engine::GameObject* plane = Airplane();
  Data().StartAirplane();
  engine_->RunSeconds(3);
  ASSERT_TRUE(plane->activeSelf());
  Data().StopAirplane();
  EXPECT_FALSE(plane->activeSelf());
  EXPECT_EQ(plane->localPosition().x, 13);
  // Long enough for a whole flight, so a movement still running after the stop would show up here.
  engine_->RunSeconds(12);
  EXPECT_EQ(plane->localPosition().x, 13);
  EXPECT_FALSE(plane->activeSelf());

  Data().StartAirplane();  // stopping before the launch keeps it down
  Data().StopAirplane();
  engine_->RunSeconds(1);
  EXPECT_FALSE(plane->activeSelf());
}

TEST_F(GameDataManagerTest, WithoutAnAirplaneTheManagerLogsAndALaterStartFindsOne) {
  engine::LogCapture log;
  Data();
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning,
                   "GameDataManager: the scene has no \"airplane\"; the extra-cash flight waits for one"));
  // Both calls must cope with having no airplane, and the second after them gives a pending launch
  // time to come due.
  Data().StopAirplane();
  Data().StartAirplane();
  engine_->RunSeconds(1);

  engine::GameObject* plane = Airplane();
  // Nothing was held, so this start searches the scene again and then launches as usual.
  Data().StartAirplane();
  EXPECT_EQ(Data().airplane.Get(), plane);
  EXPECT_EQ(plane->localPosition().x, -16);
  engine_->RunSeconds(0.2);
  EXPECT_TRUE(plane->activeSelf());
}

TEST_F(GameDataManagerTest, AnAirplaneOfAnEarlierSceneIsLookedUpAgain) {
  engine::GameObject* old = Airplane();
  Data();
  engine::GameObject::Destroy(old);
  engine_->Frame();
  engine::GameObject* plane = Airplane();
  // Stopping also renews a dead reference before it acts, which is why the new airplane ends up
  // hidden at 13 and not at the start, -16.
  Data().StopAirplane();
  EXPECT_EQ(Data().airplane.Get(), plane);
  EXPECT_FALSE(plane->activeSelf());
  EXPECT_EQ(plane->localPosition().x, 13);
}

// --- language ---

TEST_F(GameDataManagerTest, AManagerThatIsGoneNoLongerHearsLanguageChanged) {
  int heard = 0;
  engine::GameObject* label = engine::GameObject::Create("label");
  // An independent listener on the same event, tied to the label object.
  MessageCenter::Instance().AddListener("LanguageChanged", engine::Delegate<>([&] { ++heard; }, label), 0);
  Data();
  MessageCenter::Instance().Broadcast("LanguageChanged");
  // The manager's listener would now run on freed memory (the sanitizer build catches that).
  Forget();
  MessageCenter::Instance().Broadcast("LanguageChanged");
  // Both broadcasts arrived here, so dropping the manager took away its own listener and left this
  // one in place.
  EXPECT_EQ(heard, 2);
}

}  // namespace
