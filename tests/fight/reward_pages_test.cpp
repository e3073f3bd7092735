// The pages that pay gold: the new hero, the offline earnings and the extra
// cash. What each offers, when it pays and closes, and that each pays once
// whatever the taps and the video reports.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "reward_pages_fixture.h"

namespace {

// --- New hero --------------------------------------------------------------

TEST_F(RewardPagesTest, ALevelOneHeroShowsItsValuesWithoutGainLines) {
  // The capture has to be in place before the page opens, because the line is logged while it
  // opens.
  engine::LogCapture log;
  NewRolePage* page = Open<NewRolePage>({int32_t(101)});
  ASSERT_NE(page, nullptr);
  const RoleData& row = Data().roleTable.at(101);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "qorv new role id 101"));
  EXPECT_EQ(page->roleId, 101);
  EXPECT_EQ(page->name->text(), Data().GetLanguageText(row.roleName));
  EXPECT_EQ(page->lifeLabel->text(), GameUtils::FormatThousands(row.lifeValueShow));
  EXPECT_EQ(page->attackLabel->text(), GameUtils::FormatThousands(row.attackValueShow));
  EXPECT_EQ(page->icon->overrideSprite(), ResourceLoader::Instance().GetAsset<engine::Sprite>(row.icon));
  // The comparison above would also hold if both sprites were null, so the icon must be shown to
  // exist.
  EXPECT_NE(page->icon->overrideSprite(), nullptr);
  EXPECT_FALSE(page->lifeAdd->activeSelf());
  EXPECT_FALSE(page->attackAdd->activeSelf());
}

// The gain is this level's value less that of the level below: 1500 - 900 reads "+600", while 2500
// - 900 = 1600 is rounded to "+2K". The attack gain is 50 - 20 = 30 in both cases.
TEST_F(RewardPagesTest, AHigherLevelShowsItsGainsOverTheLevelBelowInThousands) {
  struct Case {
    double life, lowerLife;
    const char* shown;
  };
  for (const Case& c : {Case{1500, 900, "+600"}, Case{2500, 900, "+2K"}}) {
    SCOPED_TRACE(c.shown);
    // The rows are changed before the page opens, since its labels are filled from them then.
    Data().roleTable.at(102).lifeValueShow = c.life;
    Data().roleTable.at(101).lifeValueShow = c.lowerLife;
    Data().roleTable.at(102).attackValueShow = 50;
    Data().roleTable.at(101).attackValueShow = 20;
    NewRolePage* page = Open<NewRolePage>({int32_t(102)});
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->lifeAdd->activeSelf());
    EXPECT_TRUE(page->attackAdd->activeSelf());
    EXPECT_EQ(page->lifeAddLabel->text(), c.shown);
    EXPECT_EQ(page->attackAddLabel->text(), "+30");
    // Closes this case's page and lets a frame remove it, so that the next case opens one on the
    // changed rows.
    page->OnThanksClicked();
    engine_.RunFrames(1);
  }
}

TEST_F(RewardPagesTest, TheNewHeroOffersTheStageBonusTimesItsBuff) {
  // The bonus of 2000 times the buff of 2 makes 4000, which this page writes out in full and not
  // as "4K".
  Stage(7, 2000, 2);
  NewRolePage* page = Open<NewRolePage>({int32_t(101)});
  EXPECT_EQ(page->rewardCash, 4000);
  EXPECT_EQ(page->gold->text(), "4000");
}

TEST_F(RewardPagesTest, TheThanksButtonShowsAfterTwoSecondsAndClosesWithoutGold) {
  NewRolePage* page = Open<NewRolePage>({int32_t(101)});
  EXPECT_FALSE(page->thanksBtn->gameObject()->activeSelf());
  // The two checks, at 1.9 and 2.1 seconds, stand on either side of the two-second delay.
  engine_.RunSeconds(1.9);
  EXPECT_FALSE(page->thanksBtn->gameObject()->activeSelf());
  engine_.RunSeconds(0.2);
  EXPECT_TRUE(page->thanksBtn->gameObject()->activeSelf());
  engine::LogCapture log;
  Press(page->thanksBtn);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "qorv show"));
  engine_.RunFrames(1);
  EXPECT_FALSE(IsOpen<NewRolePage>());
  EXPECT_EQ(Paid(), 0);
}

