/*
 * Opens the merge result panel with chosen pairs of animals and checks its reveal, its progress
 * bookkeeping and its exits against a timeline. Open notes the time and the length of the audio
 * journal, RunTo moves to a moment counted from that open, and Played lists the clips heard since.
 * The timeline is the merge effect until 4 s, the first star at 5.5 s, a wait after each star as
 * summed by StarWaits, then the flash and the buttons. Tests must call Open before RunTo or
 * Played, as both measure from it.
 */
#include "merge/mix_end_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/game_fixture.h"
#include "engine/audio/audio_device.h"
#include "engine/render/sdl_renderer.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "merge/main_panel.h"

namespace {

using Clips = std::vector<std::string>;
using engine::RecordingDevice;

// Results of the authored merge table, by their stars.
constexpr int32_t kLion = 11, kTiger = 12, kFox = 14, kMammoth = 15, kElephant = 16;
constexpr int32_t kEagle = 21;  // of another group: no result with a land animal

// The home panel is up; the merge result opens on the virtual clock, whose
// time at the open is `opened_`.
class MixEndPanelTest : public GameTest {
 protected:
  // Three seconds bring the game to the home panel, which stays open below the result unless a
  // test closes it.
  MixEndPanelTest() {
    LoadGame();
    engine_.RunSeconds(3);
  }

  MixEndPanel* Open(int32_t first, int32_t second) {
    // Time and journal length are taken before the panel opens, so sounds made by the open itself
    // are counted as its own.
    opened_ = engine::Time::TimeSinceStart();
    heard_ = Journal().size();
    // The ids go in as chosen, in either order; the panel works out the sorted key itself.
    PanelManager::Instance().OpenPanel<MixEndPanel>(PanelArgs{first, second});
    return static_cast<MixEndPanel*>(Panel("MixEndPanel"));
  }
  // Runs on to `seconds` after the open.
  void RunTo(double seconds) { engine_.RunSeconds(opened_ + seconds - engine::Time::TimeSinceStart()); }

  // The clips played since the open, or only those of `only`, in order.
  Clips Played(const Clips& only = {}) {
    Clips clips;
    const auto& journal = Journal();
    // Starts at the first entry after the open, which leaves out the sounds of the boot and the
    // home panel.
    for (size_t i = heard_; i < journal.size(); ++i) {
      const bool wanted = only.empty() || std::find(only.begin(), only.end(), journal[i].clip) != only.end();
      if (journal[i].kind == RecordingDevice::Event::Kind::Play && wanted) clips.push_back(journal[i].clip);
    }
    return clips;
  }
  const std::vector<RecordingDevice::Event>& Journal() {
    // The cast is to a reference, so it throws std::bad_cast if the engine runs on another audio
    // device.
    return dynamic_cast<RecordingDevice&>(engine_.Audio()).Journal();
  }
  // Invokes the click handler directly, without a screen position or a hit test, so it does not
  // matter whether something covers the button.
  static void Press(engine::GameObject* button) { button->GetComponent<engine::Button>()->onClick.Invoke(); }
  static std::string AnimalName(int32_t id) {
    return AnimalTables::Instance().originalAnimalData.GetAnimalName(id).value();
  }
  // The total of the waits after each of n stars.
  static double StarWaits(int n) {
    double total = 0;
    // Each wait is 0.1 s longer than the one before, starting at 0.8 s. For three stars that is
    // 0.8 + 0.9 + 1.0 = 2.7 s, for seven 7.7 s.
    for (int i = 0; i < n; ++i) total += (i - 4) * 0.1 + 1.2;
    return total;
  }

