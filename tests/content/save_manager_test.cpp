/*
 * Runs SaveManager over real files in a temporary folder and checks what is held in memory against
 * what reaches the disk. The fixture owns the engine that points at that folder, and the tests
 * reach the manager through its singleton. Three routes are covered: keyed values that Save
 * changes and Sync writes, objects that wait in a cache for their file, and binary files numbered
 * by id. Several tests open their own SaveFile on the same relative path, to prepare or inspect
 * the disk without the manager.
 */
#include "content/save_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "content/local_data.h"
#include "content/save_keys.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

namespace fs = std::filesystem;
using engine::SaveFile;
using namespace std::chrono_literals;

// A fresh data folder and singleton per test; Relaunch starts a new engine
// and manager over the same folder, as a restart of the game would.
class SaveManagerTest : public ::testing::Test {
 protected:
  // The process id keeps test programs that run in parallel apart, and the test name does the same
  // within one program. A folder left by an earlier process with the same id is removed before the
  // engine starts, so each test begins without saved data.
  SaveManagerTest() {
    engine::Log::SetEchoToStderr(false);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("savemanager-test-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    Relaunch();
  }
  // The manager is dropped first, then the engine, and the folder last, so neither is still in use
  // when its files disappear. The echo setting is shared by the whole process and has to be
  // switched back on for later tests.
  ~SaveManagerTest() override {
    Singleton<SaveManager>::SetInstance(nullptr);
    engine_.reset();
    fs::remove_all(dir_);
    engine::Log::SetEchoToStderr(true);
  }

  // The old engine is reset explicitly because make_unique would otherwise build the new one while
  // the old one still exists. The folder is left alone, so only what was written to disk carries
  // over. Fetch SaveManager::Instance() again after this call, since references taken earlier
  // belong to the previous launch.
  void Relaunch() {
    Singleton<SaveManager>::SetInstance(nullptr);
    engine_.reset();
    engine::Engine::Options options;
    options.dataDir = dir_.string();
    engine_ = std::make_unique<engine::Engine>(std::move(options));
  }

  fs::path FilePath() const { return dir_ / "GlobleData/GlobleData.es3"; }

  fs::path dir_;
  std::unique_ptr<engine::Engine> engine_;
};

// Init alone must create the file, with no Sync from the test. The SaveFile is opened after Init,
// so it sees the marker 111 as stored on disk and not a value in the manager's memory.
TEST_F(SaveManagerTest, FirstRunStoresOnlyTheMarkerAndEveryKeyReadsItsDefault) {
  SaveManager& saves = SaveManager::Instance();
  saves.Init();
  ASSERT_TRUE(fs::exists(FilePath()));
  const SaveFile stored("GlobleData/GlobleData.es3");
  EXPECT_EQ(stored.Load<int32_t>("globleDataId", 0), 111);

  // The clock is read once, so the same instant serves as fallback and expected value and the
  // comparison is exact.
  const SaveFile::DateTime now = std::chrono::system_clock::now();
  using Default = std::variant<std::vector<std::string>, std::vector<int32_t>, std::string, int32_t, bool,
                               SaveFile::DateTime>;
  const std::vector<std::pair<const char*, Default>> keys = {
      {SaveKeys::SaveUnlockMixList, std::vector<std::string>{}},
      {SaveKeys::SaveUnlockItemList, std::vector<int32_t>{}},
      {SaveKeys::SavePlayerAB, std::string("0")},
      {SaveKeys::SaveMixNum, int32_t{0}},
      {SaveKeys::SavePraiseShow, false},
      {SaveKeys::SaveStartGameTime, now},
      {SaveKeys::SaveIsGuide, false},
  };
  // Load returning the fallback would not show whether the same value had been stored, so HasKey
  // first proves that the key is absent. The visit then calls Load with the value type that
  // belongs to the key.
  for (const auto& [key, fallback] : keys) {
    EXPECT_FALSE(stored.HasKey(key)) << key;
    std::visit([&](const auto& value) { EXPECT_EQ(saves.Load(key, value), value) << key; }, fallback);
  }
}

TEST_F(SaveManagerTest, ValuesOutliveARelaunchOnlyAfterSync) {
  // A fixed instant lets the value read after the relaunch be compared exactly.
  const SaveFile::DateTime started = std::chrono::sys_days{std::chrono::year{2026} / 1 / 2} + 3h;
  {
    SaveManager& saves = SaveManager::Instance();
    saves.Init();
    saves.Save<int32_t>(SaveKeys::SaveMixNum, 3);
    saves.Save(SaveKeys::SaveUnlockItemList, std::vector<int32_t>{3, 12});
    EXPECT_EQ(saves.Load<int32_t>(SaveKeys::SaveMixNum, 0), 3);  // before any sync
  }
  // Nothing was synced, so the 3 seen a moment ago is lost and the key falls back to 0.
  Relaunch();
  SaveManager::Instance().Init();
  EXPECT_EQ(SaveManager::Instance().Load<int32_t>(SaveKeys::SaveMixNum, 0), 0);

  SaveManager::Instance().Save<int32_t>(SaveKeys::SaveMixNum, 4);
  SaveManager::Instance().Save(SaveKeys::SaveUnlockMixList, std::vector<std::string>{"312"});
  SaveManager::Instance().Save(SaveKeys::SaveStartGameTime, started);
  SaveManager::Instance().Save(SaveKeys::SaveIsGuide, true);
  ASSERT_TRUE(SaveManager::Instance().Sync());
  Relaunch();
  SaveManager& saves = SaveManager::Instance();
  saves.Init();
  EXPECT_EQ(saves.Load<int32_t>(SaveKeys::SaveMixNum, 0), 4);
  EXPECT_EQ(saves.Load(SaveKeys::SaveUnlockMixList, std::vector<std::string>{}),
            std::vector<std::string>{"312"});
  EXPECT_EQ(saves.Load(SaveKeys::SaveStartGameTime, SaveFile::DateTime{}), started);
  EXPECT_TRUE(saves.Load(SaveKeys::SaveIsGuide, false));
  // The marker that Init wrote has to survive a Sync of other keys.
  EXPECT_EQ(saves.Load<int32_t>("globleDataId", 0), 111);
}

// The file is prepared through SaveFile before Init runs. Init must add 111 beside the existing 9
// instead of starting the file again.
TEST_F(SaveManagerTest, AFileWithoutTheMarkerKeepsItsValuesAndGainsTheMarker) {
  {
    SaveFile old("GlobleData/GlobleData.es3");
    old.Save<int32_t>(SaveKeys::SaveMixNum, 9);
    ASSERT_TRUE(old.Sync());
  }
  SaveManager::Instance().Init();
  const SaveFile stored("GlobleData/GlobleData.es3");
  EXPECT_EQ(stored.Load<int32_t>("globleDataId", 0), 111);
  EXPECT_EQ(stored.Load<int32_t>(SaveKeys::SaveMixNum, 0), 9);
}

TEST_F(SaveManagerTest, ADamagedFileStartsFromDefaultsWithTheMarker) {
  fs::create_directories(FilePath().parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are on disk before Init
  // reads them. The capture must also exist before Init for its single error to be counted.
  std::ofstream(FilePath(), std::ios::binary) << "not a save";
  engine::LogCapture log;
  SaveManager::Instance().Init();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_EQ(SaveManager::Instance().Load<int32_t>(SaveKeys::SaveMixNum, 0), 0);
  EXPECT_EQ(SaveFile("GlobleData/GlobleData.es3").Load<int32_t>("globleDataId", 0), 111);
}

LocalData Data(int32_t id) {
  LocalData data;
  data.SaveNameID = id;
  return data;
}

TEST_F(SaveManagerTest, AnObjectStaysInTheCacheUntilStoredAndThenOutlivesARelaunch) {
  engine::LogCapture log;
  SaveManager& saves = SaveManager::Instance();
  saves.Init();
  // The call passes no key, yet the object is found under "LocalData" afterwards. Until
  // StoreCachedFile runs, loads are answered from the cache and no file exists.
  saves.SaveObjectToFile(Data(7), "Extra/Objects");
  EXPECT_FALSE(fs::exists(dir_ / "Extra/Objects.es3"));
  EXPECT_EQ(saves.LoadObjectFromFile<LocalData>("LocalData", "Extra/Objects"), Data(7));
  ASSERT_TRUE(saves.StoreCachedFile("Extra/Objects"));
  EXPECT_EQ(SaveFile("Extra/Objects.es3").Load<std::string>("LocalData", ""), R"({"SaveNameID":7})");

  Relaunch();
  SaveManager& again = SaveManager::Instance();
  again.Init();
  // Messages from the launch are cleared so that the first captured line belongs to the load
  // below, which has to go to the disk because the new manager has not cached this file.
  log.Clear();
  EXPECT_EQ(again.LoadObjectFromFile<LocalData>("LocalData", "Extra/Objects"), Data(7));
  EXPECT_EQ(log.Lines().at(0).text, "read:" + (dir_ / "Extra/Objects.es3").string());
  // A key absent from an existing file is no error: the given fallback comes back, or an object
  // equal to Data(0) when none is given. Storing a path that was never cached just returns false.
  EXPECT_EQ(again.LoadObjectFromFile<LocalData>("Other", "Extra/Objects", Data(3)), Data(3));
  EXPECT_EQ(again.LoadObjectFromFile<LocalData>("Other", "Extra/Objects"), Data(0));
  EXPECT_FALSE(again.StoreCachedFile("Never/Cached"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(SaveManagerTest, InitCachesTheFurtherFilesAndSaveObjectAndStoreWritesAtOnce) {
  ASSERT_TRUE(SaveManager::Instance().SaveObjectAndStore(Data(5), "Extra/A"));
  Relaunch();
  SaveManager& saves = SaveManager::Instance();
  saves.Init({"Extra/A"});
  fs::remove(dir_ / "Extra/A.es3");
  // Read from the cache that Init filled, not from the file that is gone.
  EXPECT_EQ(saves.LoadObjectFromFile<LocalData>("LocalData", "Extra/A"), Data(5));
}

TEST_F(SaveManagerTest, AnObjectThatCannotBeReadBackGivesTheDefaultWithAnError) {
  {
    SaveFile file("Extra/Bad.es3");
    file.Save<std::string>("LocalData", R"({"SaveNameID": "seven"})");
    // These brackets are balanced and form valid JSON, so it is the depth limit that must reject
    // them. The object above fails differently, through text in a numeric field.
    file.Save<std::string>("Deep", std::string(60000, '[') + std::string(60000, ']'));
    ASSERT_TRUE(file.Sync());
  }
  engine::LogCapture log;
  SaveManager& saves = SaveManager::Instance();
  EXPECT_EQ(saves.LoadObjectFromFile<LocalData>("LocalData", "Extra/Bad", Data(1)), Data(1));
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_NE(log.Lines().back().text.find(R"(object "LocalData" cannot be read)"), std::string::npos);
  // Now the file is cached: the cached copy fails, then the file read afresh.
  log.Clear();
  EXPECT_EQ(saves.LoadObjectFromFile<LocalData>("Deep", "Extra/Bad", Data(2)), Data(2));
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_NE(log.Lines().back().text.find("nested deeper than"), std::string::npos) << log.Lines().back().text;
}

TEST_F(SaveManagerTest, ABinaryFileRoundTripsUnderItsNumberedName) {
  SaveManager& saves = SaveManager::Instance();
  // The id is appended to the prefix, so -7 gives "slot-7.data". Writing takes the prefix, while
  // reading takes the whole file name.
  for (const int32_t id : {0, 42, -7, INT32_MAX}) {
    ASSERT_TRUE(saves.WriteBinaryFile(Data(id), "slot"));
    const std::string name = "slot" + std::to_string(id) + ".data";
    EXPECT_TRUE(fs::is_regular_file(dir_ / name));
    EXPECT_EQ(saves.ReadBinaryFile(name), Data(id));
  }
  engine::LogCapture log;
  // An absent file is an ordinary answer and logs nothing, unlike the damaged files in the next
  // test.
  EXPECT_EQ(saves.ReadBinaryFile("absent.data"), std::nullopt);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// Length and header are both checked. The last two cases keep the length and change only the first
// four bytes or the fifth, so a size check alone would let them through. After the failed read the
// original name is free again.
TEST_F(SaveManagerTest, ADamagedBinaryFileIsMovedAsideAndReadsAsNothing) {
  const std::string whole = Data(42).ToBytes();
  const struct {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut short", whole.substr(0, whole.size() - 1)},
      {"one byte more", whole + "x"},
      {"other magic", "XDAT" + whole.substr(4)},
      {"other version", whole.substr(0, 4) + '\x02' + whole.substr(5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "slot42.data", std::ios::binary) << c.bytes;
    // A capture made inside the loop starts each case with a count of zero.
    engine::LogCapture log;
    EXPECT_EQ(SaveManager::Instance().ReadBinaryFile("slot42.data"), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_FALSE(fs::exists(dir_ / "slot42.data"));
  }
}

TEST_F(SaveManagerTest, ABinaryWriteThatFailsLogsWhyAndReturnsFalse) {
  fs::create_directories(dir_ / "slot1.data");  // a folder where the file should go
  engine::LogCapture log;
  EXPECT_FALSE(SaveManager::Instance().WriteBinaryFile(Data(1), "slot"));
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(log.Lines().back().text.rfind("Write:", 0), 0u) << log.Lines().back().text;
}

// A dot anywhere after the first character suppresses the extension, even one in a folder name:
// "dir.v2/file" stays as it is. A leading dot does not count, so ".cfg" becomes ".cfg.es3".
TEST(SaveManagerWithExtension, AddsTheExtensionOnlyWithoutAnInnerDot) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"GlobleData/GlobleData", "GlobleData/GlobleData.es3"},
      {"a.txt", "a.txt"},
      {".cfg", ".cfg.es3"},
      {"dir.v2/file", "dir.v2/file"},
      {"", ".es3"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(SaveManager::WithExtension(path), expected) << path;
}

}  // namespace
