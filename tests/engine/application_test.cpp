/*
 * Checks the application object against the real environment, file system and processes: where it
 * puts data, which language it reports and how it opens a URL. Each test runs on a fixture that
 * owns a temporary folder and undoes environment changes when it is destroyed. The URL tests write
 * small shell scripts into that folder, install them as the opener and judge the result by the
 * files they leave, the captured log or the failure callback. Waits on those scripts poll with a
 * deadline, so a stuck opener fails a test instead of hanging that loop.
 */
#include "engine/application.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <thread>

#include "engine/log.h"

namespace {

namespace fs = std::filesystem;
using engine::Application;
using engine::LogCapture;
using engine::LogLevel;

// Gives each test a fresh temporary folder and puts back the environment
// variables it changes.
class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() {
    engine::Log::SetEchoToStderr(false);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep parallel runs apart. A reused id could still meet an old
    // folder, hence the removal before creating it.
    dir_ = fs::temp_directory_path() / ("app-test-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~ApplicationTest() override {
    // An empty optional means the variable did not exist before the test, so it is unset again
    // rather than set to an empty string.
    for (const auto& [name, value] : savedEnv_) PutEnv(name, value ? value->c_str() : nullptr);
    fs::remove_all(dir_);
    engine::Log::SetEchoToStderr(true);
  }

  // nullptr unsets the variable.
  void SetEnv(const std::string& name, const char* value) {
    // Only the first change of a name records its old value. A loop may set XDG_DATA_HOME five
    // times, and saving on each pass would restore a value from the test itself. The value is
    // copied because a later setenv may invalidate the pointer from getenv.
    if (!savedEnv_.count(name)) {
      const char* old = std::getenv(name.c_str());
      savedEnv_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    PutEnv(name, value);
  }

  fs::path dir_;

 private:
  static void PutEnv(const std::string& name, const char* value) {
    if (!value)
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value, 1);
  }

  std::map<std::string, std::optional<std::string>> savedEnv_;
};

TEST_F(ApplicationTest, DataFolderFollowsTheXdgRules) {
  struct Case {
    const char* label;
    std::string dataDir;
    const char* xdg;
    std::string expected;
  };
  // These strings must outlive the table, since its xdg fields point into them.
  const std::string given = (dir_ / "given").string();
  const std::string xdg = (dir_ / "xdg").string();
  const std::string home = (dir_ / "home").string();
  const Case cases[] = {
      {"given folder wins", given, xdg.c_str(), given},
      {"absolute XDG_DATA_HOME", "", xdg.c_str(), xdg + "/com.test.game"},
      {"relative XDG_DATA_HOME is ignored", "", "relative/share", home + "/.local/share/com.test.game"},
      {"empty XDG_DATA_HOME", "", "", home + "/.local/share/com.test.game"},
      {"unset XDG_DATA_HOME", "", nullptr, home + "/.local/share/com.test.game"},
  };
  SetEnv("HOME", home.c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetEnv("XDG_DATA_HOME", c.xdg);
    // Built after the variables are set, so each row is seen whether they are read in the
    // constructor or in the getters.
    const Application app("com.test.game", "2.3.4", c.dataDir);
    EXPECT_EQ(app.PersistentDataPath(), c.expected);
    EXPECT_EQ(app.PreferencesPath(), c.expected + "/preferences.json");
    EXPECT_EQ(app.Identifier(), "com.test.game");
    EXPECT_EQ(app.Version(), "2.3.4");
  }
  // Nothing is created until something is written.
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(ApplicationTest, SystemLanguageFromTheLocale) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  };
  // The rows fix the order LC_ALL, LC_MESSAGES, LANG. With en_GB in LC_ALL and zh_CN in LANG the
  // answer is English, while empty strings in the first two let LANG decide, just as unset ones
  // do.
  const Case cases[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", "ChineseSimplified"},
      {nullptr, nullptr, "en_US.UTF-8", "English"},
      {nullptr, nullptr, nullptr, "English"},
      {"zh_CN.UTF-8", nullptr, "en_US.UTF-8", "ChineseSimplified"},
      {"en_GB.UTF-8", nullptr, "zh_CN.UTF-8", "English"},
      {nullptr, "zh_SG", "en_US.UTF-8", "ChineseSimplified"},
      {"", "", "zh_CN", "ChineseSimplified"},
      {nullptr, nullptr, "C", "English"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-")
                                    << " " << (c.lang ? c.lang : "-"));
    SetEnv("LC_ALL", c.lcAll);
    SetEnv("LC_MESSAGES", c.lcMessages);
    SetEnv("LANG", c.lang);
    EXPECT_EQ(Application::SystemLanguage(), c.expected);
  }
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ApplicationTest, OpenUrlPassesTheUrlAsOneArgumentWithoutWaiting) {
  const fs::path script = dir_ / "opener.sh";
  const fs::path gate = dir_ / "gate";
  const fs::path out = dir_ / "argv";
  const fs::path pwned = dir_ / "pwned";
  // The opener holds until the test opens the gate, so OpenURL returning at
  // all shows it did not wait; then it writes its arguments, NUL-separated.
  const std::string part = out.string() + ".part";
  // The first argument is the gate, and shift drops it so that only what OpenURL appended is
  // written. The output is renamed into place when complete, so the polling below cannot read a
  // half-written file.
  std::ofstream(script) << "#!/bin/sh\nread go < \"$1\"\nshift\n"
                        << "printf '%s\\0' \"$@\" > '" << part << "'\n"
                        << "mv '" << part << "' '" << out.string() << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  // The pipe must exist before the opener starts, or its read would fail at once instead of
  // blocking.
  ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);

  // A shell that parsed this text would run one of the touch commands and create the marker file,
  // whose absence is checked at the end.
  const std::string url = "https://x.example/?a=1;touch " + pwned.string() + "&b=$(touch " + pwned.string() +
                          ")`touch " + pwned.string() + "` 'q\"|>" + pwned.string();
  Application app("com.test.game", "1", dir_.string());
  app.SetUrlOpener({script.string(), gate.string()});
  LogCapture log;
  ASSERT_TRUE(app.OpenURL(url));
  EXPECT_TRUE(log.Lines().empty());
  // The opener is not our child, so it can never linger as our zombie.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  // waitpid returns 0 while a child is still running, so -1 with ECHILD means there is no child at
  // all.
  EXPECT_EQ(errno, ECHILD);

  // Opening a pipe for writing blocks until a reader has it open, so this also waits for the
  // script to reach its read.
  std::ofstream(gate) << "go\n";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(fs::exists(out)) << "the opener never ran";
  // The single trailing NUL proves one argument; a URL split in two would carry another NUL in
  // between.
  EXPECT_EQ(ReadFile(out), url + '\0');
  EXPECT_FALSE(fs::exists(pwned));
}

