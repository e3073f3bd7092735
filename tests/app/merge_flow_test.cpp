#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/save_file.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game_fixture.h"
#include "merge/collect_item.h"
#include "merge/collect_panel.h"
#include "merge/mix_item.h"
#include "merge/mix_panel.h"

namespace {

// A new player's first merge, played through the interface as a player
// would: splash, home, two animals, the result, the collection.
class MergeFlowTest : public GameTest {
 protected:
  MergeFlowTest() {
    LoadGame();
    engine_.RunSeconds(3);  // past the splash
  }

  MixPanel& Choice() {
    auto* panel = dynamic_cast<MixPanel*>(Panel("MixPanel"));
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  // The cell of an animal in the choice list.
  MixItem* Cell(int32_t animal) {
    for (MixItem* cell : Choice().items)
      if (cell->Data().id == animal) return cell;
    ADD_FAILURE() << "no cell for animal " << animal;
    return nullptr;
  }
  // The saved unlocked results, read from the file on disk.
  std::vector<std::string> SavedResults() {
    for (const auto& entry : engine::SaveFile::Describe(SavePath().string()))
      if (entry["key"] == "SaveUnlockMixList") return entry["value"].get<std::vector<std::string>>();
    return {};
  }

  // A cell may lie below the fold of its list, where a tap would miss it,
  // so the cell's button is pressed as its click would press it. A video
  // animal's reward arrives a few frames later.
  void PressCell(int32_t animal) {
    Cell(animal)->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    engine_.RunSeconds(0.3);
  }

  void MergeThroughTheInterface(int32_t first, int32_t second) {
    Tap("bg/bottomNode/startMixBtn");
    engine_.RunSeconds(1);  // the home closes, the choice opens and settles
    PressCell(first);
    Tap("bg/nextBtn");
    engine_.RunSeconds(1.2);  // the list is rearranged for the second animal
    PressCell(second);
    Tap("bg/nextBtn");
    engine_.RunSeconds(1.2);  // the merge sequence, then the result opens
  }
};

// The texts and buttons on screen that stick out at its sides, by path.
std::vector<std::string> CutAtTheSides(engine::Engine& engine) {
  std::vector<std::string> cut;
  const float width = static_cast<float>(engine.ScreenWidth());
  for (const auto& drawn : engine.Ui().VisibleGraphics()) {
    engine::GameObject* o = drawn.graphic->gameObject();
    if (!dynamic_cast<engine::Text*>(drawn.graphic) && !o->GetComponent<engine::Selectable>()) continue;
    if (drawn.screenRect.x < -1 || drawn.screenRect.xMax() > width + 1) cut.push_back(engine::NodePath(o));
  }
  return cut;
}

TEST_F(MergeFlowTest, HomeChoiceAndResultKeepTheirFullWidthAtEveryShape) {
  const struct {
    const char* shape;
    int width, height;
  } shapes[] = {{"9:16", 720, 1280},
                {"9:19.5", 600, 1300},
                {"9:21", 540, 1260},
                {"narrow", 400, 1300},
                {"3:4", 900, 1200}};
  for (const auto& s : shapes) {
    SCOPED_TRACE(s.shape);
    ForgetGameState();
    engine_.SetScreenSize(s.width, s.height);
    LoadGame();
    engine_.RunSeconds(3);
    EXPECT_EQ(CutAtTheSides(engine_), std::vector<std::string>{}) << "home";
    Tap("bg/bottomNode/startMixBtn");
    engine_.RunSeconds(1);
    EXPECT_EQ(CutAtTheSides(engine_), std::vector<std::string>{}) << "choice";
    PressCell(12);
    Tap("bg/nextBtn");
    engine_.RunSeconds(1.2);
    PressCell(11);
    Tap("bg/nextBtn");
    engine_.RunSeconds(14);
    ASSERT_NE(Panel("MixEndPanel"), nullptr);
    EXPECT_EQ(CutAtTheSides(engine_), std::vector<std::string>{}) << "result";
  }
}

// A picture drawn over the whole screen, if any, by path.
std::vector<std::string> ScreenFillingPictures(engine::Engine& engine) {
  std::vector<std::string> found;
  const float width = static_cast<float>(engine.ScreenWidth()),
              height = static_cast<float>(engine.ScreenHeight());
  for (const auto& drawn : engine.Ui().VisibleGraphics()) {
    auto* image = dynamic_cast<engine::Image*>(drawn.graphic);
    const engine::Rect& r = drawn.screenRect;
    if (image && image->sprite() && r.x <= 0 && r.y <= 0 && r.xMax() >= width && r.yMax() >= height)
      found.push_back(engine::NodePath(image->gameObject()));
  }
  return found;
}

// While one panel has closed and the next is not yet open, the sky and
// hills stay on screen.
TEST_F(MergeFlowTest, TheBackdropShowsWhileOnePanelHandsOverToTheNext) {
  Tap("bg/bottomNode/startMixBtn");
  engine_.RunSeconds(0.25);
  EXPECT_EQ(Panel("MainPanel"), nullptr);
  EXPECT_EQ(Panel("MixPanel"), nullptr);
  EXPECT_EQ(ScreenFillingPictures(engine_),
            std::vector<std::string>{"Game(Clone)/GameLaunch/CanvasRoot/Backdrop"});
}

TEST_F(MergeFlowTest, AFirstMergeIsSavedShownInTheCollectionAndKeptAcrossARestart) {
  ASSERT_NE(Panel("MainPanel"), nullptr);
  MergeThroughTheInterface(12, 11);

  ASSERT_NE(Panel("MixEndPanel"), nullptr);
  EXPECT_EQ(Panel("MixPanel"), nullptr);
  EXPECT_EQ(MixManager::Instance().unlockMixList, std::vector<std::string>{"1112"});
  EXPECT_EQ(MixManager::Instance().mixNum, 1);
  // Saved at once: a kill right after the merge keeps it.
  EXPECT_EQ(SavedResults(), std::vector<std::string>{"1112"});

  engine_.RunSeconds(12);  // the reveal, the stars and the buttons
  Tap("bg/collectBtn");
  engine_.RunSeconds(2);
  auto* collection = dynamic_cast<CollectPanel*>(Panel("CollectPanel"));
  ASSERT_NE(collection, nullptr);
  ASSERT_EQ(collection->items.size(), 1u);
  EXPECT_EQ(collection->mixId, "1112");
  EXPECT_FALSE(MixManager::Instance().hasNewMix);

  ForgetGameState();  // a new process on the same data folder
  LoadGame();
  EXPECT_EQ(MixManager::Instance().unlockMixList, std::vector<std::string>{"1112"});
  EXPECT_EQ(MixManager::Instance().mixNum, 1);
}

TEST_F(MergeFlowTest, ASevenStarResultOfAVideoAnimalGoesToTheFrontOfTheCollection) {
  MergeThroughTheInterface(11, 12);  // one star
  engine_.RunSeconds(12);
  Tap("bg/returnBtn");
  engine_.RunSeconds(2);
  ASSERT_NE(Panel("MainPanel"), nullptr);

  // 16 is unlocked by a video in the second step; the reward chooses it.
  host_->QueueAdOutcome(host::AdOutcome::Reward);
  MergeThroughTheInterface(15, 16);
  ASSERT_NE(Panel("MixEndPanel"), nullptr);
  EXPECT_TRUE(MixManager::Instance().IsItemUnlocked(16));
  EXPECT_EQ(MixManager::Instance().unlockMixList, (std::vector<std::string>{"1516", "1112"}));
  EXPECT_EQ(SavedResults(), (std::vector<std::string>{"1516", "1112"}));

  // The second merge ever: the guide cover leads home, and from there the
  // collection lists the seven-star result first.
  engine_.RunSeconds(16);
  Tap("bg/guideMask/returnBtn");
  engine_.RunSeconds(2);
  ASSERT_NE(Panel("MainPanel"), nullptr);
  Tap("bg/collectBtn");
  engine_.RunSeconds(1);
  auto* collection = dynamic_cast<CollectPanel*>(Panel("CollectPanel"));
  ASSERT_NE(collection, nullptr);
  ASSERT_EQ(collection->items.size(), 2u);
  ASSERT_TRUE(collection->items[0].Get());
  EXPECT_EQ(collection->items[0]->mixId, "1516");
}

}  // namespace
