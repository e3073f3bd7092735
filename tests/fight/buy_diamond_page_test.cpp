// The diamond shop: the order of its packs, the first-purchase look, a buy
// button that does nothing, and the purchase message for one pack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/effects/skeletal_animation.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "fight/buy_diamond_page.h"
#include "fight/diamond_cell.h"
#include "framework/message_center.h"
#include "show_info_page_fixture.h"

namespace {

// Opens the real shop page over a pay table made by the test, and counts the refresh messages its
// cells send.
class BuyDiamondPageTest : public ShowInfoPageTest {
 protected:
  // The frames after the push let the page fill its list, so Cells can be read as soon as this
  // returns.
  BuyDiamondPage* Open() {
    BuyDiamondPage* page = UIManager::Instance().PushPageOnce<BuyDiamondPage>();
    engine_.RunFrames(2);
    return page;
  }
  // Lists the cells in child order, which is the order in the shop. Cells no longer alive are left
  // out, so a list that has just been made again shows its new cells alone.
  std::vector<DiamondCell*> Cells(BuyDiamondPage& page) {
    std::vector<DiamondCell*> cells;
    engine::GameObject* content = page.storeSV->content.Get();
    for (int i = 0; i < content->ChildCount(); ++i)
      if (auto* cell = content->GetChild(i)->GetComponent<DiamondCell>(); cell && cell->IsAlive())
        cells.push_back(cell);
    return cells;
  }
  static std::vector<int32_t> Ids(const std::vector<DiamondCell*>& cells) {
    std::vector<int32_t> ids;
    for (const DiamondCell* cell : cells) ids.push_back(cell->payData.ID);
    return ids;
  }
  // A pack with the shop's own icon names.
  static PayData Pack(int32_t id, bool special) {
    // Amounts are derived from the id with different factors, so a value shown in the wrong label
    // is noticed: pack 3 has 300 diamonds, 30 extra and a price of ¥3.
    PayData pack;
    pack.ID = id;
    pack.packKey = "pack_" + std::to_string(id);
    pack.packIcon = "diamond_1";
    pack.iconFirst = "diamond_1_first";
    pack.diamond = id * 100;
    pack.price = "¥" + std::to_string(id);
    pack.firstMore = id * 10;
    pack.type = special;
    return pack;
  }
  // Replaces the whole table, and has to run before Open for the page to list these packs. The
  // table is keyed by ID, so of two packs with the same ID the last one stays.
  void Packs(std::initializer_list<PayData> packs) {
    Data().payTable.clear();
    for (const PayData& pack : packs) Data().payTable[pack.ID] = pack;
  }
  // Counts what the cells may send.
  void Listen() {
    MessageCenter& bus = MessageCenter::Instance();
    bus.AddListener("RefreshMainUI", engine::Delegate<>(&heard_, &Heard::MainUI), 0);
    bus.AddListener("RefreshBuyPage", engine::Delegate<>(&heard_, &Heard::BuyPage), 0);
  }
  // The message center is a singleton that outlives the test, while heard_ goes with the fixture,
  // so its delegates must be taken out first. This also runs after tests that did not call Listen.
  void TearDown() override {
    MessageCenter::Instance().RemoveListener("RefreshMainUI", engine::Delegate<>(&heard_, &Heard::MainUI));
    MessageCenter::Instance().RemoveListener("RefreshBuyPage", engine::Delegate<>(&heard_, &Heard::BuyPage));
  }

