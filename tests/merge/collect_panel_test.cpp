/*
 * Tests the collection panel and the detail panel it opens. Results are unlocked in MixManager,
 * whose list decides which cell stands where; the panel then makes its cells one per frame, so a
 * test must run frames before it touches later ones. Cells are selected by a direct call, through
 * their button or with a real pointer tap, and the tests read the panel's nodes afterwards. Keys
 * are turned into cell numbers through the list, because its order is by stars and not by
 * unlocking.
 */
#include "merge/collect_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/game_fixture.h"
#include "content/localization_manager.h"
#include "engine/animation/animator.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "merge/collect_detail_panel.h"
#include "merge/collect_item.h"
#include "merge/main_panel.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

// Results of the MixAnimal table by star count.
constexpr const char* kOneStar = "1214";
// A key is two parent ids run together, the smaller first: "1113" stands for 11 and 13.
constexpr const char* kTwoStars = "1113";
constexpr const char* kThreeStars = "1112";
constexpr const char* kFourStars = "1115";
constexpr const char* kFiveStars = "1216";
constexpr const char* kSixStars = "1116";
constexpr const char* kSevenStars = "1516";
constexpr const char* kEightStars = "2526";

class CollectPanelTest : public GameTest {
 protected:
  // Loads the game before each test body, which goes on to use its managers and tables.
  CollectPanelTest() { LoadGame(); }

  static void Unlock(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) MixManager::Instance().AddUnlockedMix(key);
  }
  // The first cell already exists on return; the others need frames. Gives null if no panel of
  // that name and type is open.
  CollectPanel* Open(const PanelArgs& args = {}) {
    PanelManager::Instance().OpenPanel<CollectPanel>(args);
    return dynamic_cast<CollectPanel*>(Panel("CollectPanel"));
  }
  // Opens and waits until every cell is made.
  CollectPanel* OpenAll(const PanelArgs& args = {}) {
    CollectPanel* panel = Open(args);
    // One frame per unlocked result is one more than needed, as the first cell comes with the
    // opening: three results need two frames and get three.
    engine_.RunFrames(static_cast<int>(MixManager::Instance().unlockMixList.size()));
    return panel;
  }
  // Gives the list's size for a key that isn't unlocked, and Cell then throws on that index
  // instead of picking a wrong cell.
  static size_t IndexOf(const std::string& key) {
    const auto& list = MixManager::Instance().unlockMixList;
    return static_cast<size_t>(std::find(list.begin(), list.end(), key) - list.begin());
  }
  static CollectItem& Cell(CollectPanel& panel, size_t index) { return *panel.items.at(index).Get(); }
  // Invokes the button directly, without a hit test, so it works even when something covers the
  // button. The assertion for a missing path ends only this helper; the test itself goes on.
  static void Press(const PanelBase& panel, const std::string& path) {
    engine::GameObject* node = panel.panelTransform->Find(path);
    ASSERT_NE(node, nullptr) << path;
    node->GetComponent<engine::Button>()->onClick.Invoke();
  }
  // True only if all three parts are visible. A false result means that at least one is hidden, so
  // tests that need them all hidden check each.
  static bool Shown(const CollectPanel& panel) {
    return panel.nameNode->activeSelf() && panel.mix->activeSelf() && panel.starDetail->activeSelf();
  }
  // Gives every marked cell, not just the first, so a mark left on an earlier cell shows up as a
  // second entry.
  static std::vector<size_t> MarkedCells(CollectPanel& panel) {
    std::vector<size_t> marked;
    for (size_t i = 0; i < panel.items.size(); ++i)
      if (Cell(panel, i).choose->activeSelf()) marked.push_back(i);
    return marked;
  }
};

