/*
 * Exercises the preferences store through real files in a folder of its own for each test. The
 * usual path is to set values, save, and load the same path with a second object, so that what is
 * checked comes from disk and not from memory. Other tests write the file by hand, well-formed or
 * damaged, and look at what the load returns, logs and leaves in the folder. Log lines are
 * captured throughout to check that a fault is reported once, that normal use is silent and that
 * stored values do not appear in the log.
 */
#include "engine/preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/store_file.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Preferences;
using namespace std::string_literals;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as empty.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// caller opens the file. Earlier contents are replaced.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh folder per test holding the preferences file.
class PreferencesTest : public ::testing::Test {
 protected:
  // The process id and test name keep tests running side by side out of each other's folder, and
  // the removal clears what an interrupted run with the same id left. Echoing is off because many
  // of these tests provoke errors on purpose.
  PreferencesTest() {
    engine::Log::SetEchoToStderr(false);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("prefs-test-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "preferences.json").string();
  }
  ~PreferencesTest() override {
    fs::remove_all(dir_);
    engine::Log::SetEchoToStderr(true);
  }

  // Sorted, because a directory iterator promises no order and the result is compared as a list.
  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Searching backwards from position 0 can match nowhere but at the start, so this is a prefix
  // test. What follows the prefix is left open.
  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename().string().rfind("preferences.json.corrupt-", 0) == 0)
        paths.push_back(entry.path());
    return paths;
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(PreferencesTest, EveryTypeRoundTripsThroughTheFile) {
  // Captures from before the first save until after the last read, so a complaint from either side
  // fails the test.
  LogCapture log;
  {
    Preferences prefs(path_);
    prefs.SetInt("min", INT32_MIN);
    prefs.SetInt("max", INT32_MAX);
    prefs.SetFloat("tenth", 0.1f);
    // Below the smallest normal float, about 1.18e-38, so this is a subnormal that a careless
    // conversion would flush to zero.
    prefs.SetFloat("tiny", -1e-40f);
    prefs.SetFloat("huge", FLT_MAX);
    prefs.SetFloat("inf", -INFINITY);
    prefs.SetFloat("nan", NAN);
    prefs.SetString("empty", "");
    prefs.SetString("名字", "玩家😀 \"quoted\"\n\\");
    // The s suffix keeps all three characters; a plain literal would end at the nul.
    prefs.SetString("nul", "a\0b"s);
    ASSERT_TRUE(prefs.Save());
  }
  const Preferences loaded(path_);
  EXPECT_EQ(loaded.GetInt("min"), INT32_MIN);
  EXPECT_EQ(loaded.GetInt("max"), INT32_MAX);
  EXPECT_EQ(loaded.GetFloat("tenth"), 0.1f);
  EXPECT_EQ(loaded.GetFloat("tiny"), -1e-40f);
  EXPECT_EQ(loaded.GetFloat("huge"), FLT_MAX);
  EXPECT_EQ(loaded.GetFloat("inf"), -INFINITY);
  // NaN is unequal to itself, so equality cannot be used. The default of 0 makes a lost entry
  // fail.
  EXPECT_TRUE(std::isnan(loaded.GetFloat("nan", 0)));
  EXPECT_TRUE(loaded.HasKey("empty"));
  // The non-empty default tells a stored empty string from a missing key.
  EXPECT_EQ(loaded.GetString("empty", "default"), "");
  EXPECT_EQ(loaded.GetString("名字"), "玩家😀 \"quoted\"\n\\");
  EXPECT_EQ(loaded.GetString("nul"), "a\0b"s);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferencesTest, ReadsTheDocumentedFormat) {
  // Written by hand, so a change of format made to both saving and loading cannot go unnoticed.
  // "whole" is a float that carries no decimal point.
  WriteFile(path_, R"({"format":"prefs","version":1,"entries":{
      "coins":{"type":"int","value":3},
      "volume":{"type":"float","value":0.5},
      "whole":{"type":"float","value":2},
      "name":{"type":"string","value":"玩家"}}})");
  LogCapture log;
  const Preferences prefs(path_);
  EXPECT_EQ(prefs.GetInt("coins"), 3);
  EXPECT_EQ(prefs.GetFloat("volume"), 0.5f);
  EXPECT_EQ(prefs.GetFloat("whole"), 2.0f);
  EXPECT_EQ(prefs.GetString("name"), "玩家");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferencesTest, AKeyOfAnotherTypeReadsAsTheDefault) {
  Preferences prefs(path_);
  prefs.SetInt("n", 3);
  EXPECT_EQ(prefs.GetFloat("n", 1.5f), 1.5f);
  EXPECT_EQ(prefs.GetString("n", "d"), "d");
  EXPECT_EQ(prefs.GetInt("n", 9), 3);
  EXPECT_EQ(prefs.GetInt("missing", 7), 7);
  EXPECT_EQ(prefs.GetFloat("missing"), 0.0f);
  EXPECT_EQ(prefs.GetString("missing"), "");

  // Setting another type replaces the value and its type.
  prefs.SetString("n", "x");
  EXPECT_EQ(prefs.GetInt("n", -1), -1);
  EXPECT_EQ(prefs.GetString("n"), "x");
}