  struct Heard : engine::Object {
    int mainUI = 0, buyPage = 0;
    void MainUI() { ++mainUI; }
    void BuyPage() { ++buyPage; }
  } heard_;
};

TEST_F(BuyDiamondPageTest, SpecialPacksComeFirstInReverseThenTheOthersInOrder) {
  // A and C are special.
  Packs({Pack(1, true), Pack(2, false), Pack(3, true), Pack(4, false)});
  // Special packs 1 and 3 come out as 3, 1, while the plain packs 2 and 4 keep their table order
  // behind them.
  EXPECT_EQ(Ids(Cells(*Open())), (std::vector<int32_t>{3, 1, 2, 4}));
}

TEST_F(BuyDiamondPageTest, AnEmptyPackTableGivesAnEmptyShop) {
  Packs({});
  EXPECT_TRUE(Cells(*Open()).empty());
}

TEST_F(BuyDiamondPageTest, EveryPackShowsTheFirstPurchaseLook) {
  Packs({Pack(1, true), Pack(2, false)});
  auto atlas = engine::Resources::Load<engine::SpriteAtlas>(DiamondCell::kAtlasPath);
  ASSERT_TRUE(atlas);
  for (DiamondCell* cell : Cells(*Open())) {
    const PayData& pack = cell->payData;
    EXPECT_TRUE(cell->bg2->activeSelf()) << pack.ID;
    EXPECT_FALSE(cell->bg1->activeSelf()) << pack.ID;
    EXPECT_TRUE(cell->extra->activeSelf()) << pack.ID;
    EXPECT_EQ(cell->extraCount->text(), std::to_string(pack.firstMore));
    EXPECT_EQ(cell->flag->activeSelf(), pack.type) << pack.ID;
    EXPECT_EQ(cell->diamondCount->text(), std::to_string(pack.diamond));
    EXPECT_EQ(cell->price->text(), pack.price);
    // The sprite comes from iconFirst, not packIcon, because each pack is shown as not yet bought.
    EXPECT_EQ(cell->icon->sprite(), atlas->GetSprite(pack.iconFirst));
    EXPECT_FALSE(cell->sg->gameObject()->activeSelf());
  }
}

TEST_F(BuyDiamondPageTest, TheShopsOwnTableNamesOnlyIconsItsAtlasHas) {
  auto atlas = engine::Resources::Load<engine::SpriteAtlas>(DiamondCell::kAtlasPath);
  ASSERT_TRUE(atlas);
  // An empty table would let the loop below pass without checking anything.
  ASSERT_FALSE(Data().payTable.empty());
  for (const auto& [id, pack] : Data().payTable) {
    EXPECT_TRUE(atlas->GetSprite(pack.packIcon)) << pack.packIcon;
    EXPECT_TRUE(atlas->GetSprite(pack.iconFirst)) << pack.iconFirst;
  }
}

TEST_F(BuyDiamondPageTest, TheBuyButtonChangesNothing) {
  Packs({Pack(1, false)});
  Data().userData.diamonds = 7;
  BuyDiamondPage* page = Open();
  DiamondCell* cell = Cells(*page).front();
  Listen();
  const std::vector<UIPage*> pages = UIManager::Instance().ActivePages();
  // The handler is reached both by a tap through the interface and by a direct call, so neither
  // way may pay, save, open a page or send a refresh.
  Tap(cell->buyBtn->gameObject());
  cell->OnBuyClicked();
  engine_.RunSeconds(1);
  EXPECT_EQ(Data().userData.diamonds, 7);
  EXPECT_EQ(StoredRecord(), "");
  EXPECT_EQ(UIManager::Instance().ActivePages(), pages);
  EXPECT_EQ(heard_.mainUI + heard_.buyPage, 0);
  // The same cell object is still in the list, so the shop was not rebuilt.
  EXPECT_EQ(Cells(*page).front(), cell);
}

TEST_F(BuyDiamondPageTest, APurchaseMessageForAnotherPackLeavesTheCellAlone) {
  Packs({Pack(1, false)});
  BuyDiamondPage* page = Open();
  DiamondCell* cell = Cells(*page).front();
  Listen();
  // Pack 2 is not in this shop. The message reaches the cell of pack 1 all the same, and the cell
  // has to compare the id.
  MessageCenter::Instance().Broadcast("BuyDiamondSuccess", int32_t{2});
  EXPECT_FALSE(cell->sg->gameObject()->activeSelf());
  engine_.RunSeconds(1);
  EXPECT_EQ(heard_.mainUI + heard_.buyPage, 0);
  EXPECT_FALSE(cell->sg->gameObject()->activeSelf());
  EXPECT_EQ(Cells(*page).front(), cell);
}

TEST_F(BuyDiamondPageTest, APurchaseMessageForItsPackAnimatesAndRefreshesAfterItsDelay) {
  Packs({Pack(1, false)});
  BuyDiamondPage* page = Open();
  DiamondCell* cell = Cells(*page).front();
  Listen();
  MessageCenter::Instance().Broadcast("BuyDiamondSuccess", int32_t{1});
  EXPECT_TRUE(cell->sg->gameObject()->activeSelf());
  EXPECT_TRUE(cell->sg->isPlaying());
  // The two runs stop 0.1 seconds before and 0.1 seconds after the delay, so a refresh sent too
  // early and one sent too late both fail.
  engine_.RunSeconds(DiamondCell::kRefreshDelay - 0.1);
  EXPECT_EQ(heard_.buyPage, 0);
  engine_.RunSeconds(0.2);
  EXPECT_EQ(heard_.mainUI, 1);
  EXPECT_EQ(heard_.buyPage, 1);
  engine_.RunFrames(2);
  // The list was made again.
  ASSERT_EQ(Cells(*page).size(), 1u);
  // The old pointer is compared, not dereferenced: its cell has been replaced by the rebuild.
  EXPECT_NE(Cells(*page).front(), cell);
}

TEST_F(BuyDiamondPageTest, CloseLeavesTheMainPageOnTop) {
  Open();
  Tap("BuyDiamondPage/pageBg@/closeBtn@");
  EXPECT_EQ(UIManager::Instance().FindActiveOf<BuyDiamondPage>(), nullptr);
  // page_ is the main page that the fixture opened, uncovered again once the shop is gone.
  EXPECT_EQ(UIManager::Instance().GetPage(), page_);
}

}  // namespace