TEST_F(RewardPagesTest, WithVideosOffTheNewHeroPaysAtOnceCountsAWheelAndCloses) {
  Stage(7, 2000, 2);
  Data().rewardedAdsEnabled = false;
  const int32_t wheels = Data().userData.wheelCount;
  NewRolePage* page = Open<NewRolePage>({int32_t(101)});
  Press(page->seeAd);
  EXPECT_EQ(Paid(), 4000);
  // No frame has run since the tap, so the gold must have been saved in the same call that paid
  // it.
  EXPECT_EQ(StoredPaid(), 4000);
  EXPECT_EQ(Data().userData.wheelCount, wheels + 1);
  // With videos off, the host must not even be asked for one.
  EXPECT_TRUE(host_->AdRequests().empty());
  // The page leaves only when a frame runs, so its button can still be pressed here. The payment
  // and not the closing has to block the second claim.
  Press(page->seeAd);
  EXPECT_EQ(Paid(), 4000) << "a tap before the page has gone pays nothing more";
  engine_.RunFrames(1);
  EXPECT_FALSE(IsOpen<NewRolePage>());
}

// --- Offline earnings ------------------------------------------------------

TEST_F(RewardPagesTest, FourHoursOnABonusOf500OfferTwoThousandOnceOrFourThousandForAVideo) {
  // Four hours at 500 make 2000, and the video doubles that to 4000.
  Stage(5, 500);
  OffLinePage* page = Open<OffLinePage>({int32_t(4)});
  EXPECT_EQ(page->offlineHours, 4);
  EXPECT_EQ(page->goldCount->text(), "2000");
  EXPECT_NE(page->hoursLabel->text().find('4'), std::string::npos) << page->hoursLabel->text();
  Press(page->getBtn);
  EXPECT_EQ(Paid(), 2000);
  EXPECT_EQ(StoredPaid(), 2000);
  EXPECT_TRUE(Playing(page->getGold));
  // Each claim has its own gold animation; the plain one must leave the video's hidden.
  EXPECT_FALSE(page->getGoldAd->gameObject()->activeSelf());

  // Closes by hand instead of waiting out the delay after a claim, then opens a fresh offer. The
  // gold of the first page stays, so the total below is 2000 + 4000.
  page->OnCloseClicked();
  engine_.RunFrames(1);
  Data().rewardedAdsEnabled = false;
  page = Open<OffLinePage>({int32_t(4)});
  Press(page->adBtn);
  EXPECT_EQ(Paid(), 2000 + 4000);
  EXPECT_TRUE(Playing(page->getGoldAd));
}

TEST_F(RewardPagesTest, AnHourOnABonusWithAFractionReadsInThousandsAndPaysExactly) {
  // The label is shortened but the payment is not: 12345.6 reads "12K" and pays 12345.6, so the
  // amount must never be taken back from the text.
  Stage(5, 12345.6);
  OffLinePage* page = Open<OffLinePage>({int32_t(1)});
  EXPECT_EQ(page->goldCount->text(), "12K");
  Press(page->getBtn);
  EXPECT_DOUBLE_EQ(Paid(), 12345.6);
}

TEST_F(RewardPagesTest, CollectPaysOnceAndClosesOneAndAHalfSecondsLater) {
  Stage(5, 500);
  OffLinePage* page = Open<OffLinePage>({int32_t(2)});
  Press(page->getBtn);
  engine_.RunSeconds(1.4);
  // This late tap must neither pay again nor start the wait anew. The page closes between 1.4 and
  // 1.6 seconds after the first tap; a restarted wait would keep it open until 2.9.
  Press(page->getBtn);
  EXPECT_EQ(Paid(), 1000);
  EXPECT_TRUE(IsOpen<OffLinePage>());
  engine_.RunSeconds(0.2);
  EXPECT_FALSE(IsOpen<OffLinePage>());
  EXPECT_EQ(Paid(), 1000);
}

