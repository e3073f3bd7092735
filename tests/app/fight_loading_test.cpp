// The fight world's loading page on the headless game: the bar, the steps
// it counts, the bundle it opens once, the minimum time and the start-up
// facts it keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/game_fixture.h"
#include "content/game_data_manager.h"
#include "content/resource_loader.h"
#include "engine/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "fight/show_info_page.h"
#include "fight/start_scene.h"
#include "framework/ui_manager.h"

namespace {

class FightLoadingTest : public GameTest {
 protected:
  // The board has to be in the record before the scene loads, because the page counts its heroes
  // from it. The default is a single hero, 101, on cell 3.
  StartScene* Enter(std::map<int32_t, int32_t> board = {{3, 101}}) {
    GameDataManager::Instance().userData.board = std::move(board);
    engine_.Scenes().LoadSceneNow(kStartSceneName);
    for (engine::GameObject* root : engine_.GetWorld().ActiveScene().GetRootGameObjects())
      if (root->name() == "Canvas") return root->Find("StartScene")->GetComponent<StartScene>();
    ADD_FAILURE() << "no Canvas";
    return nullptr;
  }
  // A start with the bucket stored as given (-1: none yet), after two
  // counted starts.
  void StartWithBucket(int32_t stored) {
    // Both keys are written before Enter, as the page reads them when it starts. With -1 the key
    // stays absent, which is what a first start looks like.
    engine::Preferences& prefs = engine_.Prefs();
    if (stored != -1) prefs.SetInt("ABVERSION", stored);
    prefs.SetInt("start_times1.0.1", 2);
    Enter();
    engine_.Frame();
    EXPECT_EQ(prefs.GetInt("start_times1.0.1", 0), 3);
    EXPECT_TRUE(prefs.HasKey("isfirst"));
    EXPECT_EQ(GameDataManager::Instance().abGroupLetter, "d");
  }
  static bool MainPageOpen() { return UIManager::Instance().FindActivePage("ShowInfoPage") != nullptr; }
};

TEST_F(FightLoadingTest, TheBarShowsOneThirdAfterTheBundleAndHoldsItWhileFiveModelsAreCounted) {
  // Five heroes on the board; the stage's only hero, 101, is one of them.
  StartScene* page = Enter({{1, 101}, {2, 102}, {3, 103}, {4, 201}, {5, 202}});
  // The counts and the bar as they stand after one frame.
  struct Seen {
    int32_t done, roles;
    float shown;
  };
  std::vector<Seen> frames;
  for (int i = 0; i < 200 && page->doneSteps < page->fixedSteps + page->roleSteps; ++i) {
    engine_.Frame();
    frames.push_back({page->doneSteps, page->roleSteps, page->shownProgress});
  }
  // The bar follows the counts one frame later, so one more frame is needed for it to show the
  // last step. The checks below therefore compare the bar of frame k with the counts of frame k -
  // 1.
  engine_.Frame();
  frames.push_back({page->doneSteps, page->roleSteps, page->shownProgress});
  EXPECT_EQ(page->roleSteps, 5) << "101 is preloaded once";
  bool heldAtOneThird = false;
  for (size_t k = 1; k < frames.size(); ++k) {
    EXPECT_GE(frames[k].shown, frames[k - 1].shown) << "frame " << k;
    // Before the heroes are counted roleSteps is 1, so with two fixed steps the total is 3 and one
    // finished step shows 1/3.
    if (frames[k - 1].done == 1 && frames[k - 1].roles == 1) {
      EXPECT_FLOAT_EQ(frames[k].shown, 1.0f / 3);
    }
    // Counting the heroes raises the total from 3 to 2 + 5 = 7. Two finished steps would then give
    // 2/7, about 0.29, below the 0.33 already shown.
    if (frames[k - 1].done == 2 && frames[k - 1].roles == 5) {
      EXPECT_FLOAT_EQ(frames[k].shown, 1.0f / 3) << "2/7 is lower, so the bar stays";
      heldAtOneThird = true;
    }
  }
  EXPECT_TRUE(heldAtOneThird);
  EXPECT_FLOAT_EQ(frames.back().shown, 1);
  EXPECT_EQ(page->progress->fillAmount(), 1);
}

TEST_F(FightLoadingTest, OneModelIsPreloadedPerFrame) {
  StartScene* page = Enter({{1, 101}, {2, 102}, {3, 103}});
  while (page->roleSteps == 1) engine_.Frame();
  // roleSteps stays 1 until the heroes are counted and then becomes 3. The steps finished by that
  // moment are the base, and each later frame must add exactly one.
  const int32_t counted = page->doneSteps;
  for (int32_t step = 1; step <= page->roleSteps; ++step) {
    engine_.Frame();
    EXPECT_EQ(page->doneSteps, counted + step);
  }
}

TEST_F(FightLoadingTest, TheMainPageOpensWhenThreeSecondsHavePassedNotWhenLoadingEnds) {
  StartScene* page = Enter();
  engine_.RunSeconds(1);
  ASSERT_EQ(page->doneSteps, page->fixedSteps + page->roleSteps) << "all loaded within 1 s";
  // Everything is loaded by now, so only the minimum time holds the page back. The assertion in
  // the loop checks that time before every frame, and also ends the loop if the main page never
  // opens.
  while (!MainPageOpen()) {
    ASSERT_LT(page->elapsed, StartScene::kMinLoadSeconds) << "the page moved on late";
    EXPECT_TRUE(page->loadingNode->activeSelf());
    engine_.Frame();
  }
  EXPECT_GE(page->elapsed, StartScene::kMinLoadSeconds);
  EXPECT_TRUE(page->loadFinished);
  EXPECT_FALSE(page->loadingNode->activeSelf());
  // A page that moved on again in a later frame would leave a second entry in scenePages within
  // this second.
  engine_.RunSeconds(1);
  EXPECT_EQ(UIManager::Instance().scenePages[kStartSceneName].size(), 1u) << "it moves on once";
}

TEST_F(FightLoadingTest, ARevisitCountsTheOpenBundleAtOnceAndLoadsOnlyTheRest) {
  StartScene* first = Enter();
  engine_.Frame();
  EXPECT_EQ(first->doneSteps, 0) << "the bundle opens over frames";
  engine_.RunSeconds(StartScene::kMinLoadSeconds + 0.5);
  const auto bundle = ResourceLoader::Instance().contentBundle();
  ASSERT_NE(bundle, nullptr);
  // Tells the next entry that the bundle is already open. The merge scene is loaded in between, so
  // that the second Enter starts from a new StartScene.
  GameManager::Instance().fightSceneVisited = true;
  engine_.Scenes().LoadSceneNow(kGameSceneName);

  StartScene* again = Enter();
  engine_.Frame();
  EXPECT_EQ(again->doneSteps, 1) << "the bundle counts at once";
  // One of the three steps is done after the first frame; these frames leave room for the other
  // two, the second fixed step and the single hero.
  engine_.RunFrames(3);
  EXPECT_EQ(again->doneSteps, again->fixedSteps + again->roleSteps);
  EXPECT_EQ(again->roleSteps, 1);
  EXPECT_EQ(ResourceLoader::Instance().contentBundle(), bundle) << "not opened again";
}

TEST_F(FightLoadingTest, AStageHeroWithoutARowIsSkippedWithOneErrorAndStillCounted) {
  engine::LogCapture log;
  StartScene* page = Enter({{3, 101}, {4, 999}});
  engine_.RunSeconds(1);
  // The unknown hero keeps its step: 101 and 999 make two, and with the two fixed steps all four
  // must be counted, or loading would never finish.
  EXPECT_EQ(page->roleSteps, 2);
  EXPECT_EQ(page->doneSteps, page->fixedSteps + page->roleSteps) << "loading still finishes";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "loading: hero 999 has no RoleData row, skipped"));
  size_t lines = 0;
  for (const auto& line : log.Lines()) lines += line.text.starts_with("loading:");
  EXPECT_EQ(lines, 1u);
}

