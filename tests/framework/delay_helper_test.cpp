/*
 * Checks the delays and repeats of DelayHelper against the engine's clock, and its URL calls
 * against a real opener process. The timing tests hand in callbacks that write to a journal, run
 * the engine to just before and just after the due time, and count the entries. The URL tests put
 * a shell script in the opener's place and read back the address it was given.
 */
#include "framework/delay_helper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// One frame, about 22.2 ms; the margin for stopping just short of a due time or just past it.
constexpr double kFrame = 1.0 / 45;

class DelayHelperTest : public EngineTest {
 protected:
  // Game time of each call of `what`, noted in the journal as "<what>@<seconds>".
  std::function<void()> Noting(const std::string& what) {
    // Holds a pointer to the fixture, so a callback must not run after the test object is gone.
    // The name is copied and may be a temporary.
    return [this, what] { journal_.push_back(what + "@" + std::to_string(engine::Time::TimeSinceStart())); };
  }
  size_t Count(const std::string& what) const {
    size_t n = 0;
    // rfind with position 0 tests for a prefix only. The "@" belongs to it, so that one name does
    // not also count longer names beginning with it.
    for (const std::string& line : journal_) n += line.rfind(what + "@", 0) == 0;
    return n;
  }
};

// Stops first at about 0.478 s and then at 0.522 s, on either side of the 0.5 s delay.
TEST_F(DelayHelperTest, AOneShotDelayRunsTheEndActionOnceAfterTheIntervalOfScaledTime) {
  DelayHelper::Instance().Repeat(false, 1, 0.5f, nullptr, Noting("end"));
  engine_.RunSeconds(0.5 - kFrame);
  EXPECT_EQ(Count("end"), 0u);
  engine_.RunSeconds(2 * kFrame);
  EXPECT_EQ(Count("end"), 1u);
  engine_.RunSeconds(2);
  EXPECT_EQ(Count("end"), 1u);
}

TEST_F(DelayHelperTest, KillingTheTweenBeforeTheEndCancelsTheCall) {
  engine::Tween delay = DelayHelper::Instance().Repeat(false, 1, 0.5f, nullptr, Noting("end"));
  engine_.RunSeconds(0.3);
  delay.Kill();
  engine_.RunSeconds(1);
  EXPECT_EQ(Count("end"), 0u);
}

// RunSeconds counts unscaled time, so at half speed 0.9 s is only 0.45 s of the delay, and 1.1 s
// is 0.55 s.
TEST_F(DelayHelperTest, TimeScaleStretchesTheDelay) {
  engine::Time::SetTimeScale(0.5f);
  DelayHelper::Instance().Repeat(false, 1, 0.5f, nullptr, Noting("end"));
  engine_.RunSeconds(0.9);
  EXPECT_EQ(Count("end"), 0u);
  engine_.RunSeconds(0.2);
  EXPECT_EQ(Count("end"), 1u);
}

// Three loops give four steps: one at the call, then at 0.2, 0.4 and 0.6 s. At 0.5 s that makes
// three.
TEST_F(DelayHelperTest, RepeatsRunTheStepActionEachLoopAndTheEndActionAfterTheLast) {
  DelayHelper::Instance().Repeat(true, 3, 0.2f, Noting("step"), Noting("end"));
  EXPECT_EQ(Count("step"), 1u);  // invokeNow
  engine_.RunSeconds(0.5);
  EXPECT_EQ(Count("step"), 3u);
  EXPECT_EQ(Count("end"), 0u);
  engine_.RunSeconds(0.2);
  EXPECT_EQ(Count("step"), 4u);
  EXPECT_EQ(Count("end"), 1u);
  EXPECT_EQ(journal_.back().rfind("end@", 0), 0u) << "the end action follows the last step";
  engine_.RunSeconds(1);
  EXPECT_EQ(Count("step"), 4u);
}

// A count of -1 has no last loop, so the end action fires at 0.25, 0.5, 0.75 and 1.0 s, four times
// within 1.1 s, until Kill() stops it.
TEST_F(DelayHelperTest, EndlessRepeatsRunTheEndActionAfterEveryLoop) {
  engine::Tween forever = DelayHelper::Instance().Repeat(false, -1, 0.25f, nullptr, Noting("end"));
  engine_.RunSeconds(1.1);
  EXPECT_EQ(Count("end"), 4u);
  forever.Kill();
  engine_.RunSeconds(1);
  EXPECT_EQ(Count("end"), 4u);
}

TEST_F(DelayHelperTest, ALinkedDelayDiesWithItsObject) {
  engine::GameObject* owner = engine::GameObject::Create("panel");
  DelayHelper::Instance().Repeat(false, 1, 0.5f, nullptr, Noting("end")).SetLink(owner);
  engine::GameObject::Destroy(owner);
  engine_.RunSeconds(1);
  EXPECT_EQ(Count("end"), 0u);
}

// The URL opener is a script that writes the address it gets into a file.
class OpenUrlTest : public EngineTest {
 protected:
  // The script writes to "url.part" and then renames it within the same folder, so "url" appears
  // only with its full content. The stream is a temporary and is closed before the script is made
  // executable and run.
  OpenUrlTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("open-url-" + std::to_string(getpid()) + "-" + info->name());
    fs::create_directories(dir_);
    const fs::path opener = dir_ / "opener";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (dir_ / "url.part").string() << "'\nmv '"
                          << (dir_ / "url.part").string() << "' '" << (dir_ / "url").string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    engine_.App().SetUrlOpener({opener.string()});
  }
  ~OpenUrlTest() override { fs::remove_all(dir_); }

  // The opener is a separate process, so its file may appear some time after the call returns.
  // Polling gives up after 20 s; the file then cannot be opened, the result is an empty string,
  // and the comparison fails instead of hanging.
  std::string OpenedUrl() const {
    const fs::path out = dir_ / "url";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
};

TEST_F(OpenUrlTest, OpenUrlHandsTheAddressToTheOpener) {
  DelayHelper::Instance().OpenUrl("https://example.com/policy.html");
  EXPECT_EQ(OpenedUrl(), "https://example.com/policy.html");
}

// The argument has no effect on the address; the identifier comes from the running application.
TEST_F(OpenUrlTest, TheStorePageIsThatOfThisApplication) {
  DelayHelper::Instance().OpenStorePage("ignored");
  EXPECT_EQ(OpenedUrl(), "market://details?id=" + engine_.App().Identifier());
}

}  // namespace