TEST_F(PreferencesTest, AKeyReadAsAnotherTypeIsLoggedOnceAndTheFileKeptAside) {
  const std::string bytes =
      R"({"format":"prefs","version":1,"entries":{"volume":{"type":"string","value":"s3cret"}}})";
  WriteFile(path_, bytes);
  LogCapture log;
  Preferences prefs(path_);
  EXPECT_EQ(prefs.GetFloat("volume", 0.5f), 0.5f);
  // A second wrong read of the same key, as yet another type, must not add a line.
  EXPECT_EQ(prefs.GetInt("volume", 3), 3);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find(R"("volume" has type "string", not "float")"), std::string::npos)
      << log.Lines()[0].text;
  // The message names the key and both types but must not show the stored value.
  EXPECT_EQ(log.Lines()[0].text.find("s3cret"), std::string::npos);
  const std::vector<fs::path> aside = MovedAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0]), bytes);
  // The file was copied aside, not moved: unlike a damaged file, it is still usable and stays in
  // place.
  EXPECT_EQ(ReadFile(path_), bytes);
}

TEST_F(PreferencesTest, DeletedKeysStayDeletedAfterSave) {
  Preferences prefs(path_);
  prefs.SetInt("keep", 1);
  prefs.SetFloat("drop", 2.0f);
  ASSERT_TRUE(prefs.Save());

  prefs.DeleteKey("drop");
  // Deleting a key that does not exist is allowed and must not disturb the save that follows.
  prefs.DeleteKey("never-there");
  EXPECT_TRUE(prefs.HasKey("keep"));
  EXPECT_FALSE(prefs.HasKey("drop"));
  ASSERT_TRUE(prefs.Save());
  // Read back from disk, as the checks above would pass even if the deletion had not been saved.
  const Preferences reloaded(path_);
  EXPECT_TRUE(reloaded.HasKey("keep"));
  EXPECT_FALSE(reloaded.HasKey("drop"));

  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("keep"));
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(Preferences(path_).HasKey("keep"));
}