TEST_F(CollectPanelTest, OpeningClearsTheNewResultFlagSoTheHomePanelShowsNoRedDot) {
  Unlock({kThreeStars});
  // Proves that unlocking raised the flag; otherwise finding it cleared below would mean nothing.
  ASSERT_TRUE(MixManager::Instance().hasNewMix);
  CollectPanel* panel = Open();
  EXPECT_FALSE(MixManager::Instance().hasNewMix);
  Press(*panel, "bg/chooseView/returnBtn");
  // The home panel opens only once the closing animation is over, so wait slightly past its end.
  engine_.RunSeconds(CollectPanel::kCloseSeconds + 0.05);
  auto* home = dynamic_cast<MainPanel*>(Panel("MainPanel"));
  ASSERT_NE(home, nullptr);
  EXPECT_FALSE(home->collectRedDot->activeSelf());
}

TEST_F(CollectPanelTest, CellsComeOnePerFrameInListOrderAndNothingIsSelected) {
  Unlock({kOneStar, kSevenStars, kThreeStars});
  CollectPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->items.size(), 1u);
  engine_.RunFrames(1);
  EXPECT_EQ(panel->items.size(), 2u);
  // Only one cell is still to come. The spare frames show that no more are made once the list is
  // used up.
  engine_.RunFrames(5);
  ASSERT_EQ(panel->items.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Cell(*panel, i).index, static_cast<int32_t>(i));
    EXPECT_EQ(Cell(*panel, i).mixId, MixManager::Instance().unlockMixList[i]);
    EXPECT_EQ(Cell(*panel, i).gameObject()->parent(), panel->content);
  }
  // Unlocked second, yet in the first cell, because more stars come first.
  EXPECT_EQ(Cell(*panel, 0).mixId, kSevenStars);
  EXPECT_FALSE(panel->nameNode->activeSelf());
  EXPECT_FALSE(panel->mix->activeSelf());
  EXPECT_FALSE(panel->starDetail->activeSelf());
  EXPECT_TRUE(MarkedCells(*panel).empty());
}

TEST_F(CollectPanelTest, CellZeroIsSelectedWhenTheCollectionOpensOnIt) {
  // No other result has more stars, so the requested one is first.
  Unlock({kTwoStars, kThreeStars, kOneStar});
  // States what the test depends on: if the order of the list changed, it would no longer be about
  // cell 0.
  ASSERT_EQ(IndexOf(kThreeStars), 0u);
  CollectPanel* panel = Open({std::string(kThreeStars)});
  // No frame has run since the opening, so cell 0 must be selected as it is made.
  ASSERT_EQ(panel->items.size(), 1u);
  EXPECT_TRUE(Shown(*panel));
  EXPECT_EQ(MarkedCells(*panel), std::vector<size_t>{0});
  EXPECT_EQ(panel->selectedIndex, 0);
  EXPECT_EQ(panel->nameLabel->text(), "狮虎兽");
  // Making the remaining cells must not move the mark.
  engine_.RunFrames(3);
  EXPECT_EQ(MarkedCells(*panel), std::vector<size_t>{0});
}

// Cell 0 comes with the opening and cell 1 with the first frame, so nothing is selected yet. The
// second frame makes cell 2, the requested one, and selects it.
TEST_F(CollectPanelTest, ALaterRequestedResultIsSelectedWhenItsCellIsMade) {
  Unlock({kEightStars, kFiveStars, kOneStar});
  ASSERT_EQ(IndexOf(kOneStar), 2u);
  CollectPanel* panel = Open({std::string(kOneStar)});
  engine_.RunFrames(1);
  EXPECT_FALSE(Shown(*panel));
  engine_.RunFrames(1);
  EXPECT_TRUE(Shown(*panel));
  EXPECT_EQ(MarkedCells(*panel), std::vector<size_t>{2});
  EXPECT_EQ(panel->mixId, kOneStar);
}

