/*
 * Drives SaveFile through real files in a temporary data folder, from typed round trips to refused
 * documents. The fixture starts an Engine whose data folder is the test's own, so a SaveFile
 * opened by its relative name lands where the helpers can read and write raw bytes. A typical test
 * saves entries, calls Sync, then opens a second SaveFile on the same name, because only a second
 * open shows what reached the disk. LogCapture must be in place before the call whose errors are
 * counted. The parameterised suite at the end feeds one damaged document per case through a single
 * recovery check.
 */
#include "engine/save_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store_file.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::SaveFile;
using namespace std::chrono_literals;

// Includes a folder, so the store sits one level below the data folder and listing its parent
// shows only the store and what SaveFile put beside it.
constexpr const char* kName = "Data/Test.es3";

// Reads in binary, so a comparison sees the exact bytes; a file that can't be opened reads as an
// empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream is a temporary that closes at the end of its statement,
// so the bytes are in the file before a test opens it.
void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh engine per test over its own data folder.
class SaveFileTest : public ::testing::Test {
 protected:
  // The process id and the test name together keep parallel runs out of each other's folders, and
  // the removal clears what an earlier process with the same id may have left. Echoing is switched
  // off first, as these tests provoke errors on purpose; the setting is shared, so the destructor
  // turns it back on.
  SaveFileTest() {
    engine::Log::SetEchoToStderr(false);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("savefile-test-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    engine::Engine::Options options;
    options.dataDir = dir_.string();
    engine_ = std::make_unique<engine::Engine>(std::move(options));
  }
  ~SaveFileTest() override {
    // The engine goes before its data folder, so nothing it does while shutting down can meet a
    // missing folder or write a new one afterwards.
    engine_.reset();
    fs::remove_all(dir_);
    engine::Log::SetEchoToStderr(true);
  }

  fs::path FilePath() const { return dir_ / kName; }

  // Sorted because a directory iterator gives no fixed order. "Test.es3" is a prefix of the names
  // made from it, so it comes first. The parent folder must exist, or the iterator throws.
  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FilePath().parent_path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(SaveFileTest, EveryTypeSurvivesASyncAndASecondOpen) {
  const SaveFile::DateTime when =
      std::chrono::sys_days{std::chrono::year{2026} / 12 / 30} + 2h + 45min + 7s + 123456789ns;
  // A time before 1970 has a negative count, and the odd nanosecond shows whether splitting it
  // into seconds and a fraction rounds down rather than towards zero.
  const SaveFile::DateTime beforeEpoch =
      std::chrono::sys_days{std::chrono::year{1969} / 7 / 20} + 20h + 17min + 1ns;
  // The first and last years a nanosecond clock holds.
  const SaveFile::DateTime earliest = std::chrono::sys_days{std::chrono::year{1678} / 1 / 1};
  const SaveFile::DateTime latest =
      std::chrono::sys_days{std::chrono::year{2261} / 12 / 31} + 23h + 59min + 59s;
  // An empty string, text outside ASCII, and a quote and backslash that JSON has to escape.
  const std::vector<std::string> names = {"312", "", "猫+狗", "a\"b\\c"};
  const std::vector<int32_t> ids = {INT32_MIN, -1, 0, INT32_MAX};
  {
    SaveFile file(kName);
    file.Save<int32_t>("int", INT32_MIN);
    file.Save("bool", true);
    // The type is spelled out because a bare literal would be deduced as a character pointer, not
    // a string.
    file.Save<std::string>("string", "组 C");
    file.Save("double", 0.1);
    // JSON has no number for NaN or infinity, so these two test that the store has a form of its
    // own for them.
    file.Save<double>("nan", NAN);
    file.Save<double>("infinity", -INFINITY);
    file.Save("when", when);
    file.Save("beforeEpoch", beforeEpoch);
    file.Save("earliest", earliest);
    file.Save("latest", latest);
    file.Save("names", names);
    file.Save("ids", ids);
    file.Save("emptyIds", std::vector<int32_t>{});
    ASSERT_TRUE(file.Sync());
  }
  LogCapture log;
  const SaveFile file(kName);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  // Each default below differs from the saved value, so an entry lost on the way can't pass by
  // luck.
  EXPECT_EQ(file.Load<int32_t>("int", 0), INT32_MIN);
  EXPECT_TRUE(file.Load("bool", false));
  EXPECT_EQ(file.Load<std::string>("string", ""), "组 C");
  // Compared exactly: the text must carry enough digits to give back the same double.
  EXPECT_EQ(file.Load("double", 0.0), 0.1);
  // NaN is unequal to itself, so EXPECT_EQ could never pass here.
  EXPECT_TRUE(std::isnan(file.Load("nan", 0.0)));
  EXPECT_EQ(file.Load("infinity", 0.0), -INFINITY);
  EXPECT_EQ(file.Load("when", SaveFile::DateTime{}), when);
  EXPECT_EQ(file.Load("beforeEpoch", SaveFile::DateTime{}), beforeEpoch);
  EXPECT_EQ(file.Load("earliest", SaveFile::DateTime{}), earliest);
  EXPECT_EQ(file.Load("latest", SaveFile::DateTime{}), latest);
  EXPECT_EQ(file.Load("names", std::vector<std::string>{"x"}), names);
  EXPECT_EQ(file.Load("ids", std::vector<int32_t>{7}), ids);
  // A stored empty list is a value, not an absence: it must win over the default {7}.
  EXPECT_EQ(file.Load("emptyIds", std::vector<int32_t>{7}), std::vector<int32_t>{});
  // Pins the text form too: UTC with a Z and nine digits of fraction, here 02:45:07 plus 123456789
  // ns.
  EXPECT_NE(ReadFile(FilePath()).find("\"2026-12-30T02:45:07.123456789Z\""), std::string::npos);
}

TEST_F(SaveFileTest, AbsentKeyAndOtherTypeBothGiveTheDefault) {
  SaveFile file(kName);
  EXPECT_EQ(file.Load<int32_t>("count", 5), 5);
  file.Save<int32_t>("count", 1);
  // No conversion takes place: the stored 1 would become true here, or 1.0 on the next line, but
  // both reads give their default.
  EXPECT_FALSE(file.Load("count", false));
  EXPECT_EQ(file.Load("count", 2.5), 2.5);
  EXPECT_EQ(file.Load<std::string>("count", "1"), "1");
  EXPECT_EQ(file.Load("count", std::vector<int32_t>{9}), std::vector<int32_t>{9});
  // The mismatched reads have left the int entry as it was.
  EXPECT_EQ(file.Load<int32_t>("count", 5), 1);
  // Saving another type replaces the entry rather than sitting beside it.
  file.Save("count", true);
  EXPECT_EQ(file.Load<int32_t>("count", 5), 5);
  EXPECT_TRUE(file.Load("count", false));
}

// A count stored as a string once read as 0 without a word and was lost at
// the next sync.
TEST_F(SaveFileTest, AnEntryOfAnotherTypeIsLoggedOnceAndItsFileKeptAside) {
  const std::string bytes =
      R"({"format": "savefile", "version": 1, "entries": {"SaveMixNum": {"type": "string", "value": "12"}}})";
  WriteFile(FilePath(), bytes);
  LogCapture log;
  SaveFile file(kName);
  // The document itself is well formed, so opening it is no error; the mismatch shows only when a
  // caller asks for an int.
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_EQ(file.Load<int32_t>("SaveMixNum", 0), 0);
  // The second read gives the default again but must not log again, hence the count of one below.
  EXPECT_EQ(file.Load<int32_t>("SaveMixNum", 0), 0);
  EXPECT_EQ(file.Load<std::string>("SaveMixNum", ""), "12");
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  const std::string& error = log.Lines()[0].text;
  EXPECT_NE(error.find(FilePath().string() + R"(: entry "SaveMixNum" has type "string", not "int")"),
            std::string::npos)
      << error;
  // The message names the key and both types but leaves the stored value out of the log.
  EXPECT_EQ(error.find("\"12\""), std::string::npos) << error;
  const auto names = FileNames();
  // The store stays in place and a copy lies beside it, unlike a damaged document, which is moved
  // away. The copy keeps the old bytes even if a later Sync overwrites the entry.
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "Test.es3");
  // rfind with position 0 can match only at the start, so this tests for a prefix; the rest of the
  // name is left open.
  EXPECT_EQ(names[1].rfind("Test.es3.corrupt-", 0), 0u) << names[1];
  EXPECT_EQ(ReadFile(FilePath().parent_path() / names[1]), bytes);
  EXPECT_NE(error.find(names[1]), std::string::npos) << error;
}

TEST_F(SaveFileTest, SaveAndDeleteReachTheFileOnlyOnSync) {
  {
    SaveFile file(kName);
    file.Save<int32_t>("kept", 1);
    file.Save<int32_t>("dropped", 2);
    ASSERT_TRUE(file.Sync());
    file.DeleteKey("dropped");
    file.Save<int32_t>("kept", 3);
    // The deletion shows at once in memory. The block then ends without a Sync, and the destructor
    // must not write on its own.
    EXPECT_FALSE(file.HasKey("dropped"));
  }
  SaveFile reopened(kName);
  // Both later changes are gone: "kept" has the synced 1, not 3, and "dropped" is back.
  EXPECT_EQ(reopened.Load<int32_t>("kept", 0), 1);
  EXPECT_TRUE(reopened.HasKey("dropped"));
  reopened.DeleteKey("dropped");
  ASSERT_TRUE(reopened.Sync());
  EXPECT_FALSE(SaveFile(kName).HasKey("dropped"));
}

TEST_F(SaveFileTest, SyncLeavesNoTemporaryFileAndIgnoresAStaleOne) {
  WriteFile(FilePath().string() + ".tmp", "half a file from a crash");
  WriteFile(FilePath().string() + ".tmp-4242-7", "half a file from another crash");
  LogCapture log;
  SaveFile file(kName);
  // The leftover's content is never taken for the store, which counts as new and empty.
  EXPECT_FALSE(file.HasKey("x"));
  file.Save<int32_t>("x", 4);
  ASSERT_TRUE(file.Sync());
  // Once Sync has returned, both leftovers are gone as well as the file Sync wrote through.
  EXPECT_EQ(FileNames(), std::vector<std::string>{"Test.es3"});
  EXPECT_EQ(SaveFile(kName).Load<int32_t>("x", 0), 4);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Every write once went through <file>.tmp, so two writers tore each other's files.
TEST_F(SaveFileTest, EachWriteHasATemporaryFileOfItsOwn) {
  SaveFile file(kName);
  // A folder with something in it holds the plain .tmp name: it can't be opened for writing nor
  // removed by a simple delete. A Sync that relied on that name would fail here.
  fs::create_directories(FilePath().string() + ".tmp");
  WriteFile(FilePath().string() + ".tmp/held", "another writer's name");
  for (int32_t i = 0; i < 3; ++i) {
    file.Save<int32_t>("x", i);
    ASSERT_TRUE(file.Sync());
    EXPECT_EQ(SaveFile(kName).Load<int32_t>("x", -1), i);
  }
}

TEST_F(SaveFileTest, AFailedSyncReportsOneErrorAndKeepsTheMemoryCopy) {
  SaveFile file(kName);
  file.Save<int32_t>("x", 4);
  // Made only after the open, since opening would move the folder aside. A finished file can't be
  // renamed over a folder, so Sync fails at its last step.
  fs::create_directories(FilePath());  // a folder where the file should go
  LogCapture log;
  EXPECT_FALSE(file.Sync());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(file.Load<int32_t>("x", 0), 4);
  // The one name is the folder itself: the failed write has cleaned up its temporary file.
  EXPECT_EQ(FileNames(), std::vector<std::string>{"Test.es3"});
}

// A pipe at the path once blocked the start forever, and a folder threw.
TEST_F(SaveFileTest, AFolderOrPipeAtThePathIsMovedAsideWithoutWaiting) {
  const struct {
    const char* label;
    std::function<void(const fs::path&)> make;
    const char* named;
  } cases[] = {
      {"folder", [](const fs::path& p) { fs::create_directories(p); }, "a folder, not a file"},
      {"named pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "a named pipe, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts from an empty folder, free of what the previous one had moved aside.
    fs::remove_all(FilePath().parent_path());
    fs::create_directories(FilePath().parent_path());
    c.make(FilePath());
    LogCapture log;
    SaveFile file(kName);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.Lines()[0].text.find(c.named), std::string::npos) << log.Lines()[0].text;
    EXPECT_FALSE(fs::exists(FilePath()));
    file.Save<int32_t>("good", 1);
    ASSERT_TRUE(file.Sync());
    EXPECT_EQ(SaveFile(kName).Load<int32_t>("good", 0), 1);
  }
}

TEST_F(SaveFileTest, ALargeStoreKeepsEveryEntry) {
  constexpr int kEntries = 20000;
  {
    SaveFile file(kName);
    for (int i = 0; i < kEntries; ++i) file.Save<int32_t>("key" + std::to_string(i), i);
    ASSERT_TRUE(file.Sync());
  }
  const SaveFile reopened(kName);
  // Samples 21 keys, 0 to 19940 in steps of 997; the count on the next line covers the rest, as
  // Describe gives one item for each entry.
  for (int i = 0; i < kEntries; i += 997) EXPECT_EQ(reopened.Load<int32_t>("key" + std::to_string(i), -1), i);
  EXPECT_EQ(SaveFile::Describe(FilePath().string()).size(), size_t{kEntries});
}

// The name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct DamageCase {
  const char* name;
  std::string bytes;
  const char* named;  // what the error must mention besides the file
};

class SaveFileDamageTest : public SaveFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SaveFileDamageTest, IsMovedAsideReportedOnceAndReplacedByAGoodFile) {
  const std::string bytes = GetParam().bytes;
  WriteFile(FilePath(), bytes);
  LogCapture log;
  SaveFile file(kName);
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  const std::string& error = log.Lines().back().text;
  EXPECT_NE(error.find(FilePath().string()), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().named), std::string::npos) << error;
  // One bad entry refuses the whole document: "good" is not loaded either, though in many cases it
  // is intact and comes first.
  EXPECT_FALSE(file.HasKey("good"));
  EXPECT_FALSE(file.HasKey("bad"));
  EXPECT_FALSE(fs::exists(FilePath()));
  const auto names = FileNames();
  // A single name means the file was renamed rather than copied, which leaves the path free for
  // the next Sync.
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].rfind("Test.es3.corrupt-", 0), 0u) << names[0];
  EXPECT_EQ(ReadFile(FilePath().parent_path() / names[0]), bytes);

  file.Save<int32_t>("good", 1);
  ASSERT_TRUE(file.Sync());
  // Without this the first error would still be counted against the reopening.
  log.Clear();
  EXPECT_EQ(SaveFile(kName).Load<int32_t>("good", 0), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Wraps the given entries in an otherwise valid document after a good entry, so the part under
// test is the only thing wrong. The argument must be a complete "key": {...} member, as the
// closing braces are added here.
std::string Doc(const std::string& entries) {
  return R"({"format": "savefile", "version": 1, "entries": {"good": {"type": "int", "value": 1}, )" +
         entries + "}}";
}

// Several cases sit just past a limit: 2147483648 is INT32_MAX + 1, 1e400 exceeds a double's
// roughly 1.8e308, and the year 2300 lies after the last a nanosecond clock holds. Truncated keeps
// 60 characters, which ends inside the first entry's "type" key. The 60000 brackets are balanced,
// so only the depth limit can refuse them, and kMaxStoreBytes of text passes the size limit once
// the document around it is added. Faults in one entry must name its key; faults of the whole
// document must name their kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFileDamageTest,
    ::testing::Values(
        DamageCase{"NotJson", "GlobleData", "not valid JSON"}, DamageCase{"Empty", "", "not valid JSON"},
        DamageCase{"Truncated", Doc(R"("bad": {"type": "int", "value": 2}})").substr(0, 60),
                   "not valid JSON"},
        DamageCase{"BadUtf8", Doc("\"bad\": {\"type\": \"string\", \"value\": \"\xff\xfe\"}"), "UTF-8"},
        DamageCase{"OtherFormat", R"({"format": "prefs", "version": 1, "entries": {}})", "format marker"},
        DamageCase{"OtherVersion", R"({"format": "savefile", "version": 2, "entries": {}})", "version"},
        DamageCase{"NoEntries", R"({"format": "savefile", "version": 1})", "entries"},
        DamageCase{"IntTooBig", Doc(R"("bad": {"type": "int", "value": 2147483648})"), "\"bad\""},
        DamageCase{"BoolAsNumber", Doc(R"("bad": {"type": "bool", "value": 1})"), "\"bad\""},
        DamageCase{"UnknownType", Doc(R"("bad": {"type": "float", "value": 1.5})"), "\"bad\""},
        DamageCase{"DoubleAsText", Doc(R"("bad": {"type": "double", "value": "1.5"})"), "\"bad\""},
        DamageCase{"MonthThirteen",
                   Doc(R"("bad": {"type": "datetime", "value": "2026-13-01T00:00:00.000000000Z"})"),
                   "\"bad\""},
        DamageCase{"YearPastTheClock",
                   Doc(R"("bad": {"type": "datetime", "value": "2300-01-01T00:00:00.000000000Z"})"),
                   "\"bad\""},
        DamageCase{"YearBeforeTheClock",
                   Doc(R"("bad": {"type": "datetime", "value": "0001-01-01T00:00:00.000000000Z"})"),
                   "\"bad\""},
        DamageCase{"NumberBeyondADouble", Doc(R"("bad": {"type": "double", "value": 1e400})"), "too large"},
        DamageCase{"LocalTime",
                   Doc(R"("bad": {"type": "datetime", "value": "2026-12-01T00:00:00.000000000+08"})"),
                   "\"bad\""},
        DamageCase{"MixedStrings", Doc(R"("bad": {"type": "strings", "value": ["a", 1]})"), "\"bad\""},
        DamageCase{"IntsWithFraction", Doc(R"("bad": {"type": "ints", "value": [1, 2.5]})"), "\"bad\""},
        DamageCase{"NoValue", Doc(R"("bad": {"type": "int"})"), "\"bad\""},
        DamageCase{"NestedSixtyThousandDeep",
                   Doc(R"("bad": {"type": "ints", "value": )" + std::string(60000, '[') +
                       std::string(60000, ']') + "}"),
                   "nested deeper than"},
        DamageCase{
            "FarBeyondARealGame",
            Doc(R"("bad": {"type": "string", "value": ")" + std::string(engine::kMaxStoreBytes, 'x') + "\"}"),
            "larger than"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

}  // namespace