TEST_F(RewardPagesTest, WithVideosOffTheDoubleClaimPaysAtOnceAndClosesAfterSevenTenths) {
  Stage(5, 500);
  Data().rewardedAdsEnabled = false;
  OffLinePage* page = Open<OffLinePage>({int32_t(3)});
  Press(page->adBtn);
  EXPECT_EQ(Paid(), 3000);
  // The checks at 0.6 and 0.8 seconds stand on either side of the 0.7 second delay, which is
  // shorter than the one after a plain collect.
  engine_.RunSeconds(0.6);
  EXPECT_TRUE(IsOpen<OffLinePage>());
  engine_.RunSeconds(0.2);
  EXPECT_FALSE(IsOpen<OffLinePage>());
}

// The two claim buttons share one offer: whichever pays first closes it for
// the other, even while the page is still closing.
TEST_F(RewardPagesTest, TheFirstOfflineClaimTakenClosesTheOfferForTheOther) {
  // Two hours at 500 make 1000 for collect and 2000 for the video, so the amount paid tells which
  // claim won, and 3000 would mean that both did.
  Stage(5, 500);
  struct Case {
    const char* what;
    std::function<void(OffLinePage&)> play;
    double paid;
  };
  const Case cases[] = {
      {"collect, then the video button while closing",
       [this](OffLinePage& p) {
         Press(p.getBtn);
         // The outcome is queued before the tap, so that a video would be rewarded if the closed
         // offer still let one start.
         host_->QueueAdOutcome(host::AdOutcome::Reward);
         Press(p.adBtn);
         engine_.RunSeconds(0.5);
       },
       1000},
      {"the video paid, then collect while closing",
       [this](OffLinePage& p) {
         host_->QueueAdOutcome(host::AdOutcome::Reward);
         Press(p.adBtn);
         engine_.RunSeconds(0.2);
         Press(p.getBtn);
       },
       2000},
      {"collect while the video plays, then its report",
       [this](OffLinePage& p) {
         // With no outcome queued, the request stays open until the test answers it, which leaves
         // room for a collect in between.
         Press(p.adBtn);  // no answer yet
         Press(p.getBtn);
         // The reward arrives for an offer already taken. The page is still there, as no frame has
         // run, so only the claim already made can turn the report away.
         host::Host::Answer(host_->AdRequests().back(), host::AdOutcome::Reward);
         engine_.RunSeconds(0.5);
       },
       1000},
      {"a skipped video, then collect",
       [this](OffLinePage& p) {
         // A skipped video takes nothing, so the offer must stay open and collect must still pay
         // its 1000.
         host_->QueueAdOutcome(host::AdOutcome::Skip);
         Press(p.adBtn);
         engine_.RunSeconds(0.5);
         Press(p.getBtn);
       },
       1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gold adds up over the cases, so each one is measured from its own start and not from the
    // fixture's.
    const double before = Data().userData.gold;
    OffLinePage* page = Open<OffLinePage>({int32_t(2)});
    c.play(*page);
    // Long enough for both closing delays, 0.7 and 1.5 seconds, and for a second payment to show
    // itself.
    engine_.RunSeconds(2);
    EXPECT_FALSE(IsOpen<OffLinePage>());
    EXPECT_EQ(Data().userData.gold - before, c.paid);
  }
}

// --- Extra cash ------------------------------------------------------------

TEST_F(RewardPagesTest, TheExtraCashOffersTheDearerHeroPrice) {
  Data().userData.stage = 5;
  StageData& row = Data().stageTable.at(5);
  // With the coefficient at 0 and the rate at 100, each further buy adds 100 to the price: 13 buys
  // give 1200 and 16 give 1500. The larger count comes once on each side, so an offer that looked
  // at one side alone would fail a case.
  row.buyCoefficient = 0;
  row.buyRate = 100;
  struct Case {
    int64_t shortBuys, longBuys;
    const char* shown;
  };
  for (const Case& c : {Case{13, 16, "1500"}, Case{16, 13, "1500"}, Case{13, 13, "1200"}}) {
    SCOPED_TRACE(c.shown);
    Data().userData.shortBuysStage = c.shortBuys;
    Data().userData.longBuysStage = c.longBuys;
    ExtraCashPage* page = Open<ExtraCashPage>();
    EXPECT_EQ(page->reward->text(), c.shown);
    EXPECT_TRUE(page->closeBox->activeSelf());
    EXPECT_FALSE(page->openBox->activeSelf());
    Press(page->closeBtn);
    // The page goes on the next frame, and the next case must start its own page to get its own
    // price.
    engine_.RunFrames(1);
    EXPECT_FALSE(IsOpen<ExtraCashPage>());
  }
  EXPECT_EQ(Paid(), 0) << "closing pays nothing";
}

TEST_F(RewardPagesTest, WithVideosOffCollectOpensTheBoxPaysAndClosesOneAndAHalfSecondsLater) {
  Data().rewardedAdsEnabled = false;
  ExtraCashPage* page = Open<ExtraCashPage>();
  const double offer = page->rewardCash;
  // An offer of zero would make the payment checks below hold even if nothing were paid.
  ASSERT_GT(offer, 0);
  Press(page->collectBtn);
  // The second tap comes with no frame between, while the box is already open, and must add
  // nothing.
  Press(page->collectBtn);
  EXPECT_EQ(Paid(), offer);
  EXPECT_EQ(StoredPaid(), offer);
  EXPECT_FALSE(page->closeBox->activeSelf());
  EXPECT_TRUE(page->openBox->activeSelf());
  EXPECT_TRUE(Playing(page->getGold));
  engine_.RunSeconds(1.4);
  EXPECT_TRUE(IsOpen<ExtraCashPage>());
  engine_.RunSeconds(0.2);
  EXPECT_FALSE(IsOpen<ExtraCashPage>());
}

TEST_F(RewardPagesTest, TheExtraCashOfferIsFixedWhenThePageStarts) {
  ExtraCashPage* page = Open<ExtraCashPage>();
  const double offer = page->rewardCash;
  // More buys would raise the price, but the page must pay the amount it showed and not work it
  // out again at the tap.
  Data().userData.shortBuysStage += 10;
  Data().userData.longBuysStage += 10;
  Data().rewardedAdsEnabled = false;
  Press(page->collectBtn);
  EXPECT_EQ(Paid(), offer);
}

// --- Every page: the video and what comes after it -------------------------

enum class Which { NewRole, OffLine, ExtraCash };

// One row of the video table: how the video ends, how often it is asked for, and whether gold must
// come of it.
struct VideoCase {
  const char* name;
  Which page;
  host::AdOutcome outcome;
  // Two taps come in the same frame, each with its own queued outcome.
  int taps;   // on the video button
  bool paid;  // the page's video amount, once
};

// Runs one check over all three pages, which differ only in how they are opened, in their video
// button and in the amount.
class RewardVideoTest : public RewardPagesTest, public ::testing::WithParamInterface<VideoCase> {
 protected:
  // Opens the page; returns its video button and the amount a video pays.
  std::pair<engine::Button*, double> OpenPage(Which which) {
    // The new hero pays 500 x 2 = 1000 through the buff. The offline page leaves the buff out: two
    // hours at 500, doubled for the video, make 2000, where the buff would make 4000.
    Stage(5, 500, 2);
    switch (which) {
      case Which::NewRole:
        return {Open<NewRolePage>({int32_t(101)})->seeAd, 1000};
      case Which::OffLine:
        return {Open<OffLinePage>({int32_t(2)})->adBtn, 2000};
      case Which::ExtraCash:
        // The same price rule as in the extra cash test above: 13 buys at a rate of 100 cost 1200.
        Data().stageTable.at(5).buyCoefficient = 0;
        Data().stageTable.at(5).buyRate = 100;
        Data().userData.shortBuysStage = 13;
        return {Open<ExtraCashPage>()->collectBtn, 1200};
    }
    // None of the three values gets here; the null button would fail in Press.
    return {};
  }
  static bool AnyOpen() { return IsOpen<NewRolePage>() || IsOpen<OffLinePage>() || IsOpen<ExtraCashPage>(); }
};

TEST_P(RewardVideoTest, AVideoPaysItsAmountOnceOrNothing) {
  const VideoCase& c = GetParam();
  auto [button, amount] = OpenPage(c.page);
  for (int i = 0; i < c.taps; ++i) {
    // The outcome must be waiting before the tap that asks for it. With two taps of DoubleReport
    // as many as four reports could come in, and still one amount may be paid.
    host_->QueueAdOutcome(c.outcome);
    Press(button);
  }
  // Outlasts the longest closing delay, so a paid page has had time to go and one still open is
  // really waiting.
  engine_.RunSeconds(3);
  EXPECT_EQ(Paid(), c.paid ? amount : 0);
  EXPECT_EQ(StoredPaid(), c.paid ? amount : 0);
  EXPECT_EQ(AnyOpen(), !c.paid) << "a paid page closes itself; an unpaid one waits";
}

// The names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Videos, RewardVideoTest,
    ::testing::Values(
        VideoCase{"NewRoleReward", Which::NewRole, host::AdOutcome::Reward, 1, true},
        VideoCase{"NewRoleDoubleReport", Which::NewRole, host::AdOutcome::DoubleReport, 1, true},
        VideoCase{"NewRoleTwoVideos", Which::NewRole, host::AdOutcome::DoubleReport, 2, true},
        VideoCase{"NewRoleSkip", Which::NewRole, host::AdOutcome::Skip, 1, false},
        VideoCase{"NewRoleFail", Which::NewRole, host::AdOutcome::Fail, 1, false},
        VideoCase{"OffLineReward", Which::OffLine, host::AdOutcome::Reward, 1, true},
        VideoCase{"OffLineDoubleReport", Which::OffLine, host::AdOutcome::DoubleReport, 1, true},
        VideoCase{"OffLineTwoTaps", Which::OffLine, host::AdOutcome::DoubleReport, 2, true},
        VideoCase{"OffLineSkip", Which::OffLine, host::AdOutcome::Skip, 1, false},
        VideoCase{"OffLineFail", Which::OffLine, host::AdOutcome::Fail, 1, false},
        VideoCase{"ExtraCashReward", Which::ExtraCash, host::AdOutcome::Reward, 1, true},
        VideoCase{"ExtraCashDoubleReport", Which::ExtraCash, host::AdOutcome::DoubleReport, 1, true},
        VideoCase{"ExtraCashTwoTaps", Which::ExtraCash, host::AdOutcome::DoubleReport, 2, true},
        VideoCase{"ExtraCashSkip", Which::ExtraCash, host::AdOutcome::Skip, 1, false},
        VideoCase{"ExtraCashFail", Which::ExtraCash, host::AdOutcome::Fail, 1, false}),
    [](const ::testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

// The report comes back after its page has gone, so the callback must neither pay nor count on the
// page being there.
TEST_F(RewardVideoTest, ACloseWhileTheVideoPlaysLeavesItsLaterReportPayingNothing) {
  for (Which which : {Which::NewRole, Which::OffLine, Which::ExtraCash}) {
    SCOPED_TRACE(int(which));
    auto [button, amount] = OpenPage(which);
    Press(button);  // the video plays: no answer yet
    // Only one of the three is open, so one of these lines acts. The new hero's thanks button is
    // still hidden this early, so its handler is called directly.
    if (auto* page = UIManager::Instance().FindActiveOf<NewRolePage>()) page->OnThanksClicked();
    if (auto* page = UIManager::Instance().FindActiveOf<OffLinePage>()) Press(page->closeBtn);
    if (auto* page = UIManager::Instance().FindActiveOf<ExtraCashPage>()) Press(page->closeBtn);
    engine_.RunFrames(1);
    EXPECT_FALSE(AnyOpen());
    // The latest request belongs to this pass; the requests of the earlier passes are already
    // answered.
    host::Host::Answer(host_->AdRequests().back(), host::AdOutcome::Reward);
    engine_.RunSeconds(1);
    // Counted from the fixture's starting gold, so a payment in an earlier pass would show here
    // too.
    EXPECT_EQ(Paid(), 0);
  }
}

}  // namespace