TEST_F(FightLoadingTest, ABundleThatDoesNotOpenIsShownOnTheLoadingView) {
  // The compiled content without its built-in bundle.
  namespace fs = std::filesystem;
  // The assets directory is created for real and everything else is linked, so "indata" can be
  // left out without touching the compiled content.
  const fs::path content(GAME_CONTENT_DIR), partial = fs::path(dataDir_) / "partial-content";
  fs::create_directories(partial / "assets");
  for (const auto& entry : fs::directory_iterator(content))
    if (entry.path().filename() != "assets")
      fs::create_directory_symlink(entry.path(), partial / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(content / "assets"))
    if (entry.path().filename() != "indata")
      fs::create_symlink(entry.path(), partial / "assets" / entry.path().filename());
  engine_.App().SetContentPath(partial.string());
  StartScene* page = Enter();
  // Runs a full second past the time at which a successful load would have opened the main page.
  engine_.RunSeconds(StartScene::kMinLoadSeconds + 1);
  EXPECT_FALSE(MainPageOpen());
  EXPECT_TRUE(page->loadingNode->activeSelf());
  EXPECT_EQ(page->loadingNode->Find("hint")->GetComponent<engine::Text>()->text(),
            StartScene::kLoadFailedText);
}

TEST_F(FightLoadingTest, AFirstStartDrawsTheAbBucketAndSavesIt) {
  engine::LogCapture log;
  StartWithBucket(-1);
  // The fallback of -1 lies outside the range checked below, so a bucket that was never stored
  // fails the test.
  const int32_t bucket = engine_.Prefs().GetInt("ABVERSION", -1);
  EXPECT_GE(bucket, 0);
  EXPECT_LE(bucket, 8);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "qorv abflag:" + std::to_string(bucket)));
  EXPECT_EQ(engine::Preferences(engine_.App().PreferencesPath()).GetInt("ABVERSION", -1), bucket) << "saved";
}

TEST_F(FightLoadingTest, ALaterStartKeepsTheBucket) {
  engine::LogCapture log;
  StartWithBucket(5);
  EXPECT_EQ(engine_.Prefs().GetInt("ABVERSION", -1), 5);
  // The line is logged when a bucket is drawn, so its absence shows that the stored 5 was kept and
  // not drawn again by chance.
  for (const auto& line : log.Lines()) EXPECT_FALSE(line.text.starts_with("qorv abflag:"));
}

}  // namespace