  double opened_ = 0;
  size_t heard_ = 0;  // journal entries from before the open
};

// The ids are ordered as numbers: 7 comes before 12, although the text "12" sorts before "7". The
// key joins them without a separator.
TEST_F(MixEndPanelTest, TheKeyPutsTheSmallerIdFirstAndTheParentsReadInChoiceOrder) {
  EXPECT_EQ(MixEndPanel::ResultKey(12, 7), "712");
  EXPECT_EQ(MixEndPanel::ResultKey(7, 12), "712");
  EXPECT_EQ(MixEndPanel::ResultKey(33, 33), "3333");

  // The larger id is chosen first, so the key "1116" and the line of parent names differ in order
  // and a mix-up would show.
  MixEndPanel* panel = Open(kElephant, kLion);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->mixId, "1116");
  EXPECT_EQ(panel->starCount, 6);
  EXPECT_EQ(panel->nameLabel->text(), "狮象");
  EXPECT_EQ(panel->addNameText->text(), AnimalName(kElephant) + "+" + AnimalName(kLion));
  EXPECT_EQ(panel->desText->text(), AnimalTables::Instance().mixAnimalData.GetDesc("1116").value());
  EXPECT_EQ(panel->rarityText->text(), "传说");  // term 11005
  EXPECT_EQ(panel->mixIcon->sprite(), GameManager::Instance().GetItemSprite("1116"));
  EXPECT_NE(panel->mixIcon->sprite(), nullptr);
  EXPECT_EQ(MixManager::Instance().unlockMixList, std::vector<std::string>{"1116"});
  EXPECT_EQ(MixManager::Instance().mixNum, 1);
  EXPECT_TRUE(panel->collectRedDot->activeSelf());
}

TEST_F(MixEndPanelTest, TheMergeEffectBubblesForFourSecondsThenTheResultScalesInAndTheStarsFollow) {
  MixEndPanel* panel = Open(kLion, kTiger);
  engine_.RunFrames(1);
  EXPECT_TRUE(panel->mergeEffect->activeInHierarchy());
  EXPECT_EQ(Played(), Clips{"Sound/bubble"});
  EXPECT_EQ(panel->mix->localScale().x, 0);
  EXPECT_EQ(panel->nameNode->alpha, 0);

  // Checks 0.05 s either side of a step pin down when it happens without depending on the exact
  // frame.
  RunTo(3.95);
  EXPECT_TRUE(panel->mergeEffect->activeSelf());
  RunTo(4.05);
  EXPECT_FALSE(panel->mergeEffect->activeSelf());
  EXPECT_EQ(Played(), (Clips{"Sound/bubble", "Sound/mix_animal"}));
  EXPECT_EQ(panel->nameNode->alpha, 0);  // the names wait half a second

  RunTo(5.1);
  EXPECT_FLOAT_EQ(panel->mix->localScale().x, 1);
  EXPECT_FLOAT_EQ(panel->nameNode->alpha, 1);
  EXPECT_FALSE(panel->starDetail->activeSelf());

  // Just after 5.5 s only the first star is up; the second follows 0.8 s later, at 6.3 s.
  RunTo(5.55);
  EXPECT_TRUE(panel->starDetail->activeSelf());
  EXPECT_TRUE(panel->starNode->GetChild(0)->activeSelf());
  EXPECT_FALSE(panel->starNode->GetChild(1)->activeSelf());
  EXPECT_EQ(Played({"Sound/onStar"}), Clips{"Sound/onStar"});
}

// A pair of parents with the row it must produce. `sounds` is the full order and has to end with
// the closing clip, because the test removes the last entry to get what is heard before it.
struct StarCase {
  int32_t first, second;
  int stars;
  Clips sounds;
  const char* colour;  // the child shown on each star, or null
};

class StarSequenceTest : public MixEndPanelTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarSequenceTest, EachStarHasItsSoundAndTheRowIsColouredByRarity) {
  const StarCase& c = GetParam();
  MixEndPanel* panel = Open(c.first, c.second);
  ASSERT_EQ(panel->starCount, c.stars);
  const Clips starSounds{"Sound/onStar", "Sound/star3", "Sound/starNext", "Sound/allStar"};
  // With five stars the waits add up to 5.0 s, so the closing sound is due at 10.5 s.
  const double allStarAt = 5.5 + StarWaits(c.stars);