TEST_F(CollectPanelTest, EachCellWearsTheFrameOfItsStars) {
  struct Case {
    const char* key;
    const char* frame;
  };
  // Takes both ends of each range: one to four stars are yellow, five and six red, seven and eight
  // purple.
  const std::vector<Case> cases = {{kOneStar, "yellow"}, {kFourStars, "yellow"},  {kFiveStars, "red"},
                                   {kSixStars, "red"},   {kSevenStars, "purple"}, {kEightStars, "purple"}};
  for (const Case& c : cases) Unlock({c.key});
  CollectPanel* panel = OpenAll();
  for (const Case& c : cases) {
    CollectItem& cell = Cell(*panel, IndexOf(c.key));
    // Collects all the visible frames, so two shown at once would fail as surely as the wrong one.
    std::vector<std::string> shown;
    for (auto [name, frame] : {std::pair{"yellow", cell.yellow}, {"red", cell.red}, {"purple", cell.purple}})
      if (frame->activeSelf()) shown.push_back(name);
    EXPECT_EQ(shown, std::vector<std::string>{c.frame}) << c.key;
    EXPECT_NE(cell.icon->sprite(), nullptr) << c.key;
  }
}

TEST_F(CollectPanelTest, SelectingShowsTheResultsStarsInTheirLook) {
  struct Case {
    const char* key;
    int stars;
    const char* look;  // the star child shown on each star, or null
  };
  Unlock({kThreeStars, kFiveStars, kSevenStars});
  CollectPanel* panel = OpenAll();
  // Each selection starts from the one before, so leftovers would show.
  for (const Case& c :
       std::vector<Case>{{kSevenStars, 7, "purple"}, {kFiveStars, 5, "red"}, {kThreeStars, 3, nullptr}}) {
    Cell(*panel, IndexOf(c.key)).OnMonoClick();
    // All eight star nodes stay in place, and the unlit ones are only switched off. For three
    // stars, 0 to 2 are lit and 3 to 7 are not.
    ASSERT_EQ(panel->starNode->ChildCount(), 8);
    for (int i = 0; i < 8; ++i) {
      engine::GameObject* star = panel->starNode->GetChild(i);
      const bool lit = i < c.stars;
      EXPECT_EQ(star->activeSelf(), lit) << c.key << " star " << i;
      // A null look means that neither child may be visible. It is tested before the string is
      // built from it, which a null pointer would not allow.
      for (const char* look : {"red", "purple"})
        EXPECT_EQ(star->FindChild(look)->activeSelf(), lit && c.look && std::string(look) == c.look)
            << c.key << " star " << i << " " << look;
    }
    const int32_t star = AnimalTables::Instance().mixAnimalData.GetStar(c.key);
    // The rarity text's id follows from the star value: 3 gives 11002 and 7 gives 11006.
    EXPECT_EQ(panel->rarityText->text(), LocalizationManager::GetTranslation(std::to_string(star + 10999)));
    // Without this, a text missing on both sides would pass the comparison above.
    EXPECT_FALSE(panel->rarityText->text().empty());
  }
}

TEST_F(CollectPanelTest, ParentsAreReadFromTheKeySmallerIdFirst) {
  Unlock({kThreeStars});
  CollectPanel* panel = OpenAll();
  Cell(*panel, 0).OnMonoClick();
  EXPECT_EQ(panel->addNameText->text(), "狮子+老虎");
}

// With an odd number of digits the second id gets the extra one, which fits because the larger id
// comes second: "712" is 7 and 12, "99100" is 99 and 100. A single digit can't be split, and any
// character that isn't a digit rules the key out, even a leading minus that a number parser would
// take.
TEST(CollectPanelSplit, KeysSplitInTheirMiddle) {
  using Ids = std::optional<std::pair<int32_t, int32_t>>;
  const std::vector<std::pair<std::string, Ids>> cases = {
      {"712", std::pair{7, 12}},     {"1112", std::pair{11, 12}}, {"101102", std::pair{101, 102}},
      {"99100", std::pair{99, 100}}, {"7", std::nullopt},         {"", std::nullopt},
      {"1a12", std::nullopt},        {"-112", std::nullopt}};
  for (const auto& [key, ids] : cases) EXPECT_EQ(CollectPanel::SplitParents(key), ids) << key;
}

