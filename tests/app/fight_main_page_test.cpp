// The fight world's main page on the headless game: the offline check and
// the heartbeat behind it, the airplane's tap, the labels and the fight
// start, and the road from the merge world's fight button to a fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_fixture.h"
#include "content/game_data_manager.h"
#include "engine/animation/animator.h"
#include "engine/automation/ui_dump.h"
#include "engine/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "engine/world/camera.h"
#include "fight/extra_cash_page.h"
#include "fight/off_line_page.h"
#include "fight/role.h"
#include "fight/show_info_page.h"
#include "fight/start_scene.h"
#include "framework/game_utils.h"
#include "framework/message_center.h"
#include "framework/ui_manager.h"

namespace {

// The tests pin the clock to this value, so that times away can be given as exact differences from
// it.
constexpr int64_t kNow = 1'800'000'000;

// Stands for a page of that name being open.
class OpenPage : public UIPage {
 public:
  // Takes its name from the caller, so it can occupy a page's name without being of that page's
  // type.
  explicit OpenPage(std::string name) : name_(std::move(name)) {}
  std::string GetPageName() const override { return name_; }

 private:
  std::string name_;
};

class FightMainPageTest : public GameTest {
 protected:
  // Set before any scene loads, because the main page's offline check reads the clock as the page
  // starts.
  FightMainPageTest() { engine_.SetUnixTime(kNow); }

