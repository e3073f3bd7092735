// The main page's hero purchases: which buttons the refresh shows on the
// guide stages and in free play, the super offer, gold and ad purchases,
// the summon show and the first-purchase gift.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "content/game_const.h"
#include "content/user_data.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "host/host.h"
#include "show_info_page_fixture.h"

namespace {

using Cells = std::map<int32_t, int32_t>;

class ShowInfoPurchasesTest : public ShowInfoPageTest {
 protected:
  void SetUp() override {
    // The base class creates page_, which GivePurchaseParts then fills, so this call has to come
    // first.
    ShowInfoPageTest::SetUp();
    GivePurchaseParts();
  }

  // A free-play stage with `heroes` short-range heroes in the order new ones are placed.
  void FreePlay(size_t heroes, double gold) {
    Cells board;
    for (size_t i = 0; i < heroes; ++i) board[GameConst::CellOrder[i]] = 101;
    // Set before Board, whose rebuild already chooses the buttons by this gold. `heroes` may be at
    // most 15, the number of cells.
    Data().userData.gold = gold;
    Board(5, board);
  }
  // Counts in the record and not in the world, so heroes that are merely hidden are included.
  int32_t HeroesOf(int32_t id) const {
    int32_t count = 0;
    for (const auto& [cell, hero] : Data().userData.board) count += hero == id ? 1 : 0;
    return count;
  }
  engine::GameObject* Object(engine::Component* part) { return part->gameObject(); }
};

// One row of the guide table. `shown` must list the parts in the order Shown() joins them, and
// `infoTrigger` is "none" when the refresh gives the info part no trigger.
struct GuideCase {
  const char* name;
  int32_t stage, losses, longBuys, shortBuys, bestShort;
  Cells board;
  const char* shown;
  const char* infoTrigger;
  const char* scaled;  // the gold button that is told to grow, or ""
  bool scaledLater;    // 1.6 s after the refresh rather than at once
};

class GuideTableTest : public ShowInfoPurchasesTest, public ::testing::WithParamInterface<GuideCase> {};

TEST_P(GuideTableTest, TheGuideStagesShowWhatTheTableSays) {
  const GuideCase& c = GetParam();
  UserData& record = Data().userData;
  record.stageLosses = c.losses;
  record.longBuysStage = c.longBuys;
  record.shortBuysStage = c.shortBuys;
  record.bestShortLevel = c.bestShort;
  // The counters above have to be in place by now, because the rebuild reads them to choose the
  // guide step.
  Board(c.stage, c.board);
  EXPECT_EQ(Shown(), c.shown);
  EXPECT_EQ(LastTrigger(page_->info), c.infoTrigger);
  engine::Button* scaled = std::string(c.scaled) == "long" ? page_->addLongGoldBtn : page_->addShortGoldBtn;
  // An empty name means that no button is told to grow; the pointer chosen above is then left
  // unused.
  if (*c.scaled) {
    EXPECT_EQ(LastTrigger(Object(scaled)), c.scaledLater ? "none" : "Scale");
    // 1.7 s goes just past the 1.6 s delay of the later rows. For the immediate rows it shows that
    // the state lasts.
    engine_.RunSeconds(1.7);
    EXPECT_EQ(LastTrigger(Object(scaled)), "Scale");
  }
  EXPECT_EQ(page_->shortText->text(), GameUtils::FormatBigNumber(page_->GetShortCost()));
  EXPECT_EQ(page_->longText->text(), GameUtils::FormatBigNumber(page_->GetLongCost()));
}

// Stage 1 goes from the long purchase (count 1) to moving the 101 off cell 3 (count 2) and then to
// play. After one loss the same steps return, but the purchase and start steps give `info` no
// trigger and the button grows later; after two losses only play shows. Stage 2 asks for a short
// purchase, then for the merge, and offers play once a 102 stands and the best level is 2. A short
// count of 0 there shows nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Guides, GuideTableTest,
    ::testing::Values(
        GuideCase{
            "FirstLongBuy", 1, 0, 1, 1, 1, {{3, 101}}, "longGold summon black", "clickLong", "long", false},
        GuideCase{"MoveTheShortHeroOffCellThree",
                  1,
                  0,
                  2,
                  1,
                  1,
                  {{3, 101}, {2, 201}},
                  "move",
                  "moveRole",
                  "",
                  false},
        GuideCase{"ThenStart", 1, 0, 2, 1, 1, {{13, 101}, {3, 201}}, "play", "clickStart", "", false},
        GuideCase{
            "LostOnceLongBuyAgain", 1, 1, 1, 1, 1, {{3, 101}}, "longGold summon black", "none", "long", true},
        GuideCase{"LostOnceMove", 1, 1, 2, 1, 1, {{3, 101}, {2, 201}}, "move", "moveRole", "", false},
        GuideCase{"LostOnceMoved", 1, 1, 2, 1, 1, {{13, 101}, {2, 201}}, "play", "none", "", false},
        GuideCase{"LostOnceNoLongBuyCount", 1, 1, 0, 1, 1, {{3, 101}}, "play", "none", "", false},
        GuideCase{"LostTwice", 1, 2, 1, 1, 1, {{3, 101}}, "play", "none", "", false},
        GuideCase{
            "FirstShortBuy", 2, 0, 1, 1, 1, {{3, 101}}, "shortGold summon black", "none", "short", true},
        GuideCase{"MergeTheShortHeroes", 2, 0, 1, 2, 1, {{3, 101}, {2, 101}}, "move", "moveRole", "", false},
        GuideCase{"Merged", 2, 0, 1, 2, 2, {{3, 102}}, "play", "none", "", false},
        GuideCase{"NoShortBuyCount", 2, 0, 1, 0, 1, {{3, 101}}, "", "none", "", false},
        GuideCase{"StageTwoLost", 2, 1, 1, 1, 1, {{3, 101}}, "play", "none", "", false}),
    [](const ::testing::TestParamInfo<GuideCase>& info) { return std::string(info.param.name); });