  RunTo(allStarAt - 0.05);
  // Just before that moment all clips but the closing one must have played, and the rarity must
  // still be hidden.
  Clips before = c.sounds;
  before.pop_back();
  EXPECT_EQ(Played(starSounds), before);
  EXPECT_FALSE(panel->rarityText->gameObject()->activeSelf());
  RunTo(allStarAt + 0.05);
  EXPECT_EQ(Played(starSounds), c.sounds);
  EXPECT_TRUE(panel->rarityText->gameObject()->activeSelf());
  EXPECT_TRUE(panel->baidiImage->gameObject()->activeSelf());

  for (int i = 0; i < panel->starNode->ChildCount(); ++i) {
    engine::GameObject* star = panel->starNode->GetChild(i);
    SCOPED_TRACE("star " + std::to_string(i));
    EXPECT_EQ(star->activeSelf(), i < c.stars);
    // False when `colour` is null, and the && below then stops before a std::string is built from
    // a null pointer.
    const bool coloured = c.colour && i < c.stars;
    EXPECT_EQ(star->FindChild("red")->activeSelf(), coloured && std::string(c.colour) == "red");
    EXPECT_EQ(star->FindChild("purple")->activeSelf(), coloured && std::string(c.colour) == "purple");
  }
  // The flash settles and fades out.
  RunTo(allStarAt + 0.35);
  EXPECT_FLOAT_EQ(panel->starDetail->localScale().x, 1);
  EXPECT_FLOAT_EQ(panel->baidiImage->color().a, 0);
}

// Sounds do not match stars one to one: five stars give four clips before the closing one. The
// star count forms the test's name, and gtest needs unique names, so a new case needs a count not
// used here.
INSTANTIATE_TEST_SUITE_P(
    Stars, StarSequenceTest,
    ::testing::Values(StarCase{kTiger, kFox, 1, {"Sound/onStar", "Sound/allStar"}, nullptr},
                      StarCase{kLion, kTiger, 3, {"Sound/onStar", "Sound/star3", "Sound/allStar"}, nullptr},
                      StarCase{kTiger,
                               kElephant,
                               5,
                               {"Sound/onStar", "Sound/star3", "Sound/starNext", "Sound/starNext",
                                "Sound/allStar"},
                               "red"},
                      StarCase{kMammoth,
                               kElephant,
                               7,
                               {"Sound/onStar", "Sound/star3", "Sound/starNext", "Sound/starNext",
                                "Sound/starNext", "Sound/starNext", "Sound/allStar"},
                               "purple"}),
    [](const auto& info) { return std::to_string(info.param.stars) + "Stars"; });