TEST_F(CollectPanelTest, TappingTheSelectedCellKeepsItSelectedAndAnotherMovesTheMark) {
  Unlock({kThreeStars, kFiveStars});
  CollectPanel* panel = OpenAll();
  Cell(*panel, 1).OnMonoClick();
  // The second tap must not act as a toggle and hide the selection.
  Cell(*panel, 1).OnMonoClick();
  EXPECT_TRUE(Shown(*panel));
  EXPECT_EQ(MarkedCells(*panel), std::vector<size_t>{1});
  // A tap goes through the cell's own button.
  Cell(*panel, 0).gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(MarkedCells(*panel), std::vector<size_t>{0});
  EXPECT_EQ(panel->selectedIndex, 0);
  EXPECT_EQ(panel->mixId, Cell(*panel, 0).mixId);
}

// Unlike the direct calls elsewhere, this goes through hit testing and the scroll view, so the
// view must let a press that doesn't move through to the cell.
TEST_F(CollectPanelTest, APointerTapOnACellInTheScrollViewSelectsIt) {
  Unlock({kThreeStars, kFiveStars, kSevenStars});
  CollectPanel* panel = OpenAll();
  engine_.RunFrames(1);  // laid out
  // Read after the extra frame, because a cell's screen position is only right once the layout has
  // run.
  const engine::Vector2 at = engine::UiSystem::ScreenRectOf(Cell(*panel, 1).gameObject()).center();
  engine_.GetInput().PressPointer(at);
  engine_.GetInput().ReleasePointer(at);
  engine_.RunFrames(2);
  EXPECT_TRUE(Shown(*panel));
  EXPECT_EQ(MarkedCells(*panel), std::vector<size_t>{1});
}

TEST_F(CollectPanelTest, SelectingPopsThePicture) {
  Unlock({kThreeStars});
  CollectPanel* panel = OpenAll();
  Cell(*panel, 0).OnMonoClick();
  // No frame has run since the selection, so the picture takes its larger scale at once and then
  // shrinks back to 1.
  EXPECT_FLOAT_EQ(panel->mix->localScale().x, CollectPanel::kPopScale);
  engine_.RunSeconds(CollectPanel::kPopSeconds + 0.05);
  EXPECT_FLOAT_EQ(panel->mix->localScale().x, 1.0f);
}

TEST_F(CollectPanelTest, TheCancelEventHidesTheSelection) {
  Unlock({kThreeStars, kFiveStars});
  CollectPanel* panel = OpenAll();
  Cell(*panel, 1).OnMonoClick();
  // Carries the cell's index as an explicit int32_t, the type that selectedIndex is compared with
  // above as well.
  EventCenter::Broadcast(ItemClickEvent::CollectItemCancelClick, int32_t{1});
  EXPECT_FALSE(panel->nameNode->activeSelf());
  EXPECT_FALSE(panel->mix->activeSelf());
  EXPECT_FALSE(panel->starDetail->activeSelf());
  EXPECT_TRUE(MarkedCells(*panel).empty());
}

TEST_F(CollectPanelTest, TheButtonsPlayTheCloseThenOpenTheirPanel) {
  struct Case {
    const char* button;
    const char* opens;
  };
  for (const Case& c :
       {Case{"bg/chooseView/mixBtn", "MixPanel"}, Case{"bg/chooseView/returnBtn", "MainPanel"}}) {
    SCOPED_TRACE(c.button);
    // The target may already be open, and then finding it later would not show that the button
    // opened it.
    if (Panel(c.opens)) PanelManager::Instance().ClosePanel(c.opens);
    engine_.RunFrames(1);
    CollectPanel* panel = OpenAll();
    Press(*panel, c.button);
    EXPECT_EQ(panel->animator->GetCurrentStateName(), "CollectPanelClose");
    // Stops 0.1 seconds short of the end, where the old panel must still be there and the new one
    // not yet. The next 0.15 seconds end 0.05 past it, when the two must have changed places.
    engine_.RunSeconds(CollectPanel::kCloseSeconds - 0.1);
    EXPECT_NE(Panel("CollectPanel"), nullptr);
    EXPECT_EQ(Panel(c.opens), nullptr);
    engine_.RunSeconds(0.15);
    EXPECT_EQ(Panel("CollectPanel"), nullptr);
    EXPECT_NE(Panel(c.opens), nullptr);
  }
}