TEST_F(ShowInfoPurchasesTest, FreePlayShowsTheGoldButtonsOnlyForMoreGoldThanThePrice) {
  FreePlay(1, 0);
  // Half a coin above the short price, so that the short side alone is within reach once the long
  // count of 3 raises the other price.
  Data().userData.gold = page_->GetShortCost() + 0.5;
  Data().userData.longBuysStage = 3;  // dearer than the gold
  page_->RefreshAddButton();
  EXPECT_EQ(Shown(), "shortGold longAd play summon nav");
  EXPECT_TRUE(Data().superAdCountdownRunning) << "a side out of reach starts the countdown";

  // The button needs more gold than the price, while the purchase itself accepts the exact price,
  // as the next test shows. The two comparisons differ at equality, and changing either one breaks
  // a test.
  Data().userData.gold = page_->GetShortCost();
  page_->RefreshAddButton();
  EXPECT_EQ(Shown(), "shortAd longAd play summon nav")
      << "as much gold as the price is not enough to show it";
}

TEST_F(ShowInfoPurchasesTest, AGoldPurchaseTakesThePriceWhenItIsAtMostTheGold) {
  FreePlay(1, 0);
  const double price = page_->GetShortCost();
  Data().userData.gold = price;
  page_->OnShortGoldBtnClicked();
  EXPECT_EQ(Data().userData.gold, 0);
  EXPECT_EQ(Data().userData.shortBuysStage, 2);
  // The new hero goes to cell 2, the second in the placing order after cell 3.
  EXPECT_EQ(Data().userData.board, (Cells{{3, 101}, {2, 101}}));
  EXPECT_EQ(UserData::FromJson(StoredRecord()).gold, 0);
  EXPECT_GT(page_->GetShortCost(), price) << "each gold purchase raises the price";

  page_->OnLongGoldBtnClicked();  // no gold left
  EXPECT_EQ(Data().userData.longBuysStage, 1);
  EXPECT_EQ(Data().userData.board.size(), 2u);
}

// 1000 gold is more than the long price at this count, so the full board is the one thing that
// stops the purchase. No gold is taken, the count stays at 1 and nothing is saved.
TEST_F(ShowInfoPurchasesTest, AGoldPurchaseOnAFullBoardTakesNothing) {
  FreePlay(15, 1000);
  page_->OnLongGoldBtnClicked();
  EXPECT_EQ(Data().userData.gold, 1000);
  EXPECT_EQ(Data().userData.longBuysStage, 1);
  EXPECT_EQ(StoredRecord(), "");
}

// One row for each ad button. `counter` points at a member of UserData, so the same row can check
// the live record and the stored one.
struct AdCase {
  const char* name;
  void (*click)(ShowInfoPage&);
  int32_t heroId;
  int32_t heroes;
  int32_t UserData::*counter;
};