TEST_F(MixEndPanelTest, TheButtonsPopInAfterTheFlashAndComeToRest) {
  MixEndPanel* panel = Open(kLion, kTiger);  // 3 stars: done at about 9.7 s
  // 5.5 + 2.7 + 0.3 = 8.5 s; the buttons are still at scale 0 just before it and at rest by 9.75
  // s.
  const double flashDone = 5.5 + StarWaits(3) + 0.3;
  RunTo(flashDone - 0.05);
  EXPECT_EQ(panel->returnBtn->localScale().x, 0);
  EXPECT_EQ(panel->desNode->localScale().y, 0);
  RunTo(flashDone + 1.1);
  EXPECT_FALSE(panel->mixStar->activeSelf());
  EXPECT_EQ(Played({"Sound/mixEndPanel"}), Clips{});
  RunTo(flashDone + 1.25);
  EXPECT_FLOAT_EQ(panel->desNode->localScale().y, 1);
  // The return and collect buttons rest at 1.2 and the continue button at 1.0, so a shared end
  // scale would fail here.
  EXPECT_FLOAT_EQ(panel->returnBtn->localScale().x, 1.2f);
  EXPECT_FLOAT_EQ(panel->continueBtn->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(panel->collectBtn->localScale().x, 1.2f);
  EXPECT_TRUE(panel->mixStar->activeSelf());
  EXPECT_EQ(Played({"Sound/mixEndPanel"}), Clips{"Sound/mixEndPanel"});
  EXPECT_FALSE(panel->guideMask->activeSelf());  // only after the second merge
}

TEST_F(MixEndPanelTest, ARepeatedMergeKeepsTheListAndTheRedDotButCountsTheMerge) {
  MixManager& progress = MixManager::Instance();
  // Adds the result and also counts as a merge, which is why the count is 2 after the open below.
  // The key matches the pair below, whichever of the two is chosen first.
  progress.AddUnlockedMix("1112");
  progress.hasNewMix = false;  // the collection has looked since
  MixEndPanel* panel = Open(kTiger, kLion);
  EXPECT_EQ(progress.unlockMixList, std::vector<std::string>{"1112"});
  EXPECT_FALSE(progress.hasNewMix);
  EXPECT_FALSE(panel->collectRedDot->activeSelf());
  EXPECT_EQ(progress.mixNum, 2);
}

TEST_F(MixEndPanelTest, TheSecondMergeShowsTheGuideWhenTheBackButtonHasPoppedInAndItGoesHome) {
  // Stands for the first merge with a different result, so the one opened below is the second.
  MixManager::Instance().AddUnlockedMix("1516");
  // With the home closed, finding it at the end proves that the guide's button opened it.
  PanelManager::Instance().ClosePanel("MainPanel");
  engine_.RunFrames(1);
  MixEndPanel* panel = Open(kLion, kTiger);
  ASSERT_EQ(MixManager::Instance().mixNum, 2);
  // 5.5 + 2.7 + 0.3 + 0.6 = 9.1 s, when the back button has finished popping in and the guide may
  // point at it.
  const double backPopped = 5.5 + StarWaits(3) + 0.3 + 0.6;
  RunTo(backPopped - 0.05);
  EXPECT_FALSE(panel->guideMask->activeSelf());
  RunTo(backPopped + 0.05);
  EXPECT_TRUE(panel->guideMask->activeSelf());

  RunTo(backPopped + 1);
  // The guide cover has a return button of its own, separate from the panel's; pressing it hides
  // the cover at once and then leaves like the other.
  Press(panel->guideMask->Find("returnBtn"));
  EXPECT_FALSE(panel->guideMask->activeSelf());
  engine_.RunSeconds(1.25);
  EXPECT_EQ(Panel("MixEndPanel"), nullptr);
  EXPECT_NE(Panel("MainPanel"), nullptr);
}

struct ExitCase {
  const char* button;
  const char* opens;
};

class ExitTest : public MixEndPanelTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTest, EachButtonSlidesTheResultAwayClosesThePanelAndOpensItsPanel) {
  // The home would otherwise be open already, and the returnBtn case could not tell whether the
  // press had opened it.
  PanelManager::Instance().ClosePanel("MainPanel");
  engine_.RunFrames(1);
  ASSERT_EQ(Panel("MainPanel"), nullptr);
  MixEndPanel* panel = Open(kLion, kTiger);
  RunTo(12);  // everything shown
  // Lets the press show an ad, so that counting the calls also shows whether the second press was
  // ignored.
  GameManager::Instance().interstitialAllowed = true;