// The first button decides where the close leads. The second must neither replace the target nor
// open a panel of its own.
TEST_F(CollectPanelTest, ASecondButtonDuringTheCloseIsIgnored) {
  CollectPanel* panel = OpenAll();
  Press(*panel, "bg/chooseView/mixBtn");
  Press(*panel, "bg/chooseView/returnBtn");
  engine_.RunSeconds(CollectPanel::kCloseSeconds + 0.05);
  EXPECT_NE(Panel("MixPanel"), nullptr);
  EXPECT_EQ(Panel("MainPanel"), nullptr);
}

TEST_F(CollectPanelTest, TheDetailButtonShowsTheDescriptionUntilTheBackgroundIsTapped) {
  Unlock({kThreeStars, kSevenStars});
  CollectPanel* panel = OpenAll();
  Cell(*panel, IndexOf(kSevenStars)).OnMonoClick();
  Press(*panel, "bg/mix/detailBtn");
  auto* detail = dynamic_cast<CollectDetailPanel*>(Panel("CollectDetailPanel"));
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->desText->text(), AnimalTables::Instance().mixAnimalData.GetDesc(kSevenStars).value());
  // The detail panel lies over the collection instead of replacing it, so closing it needs no
  // reopening.
  EXPECT_NE(Panel("CollectPanel"), nullptr);
  Press(*detail, "black");
  engine_.RunFrames(2);
  EXPECT_EQ(Panel("CollectDetailPanel"), nullptr);
  EXPECT_NE(Panel("CollectPanel"), nullptr);
}

TEST_F(CollectPanelTest, BadArgumentsAreReportedAndChangeNothing) {
  // Collects the errors of all three openings below, so it has to come first.
  LogCapture log;
  PanelManager::Instance().OpenPanel<CollectDetailPanel>({std::string("9999")});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "CollectDetailPanel: result '9999' has no MixAnimal row"));
  PanelManager::Instance().OpenPanel<CollectDetailPanel>({});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "CollectDetailPanel: opened without a result key"));
  Unlock({kThreeStars});
  // A number where a key is expected. The panel still opens, but as if nothing had been requested,
  // although a result is there to select.
  CollectPanel* panel = Open({42});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "CollectPanel: argument 0 is not a result key"));
  EXPECT_TRUE(panel->mixId.empty());
  EXPECT_FALSE(Shown(*panel));
}

// Draws the panel without a selection, with one and under the detail panel, and saves each
// picture. It checks only that saving works; nothing compares the images.
TEST_F(CollectPanelTest, Snapshot) {
  auto renderer = engine::SdlRenderer::Offscreen(720, 1280);
  engine_.SetRenderer(renderer.get());
  engine_.RunSeconds(2.6);  // past the splash, to the home panel
  // The home panel opened by itself after the splash, so it is closed here to keep it out of the
  // pictures.
  PanelManager::Instance().ClosePanel("MainPanel");
  Unlock({kOneStar, kTwoStars, kThreeStars, kFourStars, kFiveStars, kSixStars, kSevenStars, kEightStars,
          "1213", "1315", "1316", "1416", "2123", "2124"});
  CollectPanel* panel = OpenAll();
  engine_.RunSeconds(0.5);
  EXPECT_TRUE(renderer->SaveSnapshot("/tmp/collect_panel_empty.png"));
  Cell(*panel, IndexOf(kFiveStars)).OnMonoClick();
  engine_.RunSeconds(0.5);
  EXPECT_TRUE(renderer->SaveSnapshot("/tmp/collect_panel.png"));
  Press(*Panel("CollectPanel"), "bg/mix/detailBtn");
  engine_.RunSeconds(0.5);
  EXPECT_TRUE(renderer->SaveSnapshot("/tmp/collect_detail_panel.png"));
  // The engine was given a plain pointer, and the renderer is destroyed when this test body ends.
  // Detaching it first keeps the engine from using it afterwards.
  engine_.SetRenderer(nullptr);
}

}  // namespace
