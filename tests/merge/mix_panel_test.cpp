/*
 * Plays the merge screen as a player would: it opens the panel, taps animal cells, presses the
 * next button and lets the engine run. The path is a first animal in step 1, a rearrangement of
 * the list, a second animal in step 2, then the merge and the result panel. The panel and
 * MixManager both hold the step, and unlocked animals live in MixManager, so checks look at both
 * sides. Delays and animations need engine time to pass, so a test must run the engine before it
 * looks at their outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/game_fixture.h"
#include "engine/animation/animator.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "merge/mix_end_panel.h"
#include "merge/mix_item.h"
#include "merge/mix_panel.h"

namespace {

// Ids from the animal table. The elephant is the video animal: free to choose in step 1, but
// locked behind a video in step 2 until it is unlocked.
constexpr int32_t kLion = 11, kTiger = 12, kWolf = 13, kElephant = 16, kEagle = 21;

class MixPanelTest : public GameTest {
 protected:
  void SetUp() override {
    RegisterMergeTypes_choice();
    LoadGame();
  }

  // One frame runs between the request and the lookup, so the panel is built when it is searched
  // for. The reference holds only while the panel is open; the end of a merge closes it.
  MixPanel& Open() {
    PanelManager::Instance().OpenPanel<MixPanel>();
    engine_.RunFrames(1);
    auto* panel = dynamic_cast<MixPanel*>(Panel("MixPanel"));
    EXPECT_NE(panel, nullptr);
    return *panel;
  }

  // Looks a cell up by animal id, so a test does not depend on its place in the list. Hidden cells
  // are found too, because they stay in panel.items.
  static MixItem& CellOf(MixPanel& panel, int32_t id) {
    auto found = std::find_if(panel.items.begin(), panel.items.end(),
                              [id](MixItem* cell) { return cell->Data().id == id; });
    EXPECT_NE(found, panel.items.end()) << "no cell for animal " << id;
    return **found;
  }
  // Fires the button's event directly, without a pointer or a hit test. A tap therefore reaches
  // hidden or locked cells as well, and it is the code behind the event that has to refuse it.
  static void Tap(MixItem& cell) { cell.gameObject()->GetComponent<engine::Button>()->onClick.Invoke(); }
  static bool Chosen(const MixItem& cell) { return cell.chooseNode->activeSelf(); }
  static bool Shown(const engine::GameObject* node) { return node->activeSelf(); }
  static std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
    return GameManager::Instance().GetItemSprite(name);
  }

  // Chooses `id` in step 1, confirms, and waits out the rearrangement.
  void ConfirmFirst(MixPanel& panel, int32_t id) {
    Tap(CellOf(panel, id));
    panel.nextBtn->onClick.Invoke();
    // The extra 0.05 s carries the run past the end of the delay, so the panel takes taps again
    // when this returns.
    engine_.RunSeconds(MixPanel::kRearrangeDelaySeconds + 0.05);
  }
};

TEST(MixItemFormat, CountdownReadsHoursMinutesSeconds) {
  struct Case {
    int32_t seconds;
    const char* text;
  };
  // 3725 is 1 * 3600 + 2 * 60 + 5, hence 01:02:05. Hours do not wrap into days and may grow past
  // two digits: 360000 / 3600 is 100.
  for (const Case& c : {Case{3725, "01:02:05"}, Case{59, "00:00:59"}, Case{0, "00:00:00"},
                        Case{3000, "00:50:00"}, Case{360000, "100:00:00"}})
    EXPECT_EQ(MixItem::FormatCountdown(c.seconds), c.text) << c.seconds;
}

TEST_F(MixPanelTest, BuildsOneCellPerAnimalInTableOrderWithTheFirstSlotFadingIn) {
  MixPanel& panel = Open();
  const auto& rows = AnimalTables::Instance().originalAnimalData.items;
  ASSERT_EQ(panel.items.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(panel.items[i]->Data().id, rows[i].id);
    EXPECT_EQ(panel.items[i]->index, static_cast<int32_t>(i));
    EXPECT_TRUE(Shown(panel.items[i]->gameObject()));
    EXPECT_FALSE(Shown(panel.items[i]->ads)) << "no video badge in step 1";
    EXPECT_EQ(panel.items[i]->icon->sprite(), Picture(std::to_string(rows[i].id)));
  }
  EXPECT_EQ(MixManager::Instance().mixStep, 1);
  EXPECT_FALSE(Shown(panel.nameNode));
  EXPECT_FALSE(Shown(panel.nextBtn->gameObject()));
  EXPECT_FALSE(Shown(panel.mix2));
  auto* fade = panel.mix1->GetComponent<engine::CanvasGroup>();
  // Only the frame run by Open() has passed, so the fade has barely begun.
  EXPECT_LT(fade->alpha, 0.5f);
  engine_.RunSeconds(MixPanel::kSlotFadeSeconds + 0.05);
  EXPECT_FLOAT_EQ(fade->alpha, 1.0f);
}

TEST_F(MixPanelTest, ALaterChoiceReplacesTheFirstAndATapOnTheChosenCellCancels) {
  MixPanel& panel = Open();
  Tap(CellOf(panel, kLion));
  Tap(CellOf(panel, kTiger));
  EXPECT_FALSE(Chosen(CellOf(panel, kLion)));
  EXPECT_TRUE(Chosen(CellOf(panel, kTiger)));
  EXPECT_EQ(panel.nameLabel->text(), "老虎");
  EXPECT_EQ(panel.mix1Icon->sprite(), Picture(std::to_string(kTiger)));
  EXPECT_TRUE(Shown(panel.nextBtn->gameObject()));

  // The second tap on the same cell takes the choice back. The slot itself stays visible and
  // returns to its placeholder picture.
  Tap(CellOf(panel, kTiger));
  EXPECT_FALSE(Chosen(CellOf(panel, kTiger)));
  EXPECT_FALSE(Shown(panel.nameNode));
  EXPECT_FALSE(Shown(panel.nextBtn->gameObject()));
  EXPECT_TRUE(Shown(panel.mix1));
  EXPECT_EQ(panel.mix1Icon->sprite(), Picture("guaiwu"));
}

TEST_F(MixPanelTest, AVideoAnimalIsFreeInStepOne) {
  MixPanel& panel = Open();
  Tap(CellOf(panel, kElephant));
  EXPECT_TRUE(Chosen(CellOf(panel, kElephant)));
  // The same cell does ask for a video in step 2, so an empty request list shows that the step
  // decides.
  EXPECT_TRUE(host_->AdRequests().empty());
}

TEST_F(MixPanelTest, StepTwoKeepsOnlyTheFirstAnimalsGroupWithoutItself) {
  MixPanel& panel = Open();
  ConfirmFirst(panel, kLion);
  EXPECT_EQ(panel.step, 2);
  EXPECT_EQ(MixManager::Instance().mixStep, 2);
  for (MixItem* cell : panel.items) {
    // Cells that drop out are hidden, not removed, so the lion's cell can still be asked for its
    // group.
    const bool sameGroup = cell->Data().AnimalGroup == CellOf(panel, kLion).Data().AnimalGroup;
    EXPECT_EQ(Shown(cell->gameObject()), sameGroup && cell->Data().id != kLion) << cell->Data().id;
  }
  EXPECT_TRUE(Shown(CellOf(panel, kElephant).ads));
  EXPECT_FALSE(Shown(CellOf(panel, kTiger).ads));
  // The list is back at its start: every remaining cell lies across the view.
  engine_.RunFrames(1);
  const engine::Rect view = engine::UiSystem::ScreenRectOf(panel.content->parent());
  for (MixItem* cell : panel.items) {
    if (!Shown(cell->gameObject())) continue;
    const engine::Rect at = engine::UiSystem::ScreenRectOf(cell->gameObject());
    EXPECT_GE(at.x, view.x) << cell->Data().id;
    EXPECT_LE(at.xMax(), view.xMax()) << cell->Data().id;
  }
  // ConfirmFirst waited only for the rearrangement; the slots need this further time to reach
  // their places. They trade sides: the first animal's slot ends at pos2 and the empty one at
  // pos1.
  engine_.RunSeconds(MixPanel::kSlotMoveSeconds);
  EXPECT_EQ(panel.animator->GetCurrentStateName(), "MixPanelOpen");
  EXPECT_NEAR(panel.mix1->position().x, panel.pos2->position().x, 0.01);
  EXPECT_NEAR(panel.mix2->position().x, panel.pos1->position().x, 0.01);
}

TEST_F(MixPanelTest, TapsDuringTheRearrangementAreIgnored) {
  MixPanel& panel = Open();
  Tap(CellOf(panel, kLion));
  panel.nextBtn->onClick.Invoke();
  // Halfway through the delay the step is already 2, yet nothing may be chosen or confirmed.
  engine_.RunSeconds(MixPanel::kRearrangeDelaySeconds / 2);
  Tap(CellOf(panel, kTiger));
  Tap(CellOf(panel, kElephant));
  panel.nextBtn->onClick.Invoke();
  EXPECT_FALSE(Chosen(CellOf(panel, kTiger)));
  EXPECT_FALSE(Shown(panel.nameNode));
  // The elephant needs a video in step 2, so a tap that got through would have left a request
  // here.
  EXPECT_TRUE(host_->AdRequests().empty());
  EXPECT_EQ(panel.step, 2);

  // Half a delay has passed already, so another full one ends well after it.
  engine_.RunSeconds(MixPanel::kRearrangeDelaySeconds);
  Tap(CellOf(panel, kTiger));
  EXPECT_TRUE(Chosen(CellOf(panel, kTiger)));
  EXPECT_EQ(panel.mix2Icon->sprite(), Picture(std::to_string(kTiger)));
}

// What the host reports for the video, and whether the animal is then chosen and stays unlocked.
struct VideoCase {
  host::AdOutcome outcome;
  bool unlocked;
};

class MixPanelVideoTest : public MixPanelTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(MixPanelVideoTest, AVideoLockedAnimalIsChosenOnlyAfterTheReward) {
  MixPanel& panel = Open();
  ConfirmFirst(panel, kLion);
  MixItem& elephant = CellOf(panel, kElephant);
  // The outcome is queued before the tap, because the tap sends the request that uses it up.
  host_->QueueAdOutcome(GetParam().outcome);
  Tap(elephant);
  EXPECT_FALSE(Chosen(elephant)) << "nothing before the video's answer";
  // The report arrives on a later frame and the reward runs 50 ms after it; half a second covers
  // both.
  engine_.RunSeconds(0.5);
  EXPECT_EQ(Chosen(elephant), GetParam().unlocked);
  EXPECT_EQ(MixManager::Instance().IsItemUnlocked(kElephant), GetParam().unlocked);
  EXPECT_EQ(Shown(elephant.ads), !GetParam().unlocked);
  if (GetParam().unlocked) {
    EXPECT_EQ(panel.nameLabel->text(), "大象");
  }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, MixPanelVideoTest,
                         ::testing::Values(VideoCase{host::AdOutcome::Reward, true},
                                           VideoCase{host::AdOutcome::Skip, false},
                                           VideoCase{host::AdOutcome::Fail, false}));

TEST_F(MixPanelTest, AnAnimalUnlockedByVideoShowsNoBadgeInStepTwo) {
  MixManager::Instance().UnlockItem(kElephant);
  MixPanel& panel = Open();
  ConfirmFirst(panel, kLion);
  EXPECT_FALSE(Shown(CellOf(panel, kElephant).ads));
  Tap(CellOf(panel, kElephant));
  EXPECT_TRUE(Chosen(CellOf(panel, kElephant)));
  EXPECT_TRUE(host_->AdRequests().empty());
}

TEST_F(MixPanelTest, TheMergeIgnoresTapsAndHandsBothIdsInChoiceOrderToTheResult) {
  MixPanel& panel = Open();
  ConfirmFirst(panel, kTiger);
  Tap(CellOf(panel, kLion));
  panel.nextBtn->onClick.Invoke();
  // The merge is under way but not finished, so both the tap and the second press must be ignored.
  engine_.RunSeconds(0.3);
  Tap(CellOf(panel, kWolf));
  panel.nextBtn->onClick.Invoke();
  EXPECT_FALSE(Chosen(CellOf(panel, kWolf)));
  EXPECT_EQ(Panel("MixEndPanel"), nullptr);

  engine_.RunSeconds(MixPanel::kMergeMeetSeconds + MixPanel::kMergeCloseSeconds);
  EXPECT_EQ(Panel("MixPanel"), nullptr);
  auto* result = dynamic_cast<MixEndPanel*>(Panel("MixEndPanel"));
  ASSERT_NE(result, nullptr);
  // The tiger was chosen first, so it comes first in the key and in the name, though its id 12 is
  // above the lion's 11.
  EXPECT_EQ(result->mixId, MixEndPanel::ResultKey(kTiger, kLion));
  EXPECT_EQ(result->addNameText->text(), "老虎+狮子");
}

TEST_F(MixPanelTest, InGroupATimeLockedCellsCountDownLastInTheListAndTakeNoTaps) {
  GameManager& game = GameManager::Instance();
  // The group and the start time are set before the panel opens, because its cells take their lock
  // state and order from them.
  game.abGroup = "A";
  game.startGameTime = std::chrono::system_clock::now() - std::chrono::seconds(600);
  MixPanel& panel = Open();
  MixItem& flamingo = CellOf(panel, 25);  // unlocks 1200 s after the first start
  // 1200 s to wait minus the 600 s since the first start leaves 600 s, shown as 00:10:00.
  EXPECT_EQ(flamingo.Countdown(), 600);
  EXPECT_TRUE(Shown(flamingo.lockNode));
  EXPECT_EQ(flamingo.timeNum->text(), "00:10:00");
  EXPECT_FALSE(Shown(CellOf(panel, 15).lockNode)) << "its 600 s are over";
  Tap(flamingo);
  EXPECT_FALSE(Chosen(flamingo));
  int lockedCells = 0;
  for (MixItem* cell : panel.items) lockedCells += cell->Countdown() > 0;
  // Locked cells must fill the end of the child list. With 20 children of which 3 are locked, they
  // would sit at indices 17 to 19.
  const int firstLocked = panel.content->ChildCount() - lockedCells;
  for (MixItem* cell : panel.items)
    EXPECT_EQ(cell->Countdown() > 0, cell->gameObject()->GetSiblingIndex() >= firstLocked) << cell->Data().id;

  // Slightly more than a second, so the countdown goes from 600 to 599, shown as 00:09:59.
  engine_.RunSeconds(1.02);
  EXPECT_EQ(flamingo.timeNum->text(), "00:09:59");
}

// Draws both steps into picture files for a person to look at. It checks that the files are
// written, not what they show.
TEST_F(MixPanelTest, Snapshot) {
  auto renderer = engine::SdlRenderer::Offscreen(720, 1280);
  engine_.SetRenderer(renderer.get());
  MixPanel& panel = Open();
  engine_.RunSeconds(0.6);
  Tap(CellOf(panel, kLion));
  engine_.RunSeconds(0.3);
  engine_.RunFrames(1);
  EXPECT_TRUE(renderer->SaveSnapshot("/tmp/mix_panel_step1.png"));
  panel.nextBtn->onClick.Invoke();
  engine_.RunSeconds(1.0);
  Tap(CellOf(panel, kWolf));
  engine_.RunSeconds(0.3);
  engine_.RunFrames(1);
  EXPECT_TRUE(renderer->SaveSnapshot("/tmp/mix_panel_step2.png"));
  // The renderer is a local object and the engine outlives it, so the engine must let go of the
  // pointer before the test ends.
  engine_.SetRenderer(nullptr);
}

}  // namespace