  Press(panel->panelTransform->Find(std::string("bg/") + GetParam().button));
  // A second press while it leaves changes nothing.
  Press(panel->panelTransform->Find(std::string("bg/") + GetParam().button));
  EXPECT_EQ(host_->CallsOf("ShowScreenAds").size(), 1u);
  engine_.RunSeconds(1.1);
  // At 1.1 s the result has shrunk and faded but the panel still exists, and its target is not
  // open yet. Both change by 1.25 s.
  ASSERT_EQ(Panel("MixEndPanel"), panel);
  EXPECT_EQ(panel->returnBtn->localScale().x, 0);
  EXPECT_EQ(panel->desNode->localScale().y, 0);
  EXPECT_FLOAT_EQ(panel->starDetail->GetComponent<engine::CanvasGroup>()->alpha, 0);
  EXPECT_EQ(Panel(GetParam().opens), nullptr);
  engine_.RunSeconds(0.15);
  EXPECT_EQ(Panel("MixEndPanel"), nullptr);
  EXPECT_NE(Panel(GetParam().opens), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ExitTest,
                         ::testing::Values(ExitCase{"returnBtn", "MainPanel"},
                                           ExitCase{"continueBtn", "MixPanel"},
                                           ExitCase{"collectBtn", "CollectPanel"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(MixEndPanelTest, WithinAMinuteOfTheLastAdAPressShowsNoInterstitialAndStillLeaves) {
  MixEndPanel* panel = Open(kLion, kTiger);
  RunTo(12);
  // Set by hand after the 12 s run, so the test does not depend on how the game times its ads.
  GameManager::Instance().interstitialAllowed = false;
  Press(panel->returnBtn);
  engine_.RunSeconds(1.25);
  EXPECT_TRUE(host_->CallsOf("ShowScreenAds").empty());
  EXPECT_EQ(Panel("MixEndPanel"), nullptr);
}

TEST_F(MixEndPanelTest, AKeyWithoutAResultRowLogsAnErrorAndGoesHome) {
  PanelManager::Instance().ClosePanel("MainPanel");
  engine_.RunFrames(1);
  engine::LogCapture log;
  // Ids 11 and 21 give the key "1121". The merge is still counted, but nothing joins the unlocked
  // list.
  Open(kLion, kEagle);
  engine_.RunFrames(2);
  EXPECT_EQ(Panel("MixEndPanel"), nullptr);
  EXPECT_NE(Panel("MainPanel"), nullptr);
  EXPECT_TRUE(MixManager::Instance().unlockMixList.empty());
  EXPECT_EQ(MixManager::Instance().mixNum, 1);
  EXPECT_TRUE(log.Contains(
      engine::LogLevel::Error,
      "MixEndPanel: merge key '1121' has no row in the MixAnimal table; back to the home panel"));
}

TEST_F(MixEndPanelTest, AnOpenWithoutTwoIdsLogsAnErrorAndGoesHome) {
  engine::LogCapture log;
  // One text in place of two ids. Unlike a key without a row, this does not count as a merge, so
  // mixNum stays at 0.
  PanelManager::Instance().OpenPanel<MixEndPanel>(PanelArgs{std::string("1112")});
  engine_.RunFrames(2);
  EXPECT_EQ(Panel("MixEndPanel"), nullptr);
  EXPECT_EQ(MixManager::Instance().mixNum, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

// Off-screen pictures of the reveal for a look: the merge effect, the star
// row with its flash, and the finished result with the guide cover.
TEST_F(MixEndPanelTest, Snapshot) {
  auto renderer = engine::SdlRenderer::Offscreen(720, 1280);
  engine_.SetRenderer(renderer.get());
  // Makes the merge opened below the second one, which brings up the guide cover in the last
  // picture.
  MixManager::Instance().AddUnlockedMix("1112");
  Open(kMammoth, kElephant);
  RunTo(2);
  EXPECT_TRUE(renderer->SaveSnapshot("/tmp/mix_end_panel_merge.png"));
  // 5.5 + 7.7 + 0.1 = 13.3 s, a moment into the flash, before it has faded.
  RunTo(5.5 + StarWaits(7) + 0.1);
  EXPECT_TRUE(renderer->SaveSnapshot("/tmp/mix_end_panel_stars.png"));
  RunTo(16);
  EXPECT_TRUE(renderer->SaveSnapshot("/tmp/mix_end_panel_done.png"));
  // The engine must let go of the renderer before `renderer` goes out of scope and destroys it.
  engine_.SetRenderer(nullptr);
}

}  // namespace