TEST_F(PreferencesTest, NothingIsWrittenBeforeSaveAndSaveCreatesTheFolder) {
  // Two missing levels, so creating just the last folder would not be enough.
  const fs::path folder = dir_ / "not" / "yet";
  const std::string path = (folder / "preferences.json").string();
  LogCapture log;
  Preferences prefs(path);
  prefs.SetInt("coins", 5);
  EXPECT_FALSE(fs::exists(dir_ / "not"));
  // A missing file is the normal first start, not an error.
  EXPECT_TRUE(log.Lines().empty());

  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(path).GetInt("coins"), 5);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferencesTest, SaveReplacesTheFileAndLeavesNoTemporary) {
  {
    Preferences prefs(path_);
    prefs.SetInt("coins", 10);
    ASSERT_TRUE(prefs.Save());
  }
  EXPECT_EQ(FileNames(), std::vector<std::string>{"preferences.json"});

  // A crash during an earlier save left a half-written temporary behind.
  WriteFile(path_ + ".tmp", "{\"format\":\"prefs\",\"ver");
  LogCapture log;
  Preferences prefs(path_);
  EXPECT_EQ(prefs.GetInt("coins"), 10);
  prefs.SetInt("coins", 11);
  ASSERT_TRUE(prefs.Save());
  // The stale temporary from before has to be gone too, whether the save reused or removed it.
  EXPECT_EQ(FileNames(), std::vector<std::string>{"preferences.json"});
  EXPECT_EQ(Preferences(path_).GetInt("coins"), 11);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferencesTest, ADamagedFileIsMovedAsideReportedOnceAndReplaced) {
  // Each file also holds a well-formed secret, which must not reach the log.
  const std::string head =
      R"({"format":"prefs","version":1,"entries":{"token":{"type":"string","value":"s3cret"},)";
  std::string whole;
  {
    Preferences good(path_);
    good.SetString("token", "s3cret");
    good.SetInt("coins", 4);
    ASSERT_TRUE(good.Save());
    // Real saved bytes, cut in half below for the truncated case. The file is then removed so that
    // the cases start from an empty folder.
    whole = ReadFile(path_);
    fs::remove(path_);
  }
  struct Case {
    const char* label;
    std::string bytes;
  };
  // The numbers sit just past a limit: 4294967296 is 2^32; 1e300 fits a double but not a float,
  // which ends near 3.4e38; 1e400 fits neither. The byte 0xC3 opens a two-byte UTF-8 sequence that
  // 0x28 cannot continue. The last case has kMaxStoreBytes in its value alone, so the text around
  // it takes it over.
  const Case cases[] = {
      {"empty file", ""},
      {"garbage bytes", "\x00\xff\xfe s3cret garbage"s},
      {"truncated", whole.substr(0, whole.size() / 2)},
      {"top level not an object", R"(["s3cret"])"},
      {"no format marker", R"({"version":1,"entries":{"token":{"type":"string","value":"s3cret"}}})"},
      {"newer version",
       R"({"format":"prefs","version":2,"entries":{"token":{"type":"string","value":"s3cret"}}})"},
      {"entries not an object", R"({"format":"prefs","version":1,"entries":["s3cret"]})"},
      {"value of the wrong type", head + R"("k":{"type":"int","value":"s3cret"}}})"},
      {"fractional int", head + R"("k":{"type":"int","value":1.5}}})"},
      {"int beyond 32 bits", head + R"("k":{"type":"int","value":4294967296}}})"},
      {"float beyond float range", head + R"("k":{"type":"float","value":1e300}}})"},
      {"number beyond a double", head + R"("k":{"type":"float","value":1e400}}})"},
      {"unknown type", head + R"("k":{"type":"bool","value":true}}})"},
      {"entry without value", head + R"("k":{"type":"int"}}})"},
      {"invalid UTF-8", head + "\"k\":{\"type\":\"string\",\"value\":\"\xc3\x28\"}}}"},
      {"nested sixty thousand deep",
       head + R"("k":{"type":"int","value":)" + std::string(60000, '[') + std::string(60000, ']') + "}}}"},
      {"far beyond a real game",
       head + R"("k":{"type":"string","value":")" + std::string(engine::kMaxStoreBytes, 's') + "\"}}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteFile(path_, c.bytes);
    {
      LogCapture log;
      Preferences prefs(path_);
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
      EXPECT_NE(log.Lines()[0].text.find(path_), std::string::npos);
      EXPECT_EQ(log.Lines()[0].text.find("s3cret"), std::string::npos);
      // Nothing is salvaged: one bad entry drops the good ones beside it as well.
      EXPECT_FALSE(prefs.HasKey("token"));
      EXPECT_FALSE(fs::exists(path_));
      const std::vector<fs::path> aside = MovedAside();
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(ReadFile(aside[0]), c.bytes);

      prefs.SetInt("after", 1);
      ASSERT_TRUE(prefs.Save());
      // Forgets the error reported above, so the reload is judged by its own lines.
      log.Clear();
      EXPECT_EQ(Preferences(path_).GetInt("after"), 1);
      EXPECT_TRUE(log.Lines().empty());
      // The next case expects exactly one file aside, so this one must go.
      fs::remove(aside[0]);
    }
  }
}

TEST_F(PreferencesTest, MovingAsideNeverOverwritesAnEarlierCopy) {
  LogCapture log;
  WriteFile(path_, "first");
  Preferences one(path_);
  WriteFile(path_, "second");
  // The second move follows the first at once, so the two names must differ even then.
  Preferences two(path_);

  std::vector<std::string> contents;
  for (const fs::path& path : MovedAside()) contents.push_back(ReadFile(path));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(PreferencesTest, AFailedSaveReportsAndReturnsFalse) {
  // A plain file where the folder should be stops even a root user.
  WriteFile(dir_ / "blocker", "");
  const std::string path = (dir_ / "blocker" / "preferences.json").string();
  LogCapture log;
  Preferences prefs(path);
  prefs.SetString("token", "s3cret");
  EXPECT_FALSE(prefs.Save());
  // One line in total, so loading from this path was silent and the failed save reported once.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.Lines()[0].text.find(path), std::string::npos);
  EXPECT_EQ(log.Lines()[0].text.find("s3cret"), std::string::npos);
  // A failed save leaves the values in memory, so they can still be read or saved again.
  EXPECT_EQ(prefs.GetString("token"), "s3cret");
}

TEST_F(PreferencesTest, BytesThatAreNotUtf8AreSavedAsReplacementCharacters) {
  Preferences prefs(path_);
  // 0xFF cannot occur in UTF-8. It is stored as U+FFFD, the bytes EF BF BD, and the save still
  // succeeds.
  prefs.SetString("name", "ok\xff");
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(path_).GetString("name"), "ok\xEF\xBF\xBD");
}

}  // namespace