class AdPurchaseTest : public ShowInfoPurchasesTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(AdPurchaseTest, WithoutRewardedAdsEachAdButtonGrantsAtOnce) {
  const AdCase& c = GetParam();
  Data().rewardedAdsEnabled = false;
  FreePlay(0, 0);
  c.click(*page_);
  EXPECT_EQ(HeroesOf(c.heroId), c.heroes);
  EXPECT_EQ(Data().userData.*c.counter, 1);
  EXPECT_EQ(UserData::FromJson(StoredRecord()).*c.counter, 1);
  EXPECT_TRUE(host_->AdRequests().empty());
  // Both counts start at 1, so a sum of 2 means that neither has moved.
  EXPECT_EQ(Data().userData.shortBuysStage + Data().userData.longBuysStage, 2) << "ad heroes leave the price";
}

INSTANTIATE_TEST_SUITE_P(
    Ads, AdPurchaseTest,
    ::testing::Values(AdCase{"ShortTwo", [](ShowInfoPage& page) { page.OnShortAdBtnClicked(); }, 101, 2,
                             &UserData::short2Count},
                      AdCase{"LongTwo", [](ShowInfoPage& page) { page.OnLongAdBtnClicked(); }, 201, 2,
                             &UserData::long2Count},
                      AdCase{"ShortFour", [](ShowInfoPage& page) { page.OnShortSuperAdBtnClicked(); }, 101, 4,
                             &UserData::short4Count},
                      AdCase{"LongFour", [](ShowInfoPage& page) { page.OnLongSuperAdBtnClicked(); }, 201, 4,
                             &UserData::long4Count}),
    [](const ::testing::TestParamInfo<AdCase>& info) { return std::string(info.param.name); });

TEST_F(ShowInfoPurchasesTest, AnAdPurchasePaysOnceTheVideoHasBeenWatched) {
  FreePlay(0, 0);
  // The outcome is queued before the click because the page asks for the video at once. The heroes
  // must not arrive until frames have run and the host has reported the reward.
  host_->QueueAdOutcome(host::AdOutcome::Reward);
  page_->OnLongAdBtnClicked();
  EXPECT_EQ(host_->AdRequests().size(), 1u);
  EXPECT_EQ(HeroesOf(201), 0);
  engine_.RunSeconds(1);
  EXPECT_EQ(HeroesOf(201), 2);
  EXPECT_EQ(Data().userData.long2Count, 1);
}

TEST_F(ShowInfoPurchasesTest, ATwoHeroPurchaseWithOneFreeCellPlacesOneAndStillCounts) {
  Data().rewardedAdsEnabled = false;
  FreePlay(14, 0);
  // Two heroes are due but one cell is left: one is placed, the other is dropped without an error,
  // and the purchase counts once.
  page_->OnShortAdBtnClicked();
  EXPECT_EQ(LiveOwnHeroes(), 15u);
  EXPECT_EQ(Data().userData.short2Count, 1);
}

TEST_F(ShowInfoPurchasesTest, FifteenHeroesHideThePurchaseGroup) {
  FreePlay(14, 1000);
  EXPECT_EQ(Shown(), "shortGold longGold play summon nav");
  Data().userData.board[15] = 101;
  page_->RebuildBoard();
  EXPECT_EQ(Shown(), "shortGold longGold play nav") << "the buttons stay as they were";
}

TEST_F(ShowInfoPurchasesTest, TheSuperOfferPicksOneSideAndNeedsAFullCountdownAgain) {
  Data().rewardedAdsEnabled = false;
  FreePlay(1, 0);
  EXPECT_TRUE(Data().superAdCountdownRunning);
  // The frame run by Board has already taken 1/45 s off the 60.
  EXPECT_NEAR(Data().superAdTimeLeft, 60 - 1.0f / 45, 1e-4) << "started at 60, one frame counted";
  EXPECT_EQ(Shown(), "shortAd longAd play summon nav");

  Data().superAdTimeLeft = -0.01f;  // as the page's frames count it down
  page_->RefreshAddButton();
  // With no gold both sides are out of reach and either may be picked, so the test reads the
  // choice and builds its expectations from it.
  const std::string side = Data().superAdOffer;
  ASSERT_TRUE(side == "short" || side == "long") << side;
  const std::string other = side == "short" ? "long" : "short";
  const std::string offered = side == "short" ? "shortSuper longAd shortProgress play summon nav"
                                              : "shortAd longSuper longProgress play summon nav";
  EXPECT_EQ(Shown(), offered);
  EXPECT_FALSE(page_->playBtn->gameObject()->GetComponent<engine::Animator>()->enabled());
  // The progress part belongs to the refresh that creates the offer. A second refresh keeps the
  // side but hides that part.
  page_->RefreshAddButton();
  EXPECT_EQ(Data().superAdOffer, side) << "an offer stays";
  EXPECT_EQ(Shown().find("Progress"), std::string::npos) << "and is no longer new";

  if (side == "short")
    page_->OnShortSuperAdBtnClicked();
  else
    page_->OnLongSuperAdBtnClicked();
  // One hero from the start and four from the offer.
  EXPECT_EQ(LiveOwnHeroes(), 5u);
  EXPECT_EQ(Data().superAdOffer, "");
  EXPECT_EQ(Data().superAdTimeLeft, 60);
  EXPECT_EQ(Shown(), "shortAd longAd play summon nav");
  // Just above zero must not be enough; the offer above came with the time below it.
  Data().superAdTimeLeft = 0.01f;
  page_->RefreshAddButton();
  EXPECT_EQ(Data().superAdOffer, "") << "not before the full 60 s";
  EXPECT_TRUE(page_->playBtn->gameObject()->GetComponent<engine::Animator>()->enabled());
}

