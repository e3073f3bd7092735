// The fight result page: the rewards of a win and of a loss, the wheel's
// sectors on screen and in the pay, the two looks, the video stop, the
// no-thanks close, the scenery change, the interstitial and the A/B gaps,
// and every reward paid once whatever the taps and reports.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_manager.h"
#include "engine/effects/skeletal_animation.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "fight/battle_manager.h"
#include "fight/game_over_page.h"
#include "fight/page_effects.h"
#include "fight/wheel_sectors.h"
#include "framework/message_center.h"
#include "host/host.h"
#include "services/activity_bridge.h"
#include "show_info_page_fixture.h"

namespace {

// Opens the result page as a won or lost fight would, steers its wheel by hand, and reads the
// outcome from the user data, the stored record, the ad requests, the sound journal and the
// messages sent on closing.
class GameOverPageTest : public ShowInfoPageTest {
 protected:
  void SetUp() override {
    ShowInfoPageTest::SetUp();
    // A closing page sends one of these two messages. Recording them in order shows both which one
    // was sent and whether the page closed more than once.
    for (const char* message : {"ShowShowInfoPage", "ShowChangeScene"})
      MessageCenter::Instance().AddListener(
          message, engine::Delegate<>([this, message] { messages_.push_back(message); }, &listener_), 0);
    // Closes the interstitial gate, so that a test sees such a request only after opening the gate
    // itself.
    GameManager::Instance().interstitialAllowed = false;
  }

  // The page as the battle manager opens it, past its first frame.
  GameOverPage& Open(bool isWin, float share) {
    UIManager::Instance().PushPage<GameOverPage>({isWin, share});
    // The page picks its outcome and pays in its first frame, so rewards and labels can be read
    // once this has run.
    engine_.RunFrames(1);
    auto* page = UIManager::Instance().FindActiveOf<GameOverPage>();
    EXPECT_NE(page, nullptr);
    return *page;
  }
  // A won stage `won` whose row pays `bonus` x `factor` and `diamonds`.
  GameOverPage& Win(int32_t won, double bonus, int32_t factor, int32_t diamonds) {
    StageData& row = Data().stageTable.at(won);
    row.bonus = bonus, row.bonusBuff = factor, row.diamond = diamonds;
    // A won fight has already moved the player on when the page opens. The page must therefore
    // look one stage back for its row: with stage 5 stored it shows and pays stage 4.
    Data().userData.stage = won + 1;
    return Open(true, 1);
  }
  // After a loss the stored stage is still the one that was fought. The pay is the bonus times the
  // share: a bonus of 1000 at 0.5 gives 500, the base of the wheel rewards in the tests below.
  GameOverPage& Lose(int32_t stage, double bonus, float share) {
    Data().stageTable.at(stage).bonus = bonus;
    Data().userData.stage = stage;
    return Open(false, share);
  }
  // Stops the wheel's turn and sets the pointer to `angle`, as it reads on
  // the next frame.
  void PointAt(GameOverPage& page, float angle) {
    // The tween must go first, or it would turn the pointer away from the angle during the next
    // frame. That frame is needed too, since the page works out its multiplier, reward and label
    // from the pointer once a frame.
    page.spinTween.Kill();
    page.pointer->SetLocalEulerAngles({0, 0, angle});
    engine_.RunFrames(1);
  }
  static bool Open() { return UIManager::Instance().FindActiveOf<GameOverPage>() != nullptr; }
  std::string CameraState() {
    return Find("CameraRoot")->GetComponent<engine::Animator>()->GetCurrentStateName();
  }
  size_t Requests(host::AdKind kind) const {
    size_t n = 0;
    for (const auto& request : host_->AdRequests()) n += request.kind == kind;
    return n;
  }
  // Matches a part of the clip's path, so callers can leave out the extension. The cast to a
  // reference throws if the engine runs on another audio device than the recording one.
  size_t Played(const std::string& clip) {
    size_t n = 0;
    for (const auto& e : dynamic_cast<engine::RecordingDevice&>(engine_.Audio()).Journal())
      n += e.kind == engine::RecordingDevice::Event::Kind::Play && e.clip.find(clip) != std::string::npos;
    return n;
  }

  // Walks up the parents from the part itself, so the root counts as below itself, and a null part
  // gives false.
  static bool Below(const engine::GameObject* part, const engine::GameObject* root) {
    for (; part; part = part->parent())
      if (part == root) return true;
    return false;
  }

