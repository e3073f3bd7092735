// The summon page and the hand-book: which heroes each tab lists and in
// what order, the locks, the tabs, and what a summon does to the diamonds,
// the board and the pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/render/sprite.h"
#include "engine/store_file.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "fight/buy_diamond_page.h"
#include "fight/hand_book_cell.h"
#include "fight/hand_book_page.h"
#include "fight/summon_cell.h"
#include "fight/summon_page.h"
#include "framework/toast.h"
#include "services/native_platform.h"
#include "show_info_page_fixture.h"

namespace {

// The shared fixture for the hero page tests. A test sets up the data first, then opens a page on
// top of the fixture's main page, taps through the UI and reads back the page, the player's data
// or the sound journal. The order matters in the tests of lists, since the best levels and the
// table rows are in place before the page fills its tabs.
class HeroListPagesTest : public ShowInfoPageTest {
 protected:
  // Frames are run here so that callers can read cells at once. A page that could not be opened
  // comes back as null, which some tests assert on before going further.
  template <class P>
  P* Open() {
    P* page = UIManager::Instance().PushPageOnce<P>();
    // The page starts, then its cells.
    engine_.RunFrames(2);
    return page;
  }
  // Gives the cells in child order, which is the order the tests check. The default type reads
  // what both pages' cells share; ask for SummonCell to reach the price, life and summon button. A
  // child without the requested component would give a null entry.
  template <class Cell = HeroCardCell>
  static std::vector<Cell*> Cells(engine::ScrollRect* view) {
    std::vector<Cell*> cells;
    engine::GameObject* content = view->content.Get();
    for (int i = 0; i < content->ChildCount(); ++i)
      cells.push_back(content->GetChild(i)->GetComponent<Cell>());
    return cells;
  }
  static std::vector<int32_t> Ids(engine::ScrollRect* view) {
    std::vector<int32_t> ids;
    for (HeroCardCell* cell : Cells(view)) ids.push_back(cell->roleData.ID);
    return ids;
  }
  // Counts click sounds over the whole journal, not since the last call, so a test takes a count
  // before the tap and checks the difference. The cast is to a reference, so it throws if the
  // engine runs on another audio device.
  size_t Clicks() {
    size_t clicks = 0;
    for (const auto& e : dynamic_cast<engine::RecordingDevice&>(engine_.Audio()).Journal())
      clicks +=
          e.kind == engine::RecordingDevice::Event::Kind::Play && e.clip.find("click") != std::string::npos;
    return clicks;
  }
  void Best(int32_t shortLevel, int32_t longLevel) {
    Data().userData.bestShortLevel = shortLevel;
    Data().userData.bestLongLevel = longLevel;
  }
  // Every hero page switches to the long tab and back in the same way.
  void CheckTabs(HeroListPage& page) {
    // The page must be freshly opened, with the short tab showing. The check ends on the short tab
    // again, so both directions are covered.
    EXPECT_TRUE(page.shortSV->gameObject()->activeSelf());
    EXPECT_FALSE(page.longSV->gameObject()->activeSelf());
    const size_t before = Clicks();
    Tap(page.longToggle->gameObject());
    // Both toggles changed, and each change clicks.
    EXPECT_EQ(Clicks(), before + 2);
    EXPECT_FALSE(page.shortTabSelected);
    EXPECT_FALSE(page.shortSV->gameObject()->activeSelf());
    EXPECT_TRUE(page.longSV->gameObject()->activeSelf());
    EXPECT_TRUE(page.longSelected->activeSelf() && page.shortUnselected->activeSelf());
    EXPECT_FALSE(page.longUnselected->activeSelf() || page.shortSelected->activeSelf());
    Tap(page.shortToggle->gameObject());
    // Counted from the same starting point: two clicks for the switch to the long tab and two more
    // for the switch back.
    EXPECT_EQ(Clicks(), before + 4);
    EXPECT_TRUE(page.shortTabSelected);
    EXPECT_TRUE(page.shortSV->gameObject()->activeSelf());
    EXPECT_FALSE(page.longSV->gameObject()->activeSelf());
    EXPECT_TRUE(page.shortSelected->activeSelf() && page.longUnselected->activeSelf());
    EXPECT_FALSE(page.shortUnselected->activeSelf() || page.longSelected->activeSelf());
  }
  // A row the lists must never show: not a card, or of no hero type.
  void AddUnlistedRows() {
    // The two rows fail for different reasons. Hero 103 keeps its type but stops being a card,
    // while 301 copies everything from 101 except its ID and type, so only the type can keep it
    // out.
    Data().roleTable[103].card = false;
    RoleData odd = Data().roleTable[101];
    odd.ID = 301;
    odd.type = 3;
    Data().roleTable[301] = odd;
  }
  // The summon page lists the highest hero first, so this is the best one reached: 105 at a best
  // short level of 5, 104 at 4. The list must not be empty, as front() on an empty vector is
  // undefined.
  SummonCell* FirstShortCell(SummonPage& page) { return Cells<SummonCell>(page.shortSV).front(); }
};

TEST_F(HeroListPagesTest, TheSummonTabsListTheReachedCardsHighestFirst) {
  Best(5, 3);
  AddUnlistedRows();
  SummonPage* page = Open<SummonPage>();
  ASSERT_NE(page, nullptr);
  // The icons arrive over frames.
  engine_.RunFrames(2);
  // With a best level of 5 the list runs down from 105 and skips 103, which is no longer a card.
  // The added 301 must appear in neither tab.
  EXPECT_EQ(Ids(page->shortSV), (std::vector<int32_t>{105, 104, 102, 101}));
  EXPECT_EQ(Ids(page->longSV), (std::vector<int32_t>{203, 202, 201}));
  SummonCell* cell = FirstShortCell(*page);
  EXPECT_EQ(cell->nameText->text(), Data().GetLanguageText(Data().roleTable[105].roleName));
  EXPECT_EQ(cell->priceText->text(), std::to_string(Data().roleTable[105].price));
  EXPECT_EQ(cell->lifeText->text(), GameUtils::FormatThousands(Data().roleTable[105].lifeValueShow));
  EXPECT_TRUE(cell->unlockedNode->activeSelf());
  EXPECT_FALSE(cell->lockedNode->activeSelf());
  EXPECT_EQ(cell->iconImage->overrideSprite(),
            ResourceLoader::Instance().GetAsset<engine::Sprite>(Data().roleTable[105].buyIcon));
}

TEST_F(HeroListPagesTest, ANewPlayerSummonsOnlyTheFirstLevels) {
  // Best is not called, so the levels the fixture starts with apply and each tab holds one hero.
  SummonPage* page = Open<SummonPage>();
  EXPECT_EQ(Ids(page->shortSV), (std::vector<int32_t>{101}));
  EXPECT_EQ(Ids(page->longSV), (std::vector<int32_t>{201}));
}

TEST_F(HeroListPagesTest, TooFewDiamondsOpenTheShopWithoutAToast) {
  // The map goes from board cell to hero ID, so one hero stands on cell 3. The count at the end of
  // the test must still be one.
  Board(5, {{3, 101}});
  Data().userData.diamonds = 9;
  SummonPage* page = Open<SummonPage>();
  Tap(FirstShortCell(*page)->summonButton->gameObject());
  EXPECT_EQ(UIManager::Instance().FindActiveOf<SummonPage>(), nullptr);
  EXPECT_NE(UIManager::Instance().FindActiveOf<BuyDiamondPage>(), nullptr);
  EXPECT_FALSE(Toast::Instance()->isShowing);
  EXPECT_EQ(Data().userData.diamonds, 9);
  EXPECT_EQ(LiveOwnHeroes(), 1u);
}

TEST_F(HeroListPagesTest, AFullBoardShowsTheToastAndKeepsTheDiamonds) {
  std::map<int32_t, int32_t> full;
  // Cells 1 to 15 make up the whole board, which leaves no free cell for the summoned hero.
  for (int32_t cell = 1; cell <= 15; ++cell) full[cell] = 101;
  Board(5, full);
  Data().userData.diamonds = 50;
  SummonPage* page = Open<SummonPage>();
  Tap(FirstShortCell(*page)->summonButton->gameObject());
  EXPECT_EQ(UIManager::Instance().FindActiveOf<SummonPage>(), nullptr);
  EXPECT_EQ(UIManager::Instance().FindActiveOf<BuyDiamondPage>(), nullptr);
  EXPECT_EQ(Data().userData.diamonds, 50);
  // The scene's own toast, on the fight world's canvas, shows the text.
  Toast* toast = Toast::Instance();
  EXPECT_EQ(toast->gameObject()->parent(), UIManager::GetCanvas());
  EXPECT_TRUE(toast->isShowing);
  EXPECT_EQ(toast->text->text(), SummonCell::kBoardFullText);
  // The toast must still be fully opaque after 0.8 seconds, so the player has time to read it.
  engine_.RunSeconds(0.8);
  EXPECT_EQ(toast->canvasGroup->alpha, 1);
}

TEST_F(HeroListPagesTest, AFailedSaveIsToldOnTheFightWorldsToast) {
  // A folder path through a plain file cannot be made, even by root.
  const auto blocker = std::filesystem::path(dataDir_) / "blocker";
  // The stream is a temporary that closes at the end of this statement, so the plain file exists
  // on disk before the write below tries to use it as a folder.
  std::ofstream(blocker) << "a file";
  EXPECT_FALSE(engine::WriteStoreFile((blocker / "store.json").string(), {"test", "Test store"},
                                      nlohmann::json::object()));
  Toast* toast = Toast::Instance();
  EXPECT_EQ(toast->gameObject()->parent(), UIManager::GetCanvas());
  EXPECT_TRUE(toast->isShowing);
  EXPECT_EQ(toast->text->text(), Toast::kSaveFailedText);
}

TEST_F(HeroListPagesTest, ASummonTakesTheDiamondsAndTheMainPagePlacesTheHero) {
  Best(4, 1);
  Board(5, {{3, 101}});
  Data().userData.diamonds = 100;
  SummonPage* page = Open<SummonPage>();
  SummonCell* cell = FirstShortCell(*page);
  // The price and the placed hero below are checked against 104, so the test stops here if another
  // hero heads the list.
  ASSERT_EQ(cell->roleData.ID, 104);
  Tap(cell->summonButton->gameObject());
  EXPECT_EQ(UIManager::Instance().FindActiveOf<SummonPage>(), nullptr);
  EXPECT_EQ(Data().userData.diamonds, 100 - Data().roleTable[104].price);
  // The new balance must already be in the stored record, not only in memory. The search expects
  // the key and number with no space between them.
  EXPECT_NE(StoredRecord().find("\"diamonds\":" + std::to_string(Data().userData.diamonds)),
            std::string::npos);
  EXPECT_EQ(page_->diamondLabel->text(), std::to_string(Data().userData.diamonds));
  // The next free cell after cell 3.
  ASSERT_NE(OwnAt(2), nullptr);
  EXPECT_EQ(OwnAt(2)->roleData.ID, 104);
  // Right after the summon the main page is still not taking input.
  EXPECT_FALSE(page_->inputEnabled);
}

TEST_F(HeroListPagesTest, MoreDiamondsOpensTheShop) {
  SummonPage* page = Open<SummonPage>();
  // A plain button clicks once, unlike a tab switch, where two toggles change.
  const size_t before = Clicks();
  Tap(page->moreBtn->gameObject());
  EXPECT_EQ(Clicks(), before + 1);
  EXPECT_EQ(UIManager::Instance().FindActiveOf<SummonPage>(), nullptr);
  EXPECT_NE(UIManager::Instance().FindActiveOf<BuyDiamondPage>(), nullptr);
}

// The name becomes the last part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
struct LockCase {
  const char* name;
  int32_t bestShort, bestLong;
};

// The base fixture is already a gtest test class, so only the parameter interface is added for
// TEST_P.
class HandBookLockTest : public HeroListPagesTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(HandBookLockTest, EveryCardIsListedLowestFirstAndLockedAboveTheBestLevel) {
  const LockCase& c = GetParam();
  Best(c.bestShort, c.bestLong);
  AddUnlistedRows();
  HandBookPage* page = Open<HandBookPage>();
  ASSERT_NE(page, nullptr);
  // Unlike the summon page, the hand-book lists heroes above the best level too, so these lists
  // are the same in all the lock cases.
  EXPECT_EQ(Ids(page->shortSV), (std::vector<int32_t>{101, 102, 104, 105, 106, 107, 108, 109, 110}));
  EXPECT_EQ(Ids(page->longSV), (std::vector<int32_t>{201, 202, 203, 204, 205, 206, 207, 208, 209, 210}));
  for (auto [view, best] : {std::pair{page->shortSV, c.bestShort}, std::pair{page->longSV, c.bestLong}}) {
    // A hidden list's cells start once it is shown.
    page->shortTabSelected = view == page->shortSV;
    page->RefreshTab();
    engine_.RunFrames(1);
    for (HeroCardCell* cell : Cells(view)) {
      // The best level itself is open: at a best of 5, a level 5 hero is unlocked and a level 6
      // hero is locked.
      const bool locked = cell->roleData.level > best;
      EXPECT_EQ(cell->lockedNode->activeSelf(), locked) << cell->roleData.ID;
      EXPECT_EQ(cell->unlockedNode->activeSelf(), !locked) << cell->roleData.ID;
      ResourceLoader& loader = ResourceLoader::Instance();
      // Both icons are set whatever the lock state; the lock only decides which node is active.
      EXPECT_EQ(cell->lockedIconImage->overrideSprite(),
                loader.GetAsset<engine::Sprite>(cell->roleData.iconoff));
      EXPECT_EQ(cell->iconImage->overrideSprite(), loader.GetAsset<engine::Sprite>(cell->roleData.icon));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Locks, HandBookLockTest,
                         ::testing::Values(LockCase{"NewPlayer", 1, 1}, LockCase{"ShortFive", 5, 1},
                                           LockCase{"BothTop", 10, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroListPagesTest, TheSummonTabsSwitchWithAClickEach) { CheckTabs(*Open<SummonPage>()); }

TEST_F(HeroListPagesTest, TheHandBookTabsSwitchWithAClickEach) { CheckTabs(*Open<HandBookPage>()); }

TEST_F(HeroListPagesTest, CloseLeavesTheMainPageOnTop) {
  Open<HandBookPage>();
  Tap("HandBookPage/bg/closeBtn@");
  EXPECT_EQ(UIManager::Instance().FindActiveOf<HandBookPage>(), nullptr);
  // Closing must uncover the same main page object the fixture opened, not a new one.
  EXPECT_EQ(UIManager::Instance().GetPage(), page_);
}

TEST_F(HeroListPagesTest, OnATabletEveryListPageIsDrawnAtEightyPercent) {
  // The platform that knows a tablet by its screen's shape.
  NativeController::SetNativePlatform(std::make_unique<NativePlatformBase>());
  // The screen is 3 to 4 in shape. It is set, like the platform, before the pages open.
  engine_.SetScreenSize(960, 1280);
  for (engine::GameObject* scaled :
       {Open<SummonPage>()->gameObject(), Open<HandBookPage>()->gameObject(), Open<BuyDiamondPage>()->pageBg})
    EXPECT_EQ(scaled->localScale(), (engine::Vector3{0.8f, 0.8f, 0.8f})) << scaled->name();
}

// The button is a path to tap on the main page, and the page is the name expected on top
// afterwards. The page name also serves as the test's name.
struct ButtonCase {
  const char* button;
  const char* page;
};

class MainPageButtonTest : public HeroListPagesTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MainPageButtonTest, TheMainPageButtonOpensItsPage) {
  Board(5, {{3, 101}});
  Tap(GetParam().button);
  UIPage* top = UIManager::Instance().GetPage();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetPageName(), GetParam().page);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MainPageButtonTest,
                         ::testing::Values(ButtonCase{"info@/callHeroBtn@", "SummonPage"},
                                           ButtonCase{"info@/handbookBtn@", "HandBookPage"},
                                           ButtonCase{"diamondbg@/buyDiamond@", "BuyDiamondPage"}),
                         [](const auto& info) { return std::string(info.param.page); });

}  // namespace