struct OfferCase {
  const char* name;
  int32_t shortBuys, longBuys;
  const char* offer;
};

class SuperOfferSideTest : public ShowInfoPurchasesTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(SuperOfferSideTest, TheSideOutOfReachIsOffered) {
  const OfferCase& c = GetParam();
  Data().userData.shortBuysStage = c.shortBuys;
  Data().userData.longBuysStage = c.longBuys;
  FreePlay(1, 0);
  // Covers the cheaper side and little more. With counts 4 and 1 the short price is out of reach,
  // so "short" is offered; with 1 and 1 the same gold has to cover both prices and no offer is
  // made.
  Data().userData.gold = std::min(page_->GetShortCost(), page_->GetLongCost()) + 0.5;
  // Set right before the refresh, so no frame can change it in between.
  Data().superAdTimeLeft = 0;
  page_->RefreshAddButton();
  EXPECT_EQ(Data().superAdOffer, c.offer);
}

INSTANTIATE_TEST_SUITE_P(Offers, SuperOfferSideTest,
                         ::testing::Values(OfferCase{"Short", 4, 1, "short"}, OfferCase{"Long", 1, 4, "long"},
                                           OfferCase{"Neither", 1, 1, ""}),
                         [](const ::testing::TestParamInfo<OfferCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ShowInfoPurchasesTest, ASummonedHeroIsShownAloneForItsShow) {
  FreePlay(2, 0);
  page_->goldbg->SetActive(true);
  page_->diamondbg->SetActive(true);
  page_->SummonHero(105);
  engine_.RunFrames(1);
  // Cells 3 and 2 are taken, so the summoned hero lands on 4, the third in the order, and the
  // camera state checked below carries the same number.
  Role* summoned = OwnAt(4);
  ASSERT_NE(summoned, nullptr);
  EXPECT_EQ(summoned->roleData.ID, 105);
  EXPECT_FALSE(page_->inputEnabled);
  EXPECT_FALSE(page_->info->activeSelf());
  EXPECT_FALSE(page_->goldbg->activeSelf() || page_->diamondbg->activeSelf());
  EXPECT_FALSE(OwnAt(3)->gameObject()->activeSelf());
  EXPECT_EQ(Find("CameraRoot")->GetComponent<engine::Animator>()->GetCurrentStateName(), "upgrade4");
  engine_.RunSeconds(4.1);
  EXPECT_FALSE(page_->inputEnabled);
  engine_.RunSeconds(0.2);
  EXPECT_TRUE(page_->inputEnabled);
  EXPECT_TRUE(page_->info->activeSelf() && page_->goldbg->activeSelf() && page_->diamondbg->activeSelf());
  EXPECT_TRUE(OwnAt(3)->gameObject()->activeSelf());
}

TEST_F(ShowInfoPurchasesTest, AFirstDiamondPurchaseGivesItsHeroesASecondLater) {
  FreePlay(0, 0);
  PayData gift;
  gift.ID = 99;
  gift.type = true;
  gift.gift1 = "104,201";
  Data().payTable[99] = gift;
  PayData plain = gift;
  // A row with `type` false gives no heroes, although its gift text is the same. Both rows are
  // bought together, so a gift from 98 would add heroes to the final board.
  plain.type = false;
  Data().payTable[98] = plain;
  engine::LogCapture log;
  page_->BuyDiamondFirstTime(98);
  page_->BuyDiamondFirstTime(99);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "qorv buy success:99"));
  engine_.RunSeconds(0.9);
  EXPECT_TRUE(Data().userData.board.empty());
  engine_.RunSeconds(0.2);
  // The comma-separated ids are placed in the order they are written: 104 takes cell 3 and 201
  // takes cell 2.
  EXPECT_EQ(Data().userData.board, (Cells{{3, 104}, {2, 201}}));
}

}  // namespace
