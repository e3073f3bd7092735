/*
 * Runs the whole start of the game on a test engine and follows what a player would see and hear:
 * splash, home panel, music, saved progress and canvas fit. LoadGame plays the start sequence, and
 * the engine is then stepped by frames or seconds so that fades, input and focus changes take
 * effect. Results are read from panels, singletons, the log, the recording audio device and the
 * files on disk. Singletons survive a second LoadGame within a test, which is how a return from
 * the fight world differs from a fresh start.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/game_launch.h"
#include "app/splash_panel.h"
#include "engine/audio/audio_device.h"
#include "engine/input.h"
#include "engine/preferences.h"
#include "engine/save_file.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "game_fixture.h"
#include "merge/main_panel.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

// The clips the recording device started, in order.
std::vector<std::string> PlayedClips(engine::Engine& engine) {
  std::vector<std::string> clips;
  // The cast to a reference throws std::bad_cast if the engine runs on another audio device, so a
  // wrong setup fails loudly instead of giving an empty list.
  for (const auto& e : dynamic_cast<engine::RecordingDevice&>(engine.Audio()).Journal())
    if (e.kind == engine::RecordingDevice::Event::Kind::Play) clips.push_back(e.clip);
  return clips;
}

TEST_F(GameTest, AFirstStartRunsTheSequenceInOrderAndShowsTheSplash) {
  LogCapture log;
  LoadGame();

  ASSERT_GE(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "进入launch界面");
  EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Lines().back().text;
  GameManager& game = GameManager::Instance();
  EXPECT_TRUE(game.inited);
  EXPECT_EQ(game.abGroup, "C");
  EXPECT_FALSE(game.guideDone);
  // The first-start services are up: tables, save file, progress.
  EXPECT_FALSE(AnimalTables::Instance().originalAnimalData.items.empty());
  EXPECT_EQ(MixManager::Instance().mixNum, 0);
  ASSERT_TRUE(GameLaunch::_instance.Get());
  EXPECT_FALSE(GameLaunch::_instance->IsEditorLoadAsset);
  EXPECT_EQ(engine::Time::TargetFrameRate(), 45);
  EXPECT_EQ(engine::Time::VSyncCount(), 0);
  EXPECT_FALSE(engine::Input::multiTouchEnabled());

  ASSERT_NE(Panel("SplashPanel"), nullptr);
  EXPECT_EQ(Panel("MainPanel"), nullptr);
  EXPECT_EQ(Panel("SplashPanel")->panelTransform->parent()->name(), "Canvas");
  // The ad bridge started the SDK with the build's settings.
  engine_.RunFrames(1);
  ASSERT_EQ(host_->CallsOf("InitSdk").size(), 1u);
}

TEST_F(GameTest, TheSplashFadesInHoldsFadesOutAndThenTheHomePanelOpensWithMusic) {
  LoadGame();
  engine::CanvasGroup* splash = Panel("SplashPanel")->canvasGroup;
  // Times count from engine start, not from the previous call, so calls must go in rising order:
  // each one runs only the seconds still missing.
  auto at = [&](double seconds) {
    engine_.RunSeconds(seconds - engine::Time::TimeSinceStart());
    return splash->alpha;
  };
  // Linear fades of 0.25 s, seen at 1/45 s frames: within a frame's change.
  constexpr double kFrameAlpha = (1.0 / 45) / 0.25;
  // The samples trace a fade in from 0 to 0.25 s, a hold until 2.25 s and a fade out until 2.5 s,
  // so 0.125 and 2.375 are the midpoints. The sample at 2.55 leaves about two frames for the home
  // panel to open.
  EXPECT_NEAR(at(0.125), 0.5, kFrameAlpha);
  EXPECT_NEAR(at(0.3), 1.0, 1e-4);
  EXPECT_NEAR(at(2.2), 1.0, 1e-4);
  EXPECT_EQ(Panel("MainPanel"), nullptr);
  EXPECT_NEAR(at(2.375), 0.5, kFrameAlpha);
  EXPECT_EQ(Panel("MainPanel"), nullptr);
  EXPECT_NEAR(at(2.55), 0.0, 1e-4);
  ASSERT_NE(Panel("MainPanel"), nullptr);
  // The splash stays, transparent, below the home panel.
  EXPECT_NE(Panel("SplashPanel"), nullptr);
  EXPECT_EQ(PlayedClips(engine_), std::vector<std::string>{"Sound/BGM"});
}

TEST_F(GameTest, AReturnFromTheFightWorldSkipsTheSplashAndTheFirstStartSteps) {
  LoadGame();
  // Three seconds outlast the 2.5 s splash, so the home panel is open before the second load.
  engine_.RunSeconds(3);
  ASSERT_NE(Panel("MainPanel"), nullptr);
  // Kept as an address, so the later comparison shows whether the tables object itself was
  // replaced.
  const auto* tables = &AnimalTables::Instance().originalAnimalData;
  const auto firstStart = GameManager::Instance().startGameTime;

  // Set by hand because no fight scene runs here; it must be true before LoadGame for the splash
  // to be skipped.
  GameManager::Instance().fightSceneVisited = true;
  LogCapture log;
  LoadGame();  // what the fight world's return button does
  EXPECT_EQ(Panel("SplashPanel"), nullptr);
  ASSERT_NE(Panel("MainPanel"), nullptr);
  EXPECT_EQ(&AnimalTables::Instance().originalAnimalData, tables);
  EXPECT_EQ(GameManager::Instance().startGameTime, firstStart);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  // The music goes on (it is already the music), and a press clicks once:
  // the listener was not added twice.
  EXPECT_EQ(PlayedClips(engine_), std::vector<std::string>{"Sound/BGM"});
  // Press and release get a frame each, so the input code sees both changes.
  engine_.GetInput().PressPointer({10, 10});
  engine_.RunFrames(1);
  engine_.GetInput().ReleasePointer({10, 10});
  engine_.RunFrames(1);
  const auto clips = PlayedClips(engine_);
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "Sound/click"), 1);
}

TEST_F(GameTest, TheFirstStartTimeIsKeptAcrossStarts) {
  LoadGame();
  const auto first = GameManager::Instance().startGameTime;
  // The time has to reach the disk before the state is forgotten, as the second start can only
  // learn it from the data folder.
  ASSERT_TRUE(SaveManager::Instance().Sync());
  ForgetGameState();  // a new process on the same data folder
  LoadGame();
  EXPECT_EQ(GameManager::Instance().startGameTime, first);
}

TEST_F(GameTest, AFocusLossSavesOnceAndTheReturnReportsTheTimeAway) {
  LoadGame();
  engine_.RunSeconds(3);
  int homes = 0;
  std::vector<float> backs;
  // The delegates are named so that the same objects can be removed at the end; they capture
  // locals by reference and must not stay registered after the test.
  engine::Delegate<> onHome([&] { ++homes; });
  engine::Delegate<float> onBack([&](float seconds) { backs.push_back(seconds); });
  EventCenter::AddListener(FrameworkEvent::OnAppHome, onHome);
  EventCenter::AddListener(FrameworkEvent::OnAppBack, onBack);
  MixManager::Instance().mixNum = 3;  // a change only memory holds
  SaveManager::Instance().Save<int32_t>("SaveMixNum", 3);

  engine_.SetFocus(false);
  EXPECT_EQ(homes, 1);
  // Reads the file itself: no Sync is called in this test, so the key is there because losing
  // focus wrote it.
  EXPECT_EQ(
      engine::SaveFile::Describe(SavePath().string()).dump().find("\"SaveMixNum\"") != std::string::npos,
      true);
  engine_.RunSeconds(30);
  engine_.SetFocus(true);
  ASSERT_EQ(backs.size(), 1u);
  // The time away is counted in whole frames; 0.1 s allows between four and five frames at 45 per
  // second.
  EXPECT_NEAR(backs[0], 30.0, 0.1);
  EventCenter::RemoveListener(FrameworkEvent::OnAppHome, onHome);
  EventCenter::RemoveListener(FrameworkEvent::OnAppBack, onBack);
}

// One screen and the fit expected for it. At 1080x1920 the sides are 16:9 and the screen is no
// tablet; at 1536x2048 they are 4:3 and it is. Changing either the shape or the mode flips the
// match value, and changing both restores it.
struct ScreenCase {
  int width, height;
  MatchMode mode;
  bool tablet;
  float match;
};

TEST_F(GameTest, TheCanvasMatchesTheAxisThatTheScreenShapeAndModeCallFor) {
  const ScreenCase cases[] = {
      {1080, 1920, MatchMode::Horizontal, false, 1},
      {1080, 1920, MatchMode::Vertical, false, 0},
      {1536, 2048, MatchMode::Horizontal, true, 0},
      {1536, 2048, MatchMode::Vertical, true, 1},
  };
  LoadGame();
  GameLaunch* launch = GameLaunch::_instance.Get();
  auto* scaler = launch->gameObject()->Find("CanvasRoot")->GetComponent<engine::CanvasScaler>();
  for (const auto& c : cases) {
    engine_.SetScreenSize(c.width, c.height);
    // Cleared so that a true can only come from this FitCanvasScalers call, which must follow the
    // size and mode it depends on.
    launch->isTablet = false;
    launch->matchMode = c.mode;
    launch->FitCanvasScalers();
    EXPECT_EQ(launch->isTablet, c.tablet) << c.width << "x" << c.height;
    EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << c.width << "x" << c.height;
  }
}

// A data folder whose save file was cut short and whose preferences are not JSON.
class DamagedDataTest : public GameTest {
 protected:
  DamagedDataTest()
      : GameTest([](const fs::path& dir) {
          fs::create_directories(dir / "GlobleData");
          // Each temporary stream closes at the end of its statement, so the damaged bytes are
          // fully written before this callback returns. The JSON stops right after a key, where
          // its value should begin.
          std::ofstream(dir / "GlobleData/GlobleData.es3")
              << "{\"format\": \"savefile\", \"version\": 1, \"entries\": {\"SaveMixNum\": ";
          std::ofstream(dir / "preferences.json") << "not json at all";
        }) {}
};

TEST_F(DamagedDataTest, BothAreMovedAsideReportedAndTheGameReachesHome) {
  // The preferences were already moved during fixture setup, before the log capture exists, so the
  // errors counted below come from LoadGame or the frames after it.
  EXPECT_FALSE(fs::exists(engine_.App().PreferencesPath()));
  LogCapture log;
  LoadGame();
  engine_.RunSeconds(3);
  EXPECT_GE(log.Count(LogLevel::Error), 1u);
  ASSERT_NE(Panel("MainPanel"), nullptr);
  EXPECT_EQ(MixManager::Instance().mixNum, 0);
  int asideSaves = 0;
  // Each comparison adds 0 or 1, and the total must be exactly one: the damaged save is set aside
  // once, not again on later reads.
  for (const auto& entry : fs::directory_iterator(SavePath().parent_path()))
    asideSaves += entry.path().filename().string().starts_with("GlobleData.es3.corrupt-");
  EXPECT_EQ(asideSaves, 1);
}

}  // namespace