  std::vector<std::string> messages_;
  engine::Object listener_;
};

TEST_F(GameOverPageTest, AWonStageFourPaysItsBonusTimesItsFactorAndItsDiamondsAtOnce) {
  Data().userData.gold = 100;
  Data().userData.diamonds = 5;
  // Money left over from the fight must be cleared without being paid on top: the gold ends at 100
  // + 1000 x 3 = 3100, not 3142.
  BattleManager::Instance().earnedMoney = 42;
  GameOverPage& page = Win(4, 1000, 3, 2);
  EXPECT_EQ(page.stageId, 4);
  EXPECT_EQ(page.victoryReward->text(), "+3000");
  EXPECT_EQ(page.scaleText->text(), "x3");
  EXPECT_TRUE(page.pastNode->activeSelf());
  EXPECT_EQ(page.diamondCount->text(), "+2");
  EXPECT_TRUE(page.victoryNode->activeSelf());
  EXPECT_FALSE(page.failNode->activeSelf());
  EXPECT_TRUE(page.victoryIcon->activeSelf());
  EXPECT_FALSE(page.failedIcon->activeSelf());
  EXPECT_EQ(Data().userData.gold, 3100);
  EXPECT_EQ(Data().userData.diamonds, 7);
  EXPECT_EQ(BattleManager::Instance().earnedMoney, 0);
  // Reads the saved record back instead of the live data, since a player may quit the game before
  // pressing a button.
  const UserData stored = UserData::FromJson(StoredRecord());
  EXPECT_EQ(stored.gold, 3100) << "saved before any button";
  EXPECT_EQ(stored.diamonds, 7);
  EXPECT_EQ(engine_.Prefs().GetInt("SAVE_PIC", 0), 1) << "a won fight counts toward the rating offer";
}

TEST_F(GameOverPageTest, AFactorOfOneHidesTheMark) {
  GameOverPage& page = Win(1, 10, 1, 2);
  EXPECT_FALSE(page.pastNode->activeSelf());
  EXPECT_EQ(page.victoryReward->text(), "+10");
}

// The battle manager opens the page during a frame's updates, so that frame
// draws it before its start has picked an outcome: it must show neither.
TEST_F(GameOverPageTest, TheFrameThePageOpensInShowsNoOutcomeYet) {
  Data().userData.stage = 2;
  for (const bool isWin : {true, false}) {
    SCOPED_TRACE(isWin ? "win" : "loss");
    // Pushed directly, because the helper Open runs a frame and would skip the very state checked
    // here.
    UIManager::Instance().PushPage<GameOverPage>({isWin, 0.5f});
    auto* page = UIManager::Instance().FindActiveOf<GameOverPage>();
    ASSERT_NE(page, nullptr);
    for (engine::GameObject* shown :
         {page->victoryNode.Get(), page->failNode.Get(), page->victoryIcon.Get(), page->failedIcon.Get()})
      EXPECT_FALSE(shown->activeInHierarchy()) << shown->name();
    engine_.RunFrames(1);
    EXPECT_EQ(page->victoryNode->activeSelf(), isWin);
    EXPECT_EQ(page->failNode->activeSelf(), !isWin);
    EXPECT_EQ(page->victoryIcon->activeSelf(), isWin);
    EXPECT_EQ(page->failedIcon->activeSelf(), !isWin);
    // Removes the page and lets a frame pass, so the next round finds a new page and not this one.
    UIManager::Instance().PopPage("GameOverPage");
    engine_.RunFrames(1);
  }
}

TEST_F(GameOverPageTest, ALossPaysTheShareOfTheBonusAndShowsWholePercent) {
  struct Case {
    float share;
    double paid;
    const char* percent;
  };
  // The share is a float, and 0.756f is not exactly 0.756. The expected pay is computed from the
  // same float, since a plain 756 would miss the comparison. The percent is cut, not rounded: 75.6
  // shows as 75%.
  for (const Case& c :
       {Case{0.75f, 750, "75%"}, Case{0.756f, 1000 * double(0.756f), "75%"}, Case{0, 0, "0%"}}) {
    SCOPED_TRACE(c.percent);
    Data().userData.gold = 0;
    GameOverPage& page = Lose(3, 1000, c.share);
    EXPECT_DOUBLE_EQ(Data().userData.gold, c.paid);
    EXPECT_EQ(page.failedReward->text(), "+" + GameUtils::FormatBigNumber(c.paid));
    EXPECT_EQ(page.percentText->text(), c.percent);
    EXPECT_FLOAT_EQ(page.failProgress->fillAmount(), c.share);
    EXPECT_FALSE(page.victoryNode->activeSelf());
    EXPECT_TRUE(page.failNode->activeSelf());
    EXPECT_TRUE(page.failedIcon->activeSelf());
    // The page opens by itself after a fight, so it must not make the sound of a button.
    EXPECT_EQ(Played("Audio/click"), 0u);
    UIManager::Instance().PopPage("GameOverPage");
    engine_.RunFrames(1);
  }
  EXPECT_EQ(engine_.Prefs().GetInt("SAVE_PIC", 0), 0) << "losses are not counted";
}

TEST_F(GameOverPageTest, EverySectorPaysItsTableValueFromItsMiddleToBothEdges) {
  GameOverPage& page = Lose(3, 1000, 0.5f);
  for (bool blue : {true, false}) {
    page.blueWheel = blue;
    for (int sector = 0; sector < WheelSectors::kCount; ++sector) {
      const int32_t expected = blue ? WheelSectors::blueTable[sector] : WheelSectors::orangeTable[sector];
      // The pointer's angle grows anticlockwise while the sectors are numbered clockwise, so the
      // middle of sector k is at 360 - 45k: sector 1 at 315, sector 7 at 45. The remainder brings
      // sector 0 from 360 to 0.
      const float middle = std::fmod(360.0f - 45.0f * sector, 360.0f);
      // The upper edge belongs to the sector, the lower edge to the next one.
      for (float angle : {middle, middle + 22.5f, middle - 22.4f, middle - 360.0f, middle + 22.5f - 720.0f}) {
        SCOPED_TRACE(std::to_string(sector) + " at " + std::to_string(angle) + (blue ? " blue" : " orange"));
        PointAt(page, angle);
        EXPECT_EQ(page.GetWheelMultiplier(), expected);
        EXPECT_EQ(page.wheelMultiplier, expected);
        // The base is the 500 already paid for the loss, so a sector worth 3 promises 1500.
        // Multiplier, reward and label must agree after the same frame.
        EXPECT_DOUBLE_EQ(page.wheelReward, 500.0 * expected);
        EXPECT_EQ(page.adGold->text(), GameUtils::FormatBigNumber(500.0 * expected));
      }
    }
  }
}

TEST_F(GameOverPageTest, TheSectorEdgesBelongAsTheTableSays) {
  GameOverPage& page = Lose(3, 1000, 0.5f);
  struct Case {
    float angle;
    int32_t blue, orange;
  };
  // Both sides of the two edges of sector 0: 22.5 still belongs to it and 22.6 to sector 7, while
  // 337.5 belongs to sector 1 and 337.6 to sector 0 again. The negative angles are the same places
  // reached by turning clockwise: -22.5 is 337.5 and -337.5 is 22.5.
  for (const Case& c : {Case{22.5f, 5, 10}, Case{22.6f, 3, 3}, Case{337.5f, 4, 4}, Case{337.6f, 5, 10},
                        Case{0, 5, 10}, Case{-22.5f, 4, 4}, Case{-337.5f, 5, 10}}) {
    SCOPED_TRACE(c.angle);
    PointAt(page, c.angle);
    // The colour is switched without running a frame, because GetWheelMultiplier works from the
    // pointer and the flag at the moment it is called.
    page.blueWheel = true;
    EXPECT_EQ(page.GetWheelMultiplier(), c.blue);
    page.blueWheel = false;
    EXPECT_EQ(page.GetWheelMultiplier(), c.orange);
  }
}

// What the player sees: the number drawn where the pointer's tip is on
// screen (sector k of the picture centred k x 45 degrees clockwise from the
// top) is the number paid.
TEST_F(GameOverPageTest, ThePointerOnScreenPointsAtTheNumberPaid) {
  GameOverPage& page = Lose(3, 1000, 0.5f);
  // A small picture hung on the pointer, 100 units along its length, turns with it. The line from
  // the wheel's centre to this dot is the direction the player sees.
  engine::GameObject* tip = engine::GameObject::Create("tip", page.pointer.Get());
  tip->AddRectTransform()->SetSizeDelta({2, 2});
  tip->rectTransform()->SetAnchoredPosition({0, 100});
  auto* dot = tip->AddComponent<engine::Image>();
  auto centreOf = [&](const engine::Graphic* graphic) {
    // Takes the place from the drawn rectangles and not from the pointer's angle, so that a
    // mirrored or shifted wheel would be noticed.
    for (const auto& drawn : engine_.Ui().VisibleGraphics())
      if (drawn.graphic == graphic) return drawn.screenRect.center();
    ADD_FAILURE() << "not drawn";
    return engine::Vector2{};
  };
  for (bool blue : {true, false}) {
    // The picture on screen and the flag that picks the table are separate, and must be switched
    // together, or the number drawn and the number paid come from different wheels.
    SetShown(page.blue.Get(), blue);
    SetShown(page.orange.Get(), !blue);
    page.blueWheel = blue;
    for (int sector = 0; sector < WheelSectors::kCount; ++sector) {
      // Offsets of 22 degrees stay just inside the sector, whose half width is 22.5, so the
      // nearest number must still be the one paid.
      for (float offset : {0.0f, 22.0f, -22.0f}) {
        const float angle = 360.0f - 45.0f * sector + offset;
        SCOPED_TRACE(std::to_string(angle) + (blue ? " blue" : " orange"));
        PointAt(page, angle);
        const engine::Graphic* wheel = (blue ? page.blue : page.orange)->GetComponent<engine::Image>();
        const engine::Vector2 from = centreOf(wheel), to = centreOf(dot);
        // Lower-left origin: clockwise from the top is atan2(dx, dy).
        float clockwise = std::atan2(to.x - from.x, to.y - from.y) * 180.0f / 3.14159265f;
        if (clockwise < 0) clockwise += 360;
        // Rounds to the nearest sector; the remainder folds the last half sector back to the
        // first, as 350 degrees round to 8 and become 0.
        const int drawn = int(std::lround(clockwise / 45.0f)) % WheelSectors::kCount;
        // Turned counter-clockwise by the angle: the offset shows as that much anticlockwise of the middle.
        const float off =
            std::fmod(clockwise - (WheelSectors::ClockwiseMiddle(sector) - offset) + 540.0f, 360.0f);
        // Adding 540 moves a difference of zero to 180, far from the jump between 0 and 360. A
        // direction measured as 359.8 where 0 is expected gives 179.8, a small error and not one
        // of nearly a full turn.
        EXPECT_NEAR(off, 180, 0.5f);
        EXPECT_EQ(drawn, sector);
        EXPECT_EQ(page.GetWheelMultiplier(), WheelSectors::Multiplier(blue, drawn));
      }
    }
  }
}

TEST_F(GameOverPageTest, TheOrangeWheelComesAfterTheSecondAndFourthLoss) {
  // Indexed by the losses stored for the stage when the page opens: 2 and 4 give the orange wheel,
  // while 0, 1 and 3 give the blue one.
  const bool blueByLosses[] = {true, true, false, true, false};
  for (int losses = 0; losses < 5; ++losses) {
    SCOPED_TRACE(losses);
    Data().userData.stageLosses = losses;
    GameOverPage& page = Lose(3, 1000, 0.5f);
    EXPECT_EQ(page.blueWheel, blueByLosses[losses]);
    EXPECT_EQ(page.blue->activeSelf(), blueByLosses[losses]);
    EXPECT_EQ(page.orange->activeSelf(), !blueByLosses[losses]);
    UIManager::Instance().PopPage("GameOverPage");
    engine_.RunFrames(1);
  }
}

TEST_F(GameOverPageTest, TheWheelTurnsClockwiseAndTheLabelFollowsIt) {
  GameOverPage& page = Lose(3, 1000, 0.5f);
  const float start = page.pointer->localEulerAngles().z;
  engine_.RunSeconds(1);
  // Turning clockwise lowers the angle, so the start minus the present angle is positive.
  const float turned = start - page.pointer->localEulerAngles().z;
  EXPECT_GT(turned, 180) << "at least the average speed, faster at first";
  EXPECT_LT(turned, 400);
  EXPECT_EQ(page.adGold->text(), GameUtils::FormatBigNumber(500.0 * page.GetWheelMultiplier()));
}

TEST_F(GameOverPageTest, WithoutVideosTheSpinPaysAtOnceAndThePageClosesLater) {
  Data().rewardedAdsEnabled = false;
  Data().userData.gold = 0;
  GameOverPage& page = Win(1, 10, 1, 2);
  // Angle 0 is the middle of sector 0, which pays 5 on the blue wheel. The win has already paid
  // 10, so the spin adds 50 and the gold is 60.
  PointAt(page, 0);
  page.SpinBtnClicked();
  EXPECT_EQ(Data().userData.gold, 10 + 10 * 5);
  EXPECT_EQ(Data().userData.wheelCount, 1);
  EXPECT_EQ(UserData::FromJson(StoredRecord()).gold, 60) << "saved at once";
  EXPECT_TRUE(host_->AdRequests().empty());
  EXPECT_TRUE(page.buttonPressed->activeSelf());
  EXPECT_FALSE(page.buttonNormal->activeSelf());
  EXPECT_FALSE(page.spinBtn->interactable());
  EXPECT_TRUE(page.getGoldVictory->gameObject()->activeSelf());
  EXPECT_TRUE(page.getGoldVictory->isPlaying());
  // The page must still be open at 0.6 seconds and gone at 0.75, which leaves time for the gold
  // animation started by the press.
  engine_.RunSeconds(0.6);
  EXPECT_TRUE(Open());
  engine_.RunSeconds(0.15);
  EXPECT_FALSE(Open());
  EXPECT_EQ(messages_, std::vector<std::string>{"ShowShowInfoPage"});
  EXPECT_EQ(CameraState(), "reset");
}

TEST_F(GameOverPageTest, TheWheelPaysTheSectorWhereThePointerStopped) {
  Data().rewardedAdsEnabled = false;
  Data().userData.gold = 0;
  GameOverPage& page = Lose(3, 1000, 0.5f);
  // Frames of 4 degrees or more land the pointer in every sector over a turn.
  for (int frames : {7, 11, 13, 17, 19, 23, 29, 31}) {
    // Uneven runs of frames stop the turning wheel at scattered angles, so the multiplier is
    // compared while the tween moves and not just at angles set by hand.
    engine_.RunFrames(frames);
    // fmod keeps the sign of its input, so an angle below zero stays negative. Adding 360 and
    // taking the remainder again brings it into 0 to 360: -90 becomes 270.
    const double angle = std::fmod(double(page.pointer->localEulerAngles().z), 360.0) + 360.0;
    EXPECT_EQ(page.wheelMultiplier,
              WheelSectors::Multiplier(true, WheelSectors::SectorOf(float(std::fmod(angle, 360.0)))));
  }
  // Read just before the stop with no frame between, so the wheel cannot turn on and the pay must
  // use this very value.
  const int32_t under = page.GetWheelMultiplier();
  page.SpinBtnClicked();
  EXPECT_DOUBLE_EQ(Data().userData.gold, 500.0 + 500.0 * under);
}

TEST_F(GameOverPageTest, AVideoStopPaysOnceEvenWhenReportedTwice) {
  Data().userData.gold = 0;
  // The outcome is queued before the press, so it is ready when the page asks for its video.
  host_->QueueAdOutcome(host::AdOutcome::DoubleReport);
  GameOverPage& page = Lose(3, 1000, 0.5f);
  PointAt(page, 45);  // x3
  page.SpinBtnClicked();
  EXPECT_EQ(Data().userData.gold, 500) << "nothing before the report";
  engine_.RunSeconds(0.3);
  // The loss paid 500, and the sector at 45 degrees adds 500 x 3. The second report of the same
  // video must add nothing.
  EXPECT_EQ(Data().userData.gold, 500 + 1500);
  EXPECT_EQ(Data().userData.wheelCount, 1);
  // The page is already on its way out here. Neither button may pay again, ask for another video
  // or send a second closing message.
  page.ThankBtnClicked();  // a tap on thanks after the wheel paid
  page.SpinBtnClicked();
  engine_.RunSeconds(1);
  EXPECT_EQ(Data().userData.gold, 2000);
  EXPECT_EQ(Data().userData.wheelCount, 1);
  EXPECT_EQ(Requests(host::AdKind::Rewarded), 1u);
  EXPECT_EQ(messages_, std::vector<std::string>{"ShowShowInfoPage"}) << "closed once";
  EXPECT_EQ(Played("Audio/goldfly"), 1u);
}

TEST_F(GameOverPageTest, AVideoSkippedFailedOrNeverAnsweredPaysNothingAndThanksStillCloses) {
  for (host::AdOutcome outcome : {host::AdOutcome::Skip, host::AdOutcome::Fail, host::AdOutcome::NoAnswer}) {
    SCOPED_TRACE(int(outcome));
    // The listener keeps adding to this list, so the message from the previous outcome has to go
    // before the next one is checked.
    messages_.clear();
    Data().userData.gold = 0;
    host_->QueueAdOutcome(outcome);
    GameOverPage& page = Lose(3, 1000, 0.5f);
    page.SpinBtnClicked();
    // Just past the two seconds after which the thanks button shows, the way out for a player
    // whose video gave no reward.
    engine_.RunSeconds(2.1);
    EXPECT_EQ(Data().userData.gold, 500);
    EXPECT_TRUE(Open()) << "the page waits";
    EXPECT_TRUE(page.thankBtn->gameObject()->activeSelf());
    page.ThankBtnClicked();
    engine_.RunSeconds(0.75);
    EXPECT_FALSE(Open());
    EXPECT_EQ(messages_, std::vector<std::string>{"ShowShowInfoPage"});
    EXPECT_EQ(Data().userData.wheelCount, 0);
  }
}

TEST_F(GameOverPageTest, AVideoThatReportsAfterThanksClosedThePagePaysNothing) {
  Data().userData.gold = 0;
  // Leaves the request open, so the test can answer it by hand at the moment it chooses.
  host_->QueueAdOutcome(host::AdOutcome::NoAnswer);
  GameOverPage& page = Lose(3, 1000, 0.5f);
  engine_.RunSeconds(2.1);
  page.SpinBtnClicked();
  page.ThankBtnClicked();
  // The reward arrives while the closing animation runs. Thanks has already settled the page, so
  // the late report must neither pay nor count as a spin, and must not close the page a second
  // time.
  host::Host::Answer(host_->AdRequests().front(), host::AdOutcome::Reward);
  engine_.RunSeconds(0.3);
  EXPECT_TRUE(Open()) << "still closing";
  engine_.RunSeconds(0.5);
  EXPECT_FALSE(Open());
  EXPECT_EQ(Data().userData.gold, 500);
  EXPECT_EQ(Data().userData.wheelCount, 0);
  EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(GameOverPageTest, ThanksShowsAfterTwoSecondsAndTwoTapsCloseOnce) {
  Data().userData.gold = 0;
  GameOverPage& page = Lose(3, 1000, 0.5f);
  // 1.9 and then 2.1 seconds stand on either side of the moment the button appears.
  engine_.RunSeconds(1.9);
  EXPECT_FALSE(page.thankBtn->gameObject()->activeSelf());
  engine_.RunSeconds(0.2);
  EXPECT_TRUE(page.thankBtn->gameObject()->activeSelf());
  page.ThankBtnClicked();
  page.ThankBtnClicked();
  page.SpinBtnClicked();  // the spin during the closing animation
  // One vibration for three presses: the first settles the page, and the others must return before
  // they have any effect, which the single click and single coin sound below confirm.
  EXPECT_EQ(Vibrations(), 1u);
  EXPECT_TRUE(page.getGoldFailed->isPlaying());
  engine_.RunSeconds(1);
  EXPECT_FALSE(Open());
  EXPECT_EQ(Data().userData.gold, 500);
  EXPECT_TRUE(host_->AdRequests().empty());
  EXPECT_EQ(messages_, std::vector<std::string>{"ShowShowInfoPage"});
  EXPECT_EQ(Played("Audio/goldfly"), 1u);
  EXPECT_EQ(Played("Audio/click"), 1u);
}

TEST_F(GameOverPageTest, AWonStageThatChangesSceneryLoadsTheNextAndEndsWithTheSceneChange) {
  // The scenery is named on the row of stage 3, the stage that comes after the won stage 2.
  Data().stageTable.at(3).scene = "Prefab/Scene/desert.prefab";
  GameOverPage& page = Win(2, 20, 1, 2);
  page.ThankBtnClicked();
  engine_.RunFrames(2);
  engine::GameObject* scenery = Find("SceneNode");
  // Exactly one child means that the old scenery was removed and not just covered by the new one.
  ASSERT_EQ(scenery->ChildCount(), 1);
  EXPECT_NE(scenery->GetChild(0)->name().find("desert"), std::string::npos) << scenery->GetChild(0)->name();
  engine_.RunSeconds(0.75);
  // The scene change takes the place of the usual closing message; sending both would start two
  // sequences.
  EXPECT_EQ(messages_, std::vector<std::string>{"ShowChangeScene"});
  EXPECT_EQ(CameraState(), "newstage");
}

TEST_F(GameOverPageTest, ALossOnThatStageKeepsTheSceneryAndEndsWithTheShow) {
  // The same row as in the test before, but here stage 3 was lost and is played again, so its
  // scenery must not be loaded by this page.
  Data().stageTable.at(3).scene = "Prefab/Scene/desert.prefab";
  GameOverPage& page = Lose(3, 35, 0.5f);
  page.ThankBtnClicked();
  engine_.RunSeconds(0.75);
  EXPECT_EQ(messages_, std::vector<std::string>{"ShowShowInfoPage"});
  EXPECT_EQ(Find("SceneNode")->GetChild(0)->name().find("desert"), std::string::npos);
}

TEST_F(GameOverPageTest, TheInterstitialIsAskedForFromStageThree) {
  for (int32_t stage : {2, 3, 4}) {
    SCOPED_TRACE(stage);
    host_->ClearCalls();
    // A request closes the gate, so it is opened again for each stage; otherwise stage 4 would
    // fail because of the request made at stage 3.
    GameManager::Instance().interstitialAllowed = true;
    const size_t before = Requests(host::AdKind::Interstitial);
    GameOverPage& page = Lose(stage, 100, 0.5f);
    page.ThankBtnClicked();
    engine_.RunSeconds(0.75);
    EXPECT_EQ(Requests(host::AdKind::Interstitial) - before, stage >= 3 ? 1u : 0u);
  }
}

TEST_F(GameOverPageTest, TheInterstitialSwitchedOffIsNeverAskedFor) {
  for (const bool enabled : {false, true}) {
    SCOPED_TRACE(enabled);
    Data().interstitialAdsEnabled = enabled;
    GameManager::Instance().interstitialAllowed = true;
    const size_t before = Requests(host::AdKind::Interstitial);
    GameOverPage& page = Lose(4, 100, 0.5f);
    page.ThankBtnClicked();
    engine_.RunSeconds(0.75);
    EXPECT_EQ(Requests(host::AdKind::Interstitial) - before, enabled ? 1u : 0u);
    // With the switch off the gate stays open, while a request made with the switch on closes it.
    EXPECT_EQ(GameManager::Instance().interstitialAllowed, !enabled) << "the gate restarts only on a request";
  }
}

TEST_F(GameOverPageTest, TheAbGroupSetsTheNativeGaps) {
  struct Case {
    const char* letter;
    int32_t stage, gap;  // gap 60: left alone
  };
  // Group c is tested at both ends of its bands: stages 3 to 7 give 75, 8 to 12 change nothing,
  // and 13 gives 45. Group d has 45 already at stage 1, and group a keeps its gaps even at stage
  // 20.
  for (const Case& c : {Case{"c", 2, 60}, Case{"c", 3, 75}, Case{"c", 7, 75}, Case{"c", 8, 60},
                        Case{"c", 12, 60}, Case{"c", 13, 45}, Case{"d", 1, 45}, Case{"a", 20, 60}}) {
    SCOPED_TRACE(std::string(c.letter) + std::to_string(c.stage));
    ActivityBridge::gapTableA = {60, 60, 60};
    ActivityBridge::gapTableB = {60, 60, 60};
    // Marks the third entry with a value of its own, so a page that writes the whole table and not
    // just the first two gaps is noticed.
    ActivityBridge::gapTableA[2] = 1;
    Data().abGroupLetter = c.letter;
    Lose(c.stage, 100, 0.5f);
    EXPECT_EQ(ActivityBridge::gapTableA, (std::array<int32_t, 3>{c.gap, c.gap, 1}));
    EXPECT_EQ(ActivityBridge::gapTableB, (std::array<int32_t, 3>{c.gap, c.gap, 60}));
    UIManager::Instance().PopPage("GameOverPage");
    engine_.RunFrames(1);
  }
  // The tables are static and would carry the last case's gaps into the tests that follow.
  ActivityBridge::gapTableA = {60, 60, 60};
  ActivityBridge::gapTableB = {60, 60, 60};
}

TEST_F(GameOverPageTest, TheWheelSoundGoesWithEffectsOffAndWithTheStop) {
  // Set before the page opens, because the page decides on opening whether it starts the wheel's
  // sound.
  GameDataManager::SetSetting(SettingKind::Effect, 0);
  Lose(3, 100, 0.5f);
  EXPECT_FALSE(UIManager::Instance().FindActiveOf<GameOverPage>()->audio);
  UIManager::Instance().PopPage("GameOverPage");
  engine_.RunFrames(1);
  GameDataManager::SetSetting(SettingKind::Effect, 1);
  GameOverPage& page = Lose(3, 100, 0.5f);
  EXPECT_TRUE(page.audio);
  // The press stops the wheel, and its sound must end with it, before any answer from the video.
  page.SpinBtnClicked();
  engine_.RunFrames(1);
  EXPECT_FALSE(page.audio);
}

}  // namespace

// What the player sees, at the reference size and in a tall narrow window;
// the pictures are kept in the temporary folder to be looked at.
TEST_F(GameOverPageTest, OffscreenSnapshotsShowTheWinAndTheLossWithTheWheel) {
  struct Case {
    int width, height;
    bool win;
  };
  for (const Case& c :
       {Case{720, 1280, true}, Case{720, 1280, false}, Case{600, 1300, true}, Case{600, 1300, false}}) {
    const std::string name = std::string("game_over_") + (c.win ? "win_" : "loss_") +
                             std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
    SCOPED_TRACE(name);
    GameOverPage& page = c.win ? Win(4, 1000, 3, 2) : Lose(3, 1000, 0.756f);
    PointAt(page, 0);
    engine_.RunSeconds(2.1);  // the thank button too
    // Drawn for the last frames only: drawing every frame is slow.
    auto renderer = engine::SdlRenderer::Offscreen(c.width, c.height);
    // The engine gets a bare pointer while the renderer belongs to this round of the loop, so it
    // has to be taken back before the round ends.
    engine_.SetRenderer(renderer.get());
    engine_.RunFrames(2);
    ASSERT_TRUE(renderer->SaveSnapshot((std::filesystem::temp_directory_path() / name).string()));
    // The pointer's red hub sits on the middle of the wheel.
    engine::Vector2 hub{};
    for (const auto& drawn : engine_.Ui().VisibleGraphics())
      if (drawn.graphic->gameObject() == page.pointer.Get()) hub = drawn.screenRect.center();
    // Screen rectangles count y from the bottom and the picture counts its rows from the top,
    // hence the height minus y. The further 30 pixels go up from the hub, along the pointer, which
    // was set to stand upright.
    const uint32_t p = renderer->PixelAt(int(hub.x), c.height - int(hub.y) - 30);
    // Red is the lowest byte and green the next one; the shift binds tighter than the mask, so the
    // second term is green alone. The margin of 60 accepts shades of red but not grey or white.
    EXPECT_GT(int(p & 0xFF), int(p >> 8 & 0xFF) + 60) << "red";
    for (const auto& drawn : engine_.Ui().VisibleGraphics()) {
      const engine::Rect& r = drawn.screenRect;
      const engine::GameObject* part = drawn.graphic->gameObject();
      // The backdrop fills the window and the turning shine may reach past it.
      if (!Below(part, page.gameObject()) || part->name() == "black" || part->name() == "shine") continue;
      // One pixel of slack on each side allows for rounding when the layout is scaled to the
      // window.
      EXPECT_GE(r.x, -1) << drawn.graphic->gameObject()->name() << " inside the window";
      EXPECT_LE(r.x + r.width, c.width + 1) << drawn.graphic->gameObject()->name();
      EXPECT_GE(r.y, -1) << drawn.graphic->gameObject()->name();
      EXPECT_LE(r.y + r.height, c.height + 1) << drawn.graphic->gameObject()->name();
    }
    UIManager::Instance().PopPage("GameOverPage");
    engine_.RunFrames(1);
    // Must come before the renderer is destroyed at the end of this round, or the next frame would
    // draw through a dangling pointer.
    engine_.SetRenderer(nullptr);
  }
}