  // Loads the fight scene and runs until the main page has started.
  ShowInfoPage& Enter() {
    engine_.Scenes().LoadSceneNow(kStartSceneName);
    // Waits at most five seconds, 225 frames at 45 a second, and stops as soon as the page is
    // there. The frame after the loop lets the page's start run, which fills the labels and makes
    // the offline check.
    for (int i = 0; i < 45 * 5 && !Page(); ++i) engine_.Frame();
    engine_.Frame();
    EXPECT_NE(Page(), nullptr);
    return *Page();
  }
  static ShowInfoPage* Page() {
    // Null while no page of that name is open, which is what Enter's loop waits on, and also when
    // the open page is of another type.
    return dynamic_cast<ShowInfoPage*>(UIManager::Instance().FindActivePage("ShowInfoPage"));
  }
  static engine::GameObject* Airplane() { return GameDataManager::Instance().airplane.Get(); }
  std::string LastTime() { return engine_.Prefs().GetString("LAST_TIME", ""); }
  // A tap where the airplane is, flown to the middle of the view.
  void TapAirplane() {
    engine::GameObject* plane = Airplane();
    ASSERT_NE(plane, nullptr);
    // Activated and placed by hand, so the tap does not depend on when the airplane flies by. The
    // point is projected through the camera because the airplane is a world object and not part of
    // the canvas.
    plane->SetActive(true);
    plane->SetLocalPosition({0, 2, 0});
    TapAt(engine::Camera::main()->WorldToScreenPoint(plane->position()));
  }
};

TEST_F(FightMainPageTest, TheOfflineCheckCountsWholeHoursAwayUpToFour) {
  struct Case {
    const char* what;
    std::optional<int64_t> away;  // none: never seen before
    std::optional<int> hours;     // none: no offline page
  };
  // The time away must exceed an hour, then counts in whole hours: 3601 s gives 1, 10740 s gives
  // 2, and 21540 s would give 5 but is capped at 4. A negative time away means that the stored
  // time lies in the future.
  const Case cases[] = {{"never seen", std::nullopt, std::nullopt},
                        {"one hour exactly", 3600, std::nullopt},
                        {"a second past an hour", 3601, 1},
                        {"2 h 59 min", 2 * 3600 + 59 * 60, 2},
                        {"5 h 59 min, capped", 5 * 3600 + 59 * 60, 4},
                        {"clock set back", -500, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Preferences& prefs = engine_.Prefs();
    // The entry before this one left kNow under the key, so it is removed first; otherwise "never
    // seen" would run as "seen just now".
    prefs.DeleteKey("LAST_TIME");
    if (c.away) prefs.SetString("LAST_TIME", std::to_string(kNow - *c.away));
    Enter();
    const OffLinePage* offline = UIManager::Instance().FindActiveOf<OffLinePage>();
    ASSERT_EQ(offline != nullptr, c.hours.has_value());
    if (offline) {
      EXPECT_EQ(offline->offlineHours, *c.hours);
    }
    // The time is written in every case, with or without an offline page, so the next check counts
    // from this entry.
    EXPECT_EQ(LastTime(), std::to_string(kNow));
    EXPECT_EQ(engine::Preferences(engine_.App().PreferencesPath()).GetString("LAST_TIME"),
              std::to_string(kNow))
        << "saved at once";
    GameManager::Instance().fightSceneVisited = true;  // the next entry finds the bundle open
  }
}

TEST_F(FightMainPageTest, TheHeartbeatWritesTheTimeFiveSecondsInThenEveryTwentySeconds) {
  Enter();
  ASSERT_EQ(LastTime(), std::to_string(kNow));
  // Seconds until "LAST_TIME" shows the clock's new time.
  auto secondsUntilWritten = [&](int64_t time) {
    // The clock is only given a new value that can be recognised once it is written; the interval
    // itself is measured in frames of 1/45 s. The limit of 60 s turns a missing heartbeat into a
    // failed comparison and not an endless loop.
    engine_.SetUnixTime(time);
    double seconds = 0;
    while (LastTime() != std::to_string(time) && seconds < 60) {
      engine_.Frame();
      seconds += 1.0 / 45;
    }
    return seconds;
  };
  // The first wait counts from the page's start, and each later one from the write that ended the
  // wait before it. The tolerance of 0.05 s is a little over two frames.
  EXPECT_NEAR(secondsUntilWritten(kNow + 5), 5, 0.05);
  EXPECT_NEAR(secondsUntilWritten(kNow + 25), 20, 0.05);
  EXPECT_NEAR(secondsUntilWritten(kNow + 45), 20, 0.05);
}

TEST_F(FightMainPageTest, TheAirplaneTapOpensTheExtraCashOutsideAFightOnly) {
  ShowInfoPage& page = Enter();
  page.OnPlayBtnClicked();
  ASSERT_TRUE(GameDataManager::Instance().inFight);
  TapAirplane();
  EXPECT_EQ(UIManager::Instance().FindActiveOf<ExtraCashPage>(), nullptr) << "no tap during a fight";
  EXPECT_TRUE(Airplane()->activeSelf());

  // Ends the fight by flag alone, so the second tap differs from the first in nothing but this
  // condition.
  GameDataManager::Instance().inFight = false;
  TapAirplane();
  engine_.Frame();
  EXPECT_NE(UIManager::Instance().FindActiveOf<ExtraCashPage>(), nullptr);
  EXPECT_EQ(UIManager::Instance().ActivePages().size(), 2u) << "the main page and the extra cash";
  EXPECT_FALSE(Airplane()->activeSelf()) << "stopped";
}

// The main page's buttons lie over the world, so an airplane passing under
// one could not be tapped there, and the tap would press the button instead.
TEST_F(FightMainPageTest, TheAirplaneNeverFliesUnderAButtonOfTheMainPage) {
  // Set before the page is entered, since the stage decides which buttons it shows.
  GameDataManager::Instance().userData.stage = 4;  // every button of free play shown
  const auto isButton = [](const nlohmann::json& node) {
    const std::string path = node["path"];
    return node["interactable"].get<bool>() && (path.starts_with("Canvas/ShowInfoPage/info@/") ||
                                                path.starts_with("Canvas/ShowInfoPage/diamondbg@/"));
  };
  for (const auto& [width, height] : {std::pair{720, 1280}, {600, 1300}, {540, 1260}, {960, 1280}}) {
    engine_.SetScreenSize(width, height);  // before the loading page fits the canvas
    Enter();
    engine::GameObject* plane = engine::GameObject::FindInScenes("airplane");
    ASSERT_NE(plane, nullptr);
    plane->SetActive(true);
    size_t buttons = 0;
    // Sweeps the flight in 59 positions, changing x alone so that the airplane keeps its own
    // height and depth. Steps of 0.5 are exact in a float, so 13 itself is reached.
    for (float x = -16; x <= 13; x += 0.5f) {
      plane->SetLocalPosition({x, plane->localPosition().y, plane->localPosition().z});
      const nlohmann::json dump = nlohmann::json::parse(engine::UiDump::Describe(engine_));
      // Stays empty when the dump does not list the airplane, which is the case while it is out of
      // view.
      std::optional<std::vector<float>> at;
      for (const auto& node : dump)
        if (node["path"] == "airplane") at = node["rect"].get<std::vector<float>>();
      if (!at) continue;  // out of view
      // Counted anew for each position, so after the sweep it holds the buttons seen at the last
      // visible position and not a sum over all of them.
      buttons = 0;
      for (const auto& node : dump) {
        if (!isButton(node)) continue;
        ++buttons;
        const auto r = node["rect"].get<std::vector<float>>();
        // The rectangles are x, y, width and height. The comparisons are strict, so an airplane
        // that merely touches a button's edge does not overlap it.
        const bool overlaps = r[0] < (*at)[0] + (*at)[2] && (*at)[0] < r[0] + r[2] &&
                              r[1] < (*at)[1] + (*at)[3] && (*at)[1] < r[1] + r[3];
        EXPECT_FALSE(overlaps) << width << "x" << height << ", x " << x << ": " << node["path"];
      }
    }
    // Without this the test would also pass if the paths matched no button or the airplane never
    // came into view.
    EXPECT_GE(buttons, 6u) << width << "x" << height << ": the buttons were looked at";
  }
}

TEST_F(FightMainPageTest, ASecondAirplaneTapWhileTheExtraCashIsOpenOpensNothing) {
  Enter();
  engine::GameObject* open = engine::GameObject::Create("ExtraCashPage", UIManager::GetCanvas());
  // The page is entered in the list by hand, because it was not opened through the manager. It has
  // the name of the extra cash page but not its type, so FindActiveOf below would find only a page
  // that the tap had opened.
  UIManager::Instance().scenePages[kStartSceneName].emplace_back(
      open->AddComponent<OpenPage>("ExtraCashPage"));
  TapAirplane();
  engine_.Frame();
  EXPECT_EQ(UIManager::Instance().FindActiveOf<ExtraCashPage>(), nullptr);
  EXPECT_EQ(UIManager::Instance().ActivePages().size(), 2u);
}

TEST_F(FightMainPageTest, TwoHoursAwayOpenTheOfflineEarningsWhoseCloseRefreshesTheLabels) {
  // Two hours and one minute away, which keeps the case clear of the limit at exactly two hours.
  engine_.Prefs().SetString("LAST_TIME", std::to_string(kNow - 2 * 3600 - 60));
  ShowInfoPage& page = Enter();
  engine_.Frame();  // the offline page pushed by the main page's start starts too
  GameDataManager::Instance().rewardedAdsEnabled = false;
  OffLinePage* offline = UIManager::Instance().FindActiveOf<OffLinePage>();
  ASSERT_NE(offline, nullptr);
  EXPECT_EQ(offline->offlineHours, 2);
  UserData& record = GameDataManager::Instance().userData;
  const double gold = record.gold;
  // A copy of the text, kept to show that the click alone leaves the main page's label as it was.
  const std::string shown = page.goldLabel->text();
  offline->adBtn->onClick.Invoke();
  EXPECT_EQ(page.goldLabel->text(), shown) << "the main page waits for the close";
  engine_.RunSeconds(1);
  EXPECT_EQ(UIManager::Instance().FindActiveOf<OffLinePage>(), nullptr);
  // Two hours, times two for the ad button, times the stage's bonus: a bonus of 100 would add 400.
  EXPECT_EQ(record.gold, gold + 2 * 2 * GameDataManager::Instance().GetStageData(record.stage)->bonus);
  EXPECT_EQ(page.goldLabel->text(), GameUtils::FormatBigNumber(record.gold));
}

TEST_F(FightMainPageTest, TheLabelsShowStageGoldAndDiamonds) {
  UserData& record = GameDataManager::Instance().userData;
  // The record is filled before Enter because the page writes its labels from it when it starts.
  record.stage = 12;
  record.gold = 12345;
  record.diamonds = 7;
  ShowInfoPage& page = Enter();
  EXPECT_EQ(page.stageLabel->text(), "关卡12");
  EXPECT_EQ(page.goldLabel->text(), GameUtils::FormatBigNumber(12345));
  EXPECT_EQ(page.diamondLabel->text(), "7");
  EXPECT_TRUE(page.info->activeSelf());
  EXPECT_FALSE(page.fight->activeSelf());
}

// Where the camera shows a world-space interface object.
engine::Rect ScreenRectThroughCamera(const engine::GameObject* object) {
  engine::Vector3 corners[4];
  object->rectTransform()->GetWorldCorners(corners);
  // The box starts inside out, so the first corner replaces all four limits and the others can
  // only widen it.
  engine::Rect box{1e9f, 1e9f, 0, 0};
  float right = -1e9f, bottom = -1e9f;
  for (const engine::Vector3& corner : corners) {
    const engine::Vector2 at = engine::Camera::main()->WorldToScreenPoint(corner);
    box.x = std::min(box.x, at.x), box.y = std::min(box.y, at.y);
    right = std::max(right, at.x), bottom = std::max(bottom, at.y);
  }
  // The size is taken after the loop, when x and y have reached their smallest values. Here bottom
  // holds the largest y, so the height is not negative.
  box.width = right - box.x, box.height = bottom - box.y;
  return box;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  // Boxes that share only an edge do not overlap: with one from x 0 to 10 and the other starting
  // at 10, the test 10 < 10 fails.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(FightMainPageTest, OnceTheFightCameraHasZoomedInNoHerosLifeBarIsUnderASideLifeBar) {
  UserData& record = GameDataManager::Instance().userData;
  record.stage = 10;
  record.board = {{1, 204}, {5, 204}, {8, 104}, {11, 104}, {15, 104}};
  ShowInfoPage& page = Enter();
  page.playBtn->onClick.Invoke();
  engine_.RunSeconds(1);  // the camera's move into the fight takes 0.8 s
  ASSERT_TRUE(GameDataManager::Instance().inFight);
  // The parents are measured, so the whole of each side bar counts and not just the image whose
  // fill shows the life.
  const engine::Rect sideBars[] = {
      engine::UiSystem::ScreenRectOf(page.enemyLifeProgress->gameObject()->parent()),
      engine::UiSystem::ScreenRectOf(page.playerLifeProgress->gameObject()->parent())};
  // Both counters guard against a test that passes without comparing anything, as the loop skips
  // heroes that are gone or whose life bar is hidden.
  int farRow = 0, looked = 0;
  for (const auto* heroes : {&GameDataManager::Instance().roles, &GameDataManager::Instance().enemyRoles})
    for (const auto& hero : *heroes) {
      if (!hero || !hero->lifeGo->activeInHierarchy()) continue;
      ++looked;
      // Adds one for an enemy on a cell up to 5, the far row, whose bars are the ones this test
      // must not miss.
      farRow += hero->isEnemy && hero->brickIndex <= 5;
      const engine::Rect bar = ScreenRectThroughCamera(hero->lifeGo.Get());
      for (const engine::Rect& side : sideBars)
        EXPECT_FALSE(Overlap(bar, side)) << hero->gameObject()->name() << " at y " << bar.y;
    }
  EXPECT_GT(farRow, 0) << "an enemy on the far row was looked at";
  EXPECT_GE(looked, 5);
}

TEST_F(FightMainPageTest, TheDebugPanelIsShownInDebugBuildsOnly) {
  ShowInfoPage& page = Enter();
  EXPECT_TRUE(page.gmEnabled);
  EXPECT_TRUE(page.GMBtn->gameObject()->activeSelf());
  const double gold = GameDataManager::Instance().userData.gold;
  // The panel's buttons are invoked directly, so they work here even while the panel is slid out
  // and cannot be tapped.
  page.Button3->onClick.Invoke();
  EXPECT_EQ(GameDataManager::Instance().userData.gold, gold + 10000);
  page.ButtonReward->onClick.Invoke();
  EXPECT_FALSE(GameDataManager::Instance().rewardedAdsEnabled);
  EXPECT_EQ(page.ButtonReward->gameObject()->GetComponentInChildren<engine::Text>()->text(), "激励已关");
}

TEST_F(FightMainPageTest, TheDebugPanelSlidOutShowsNothingButTheTabThatSlidesItIn) {
  ShowInfoPage& page = Enter();
  // The panel's nodes that show, by path below the panel.
  const auto shown = [this] {
    std::vector<std::string> paths;
    constexpr std::string_view kPanel = "Canvas/ShowInfoPage/gmRoot/GMBtn@";
    for (const auto& node : nlohmann::json::parse(engine::UiDump::Describe(engine_))) {
      const std::string path = node["path"];
      // Keeps what follows the panel's own path, so the panel itself becomes an empty string and
      // its children begin with a slash.
      if (path.starts_with(kPanel)) paths.push_back(path.substr(kPanel.size()));
    }
    return paths;
  };
  // The vectors are compared element by element, so the order matters too: it is the order in
  // which the dump lists the nodes.
  const std::vector<std::string> tab = {"/debugBtn@", "/debugBtn@/labelShadow", "/debugBtn@/label"};
  EXPECT_EQ(shown(), tab) << "as the page opens";
  page.debugBtn->onClick.Invoke();
  // Waits for the slide to finish; a dump taken during it could list nodes that are only partly in
  // view.
  engine_.RunSeconds(1.1);
  const std::vector<std::string> open = shown();
  EXPECT_EQ(std::count(open.begin(), open.end(), ""), 1) << "the panel itself";
  EXPECT_EQ(std::count(open.begin(), open.end(), "/ButtonReward@"), 1);
  page.debugBtn->onClick.Invoke();
  engine_.RunSeconds(1.1);
  EXPECT_EQ(shown(), tab) << "slid out again";
}

TEST_F(FightMainPageTest, AReleaseBuildNeverShowsTheDebugPanel) {
  // The build kind is set before Enter, because the page settles whether the panel is enabled when
  // it starts.
  engine_.App().SetDebugBuild(false);
  ShowInfoPage& page = Enter();
  EXPECT_FALSE(page.gmEnabled);
  EXPECT_FALSE(page.GMBtn->gameObject()->activeSelf());
  engine::Log::PassAll();
}

TEST_F(FightMainPageTest, TheHideAndShowMessagesCoverThePageForOneAndAHalfSeconds) {
  ShowInfoPage& page = Enter();
  MessageCenter::Instance().Broadcast("HideShowInfoPage");
  // The message is handled by now, but the animator needs a frame before it reports the new state.
  engine_.Frame();
  EXPECT_TRUE(page.black->activeSelf());
  EXPECT_EQ(page.pageAnimator->GetCurrentStateName(), "hide");
  // Runs 0.05 s, about two frames, beyond the one and a half seconds of the cover.
  engine_.RunSeconds(1.55);
  EXPECT_FALSE(page.black->activeSelf());

  MessageCenter::Instance().Broadcast("ShowShowInfoPage");
  engine_.Frame();
  EXPECT_TRUE(page.black->activeSelf());
  // While the page comes back its parts stay hidden under the cover; they are switched on when the
  // cover goes, as the checks after the wait show.
  EXPECT_FALSE(page.goldbg->activeSelf());
  EXPECT_FALSE(page.info->activeSelf());
  engine_.RunSeconds(1.55);
  EXPECT_FALSE(page.black->activeSelf());
  EXPECT_TRUE(page.goldbg->activeSelf());
  EXPECT_TRUE(page.diamondbg->activeSelf());
  EXPECT_TRUE(page.info->activeSelf());
}

// The road a player takes: the merge world's fight button, the loading
// page, the main page and its fight button.
class FightRoadTest : public FightMainPageTest {
 protected:
  // The save has to exist before LoadGame, so it is written as the fixture is built.
  FightRoadTest() { WriteSaveWithTwoMerges(); }
};

TEST_F(FightRoadTest, FromTheMergeWorldsFightButtonToARunningFight) {
  LoadGame();
  engine_.RunSeconds(3);  // past the splash
  Tap("bottomNode/otherGameBtn");
  // The change of scene is not immediate after the tap, so up to 90 frames, two seconds, are
  // allowed for it.
  for (int i = 0; i < 90 && engine_.Scenes().ActiveSceneName() != kStartSceneName; ++i) engine_.Frame();
  ASSERT_EQ(engine_.Scenes().ActiveSceneName(), kStartSceneName);
  // Stops half a second short of the minimum loading time, then the next run ends half a second
  // past it, so the opening must fall in between.
  engine_.RunSeconds(StartScene::kMinLoadSeconds - 0.5);
  EXPECT_EQ(Page(), nullptr) << "still loading";
  engine_.RunSeconds(1);
  ASSERT_NE(Page(), nullptr);
  GameDataManager& data = GameDataManager::Instance();
  EXPECT_EQ(data.roles.size(), 1u) << "the new player's hero";

  // The first stage's guide: the long-range hero first, then the melee hero
  // moved off cell 3 to the front, then the fight.
  EXPECT_FALSE(Page()->playBtn->gameObject()->activeSelf());
  // Buys hero 201, which lands on cell 2 beside the starting hero 101 on cell 3.
  Tap("ShowInfoPage/info@/summonBtn@/addLongGoldBtn@");
  EXPECT_EQ(data.userData.board, (std::map<int32_t, int32_t>{{2, 201}, {3, 101}}));
  EXPECT_TRUE(Page()->moveAnimation->activeSelf());
  // A drag in three messages: the pointer goes down on cell 3, then enters cell 13 and is released
  // there. The order matters, as the press picks the hero that the release puts down.
  for (const char* message : {"FloorPointerDown", "FloorPointerEnter", "FloorPointerUp"})
    MessageCenter::Instance().Broadcast(message, std::string_view(message) == "FloorPointerDown" ? 3 : 13);
  engine_.RunFrames(1);
  // The hero was moved and not copied: cell 3 has no entry left, and cell 2 is untouched.
  EXPECT_EQ(data.userData.board, (std::map<int32_t, int32_t>{{2, 201}, {13, 101}}));
  EXPECT_FALSE(Page()->moveAnimation->activeSelf());

  Tap("ShowInfoPage/info@/playBtn@");
  EXPECT_TRUE(data.inFight);
  EXPECT_TRUE(Page()->fight->activeSelf());
  EXPECT_FALSE(Page()->info->activeSelf());
  // Leaves at the first damage to the enemy side, or after 30 seconds, 1350 frames, in which case
  // the check below fails.
  for (int i = 0; i < 45 * 30 && Page()->enemyLifeProgress->fillAmount() == 1; ++i) engine_.Frame();
  EXPECT_LT(Page()->enemyLifeProgress->fillAmount(), 1.0f) << "the fight runs and the bar follows it";
}

}  // namespace