TEST_F(ApplicationTest, OpenUrlFailsWithAWarningWhenTheOpenerCannotStart) {
  const fs::path notExecutable = dir_ / "plain.txt";
  std::ofstream(notExecutable) << "not a program\n";
  fs::permissions(notExecutable, fs::perms::owner_read | fs::perms::owner_write);
  // The two names fail differently: the first is not found on the search path, the second exists
  // but has no execute bit.
  for (const std::string& opener : {std::string("no-such-url-opener-here"), notExecutable.string()}) {
    SCOPED_TRACE(opener);
    Application app("com.test.game", "1", dir_.string());
    app.SetUrlOpener({opener});
    LogCapture log;
    EXPECT_FALSE(app.OpenURL("https://x.example/"));
    // Asserted, not just expected, because the next lines index the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].text.find(opener), std::string::npos);
    EXPECT_EQ(log.Lines()[0].text.find("x.example"), std::string::npos) << "the url is not logged";
  }
}

// How the opener ends is heard in a later poll: a failure (no browser)
// runs the failure action once; an opener that cannot start runs it at once.
TEST_F(ApplicationTest, AnOpenerThatFailsRunsTheFailureActionOnce) {
  // The failures field is also the expected number of warnings.
  const struct {
    const char* what;
    const char* script;  // the opener's body; null for one that cannot start
    bool opened;
    int failures;
  } cases[] = {{"opens", "exit 0", true, 0},
               {"no browser", "exit 3", true, 1},
               {"killed", "kill -9 $$", true, 1},
               {"cannot start", nullptr, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path script = dir_ / "opener.sh";
    // The temporary stream closes at the end of the statement, which matters because Linux refuses
    // to execute a file still open for writing. Permissions follow the write, as the last row
    // leaves the file read-only.
    std::ofstream(script) << "#!/bin/sh\n" << (c.script ? c.script : "") << "\n";
    fs::permissions(script, c.script ? fs::perms::owner_all : fs::perms::owner_read);
    Application app("com.test.game", "1", dir_.string());
    app.SetUrlOpener({script.string()});
    LogCapture log;
    int failures = 0;
    EXPECT_EQ(app.OpenURL("https://x.example/", [&failures] { ++failures; }), c.opened);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // For an opener that cannot start, nothing is running and the loop is skipped; its failure was
    // already counted inside OpenURL.
    while (app.RunningUrlOpeners() > 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      app.PollUrlOpeners();
    }
    EXPECT_EQ(app.RunningUrlOpeners(), 0u);
    EXPECT_EQ(failures, c.failures);
    // One more poll after the opener is gone shows that a failure already reported is not reported
    // again.
    app.PollUrlOpeners();
    EXPECT_EQ(failures, c.failures);
    EXPECT_EQ(log.Count(LogLevel::Warning), size_t(c.failures));
  }
}

TEST_F(ApplicationTest, OpenUrlRejectsAnEmptyUrl) {
  Application app("com.test.game", "1", dir_.string());
  app.SetUrlOpener({"no-such-url-opener-here"});
  LogCapture log;
  EXPECT_FALSE(app.OpenURL(""));
  ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
  // A start attempt would have failed and named the opener instead.
  EXPECT_EQ(log.Lines()[0].text.find("no-such-url-opener-here"), std::string::npos);
}

}  // namespace
