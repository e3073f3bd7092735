/*
 * Decides which purchase buttons are on show and turns gold or a watched ad into new heroes.
 * Stages 1 and 2 follow a scripted guide driven by the saved loss and buy counters; later stages
 * compare prices with the gold. Gold and ad purchases end alike: heroes are placed,
 * RefreshAddButton recomputes the buttons and the user data is saved. The super offer's countdown
 * and chosen side live in GameDataManager rather than in the page, and a refresh may itself start
 * the countdown or pick the side.
 */
#include <charconv>
#include <initializer_list>
#include <string>
#include <string_view>

#include "content/game_const.h"
#include "content/game_data_manager.h"
#include "content/string_utility.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "fight/fight_feedback.h"
#include "fight/role.h"
#include "fight/show_info_page.h"

#include "fight/page_effects.h"
#include "framework/game_utils.h"
#include "framework/ui_manager.h"
#include "services/ads_halden_sdk.h"

namespace {

constexpr int32_t kShortKind = 1;
constexpr int32_t kLongKind = 2;
// Compared with RoleData's type, while the two kinds above go to GetBuyCost; the equal value 1
// does not make them interchangeable.
constexpr int32_t kShortRange = 1;
constexpr int32_t kGuideCell = 3;
// Taken from CellOrder so that the full-board test follows the table when cells are added or
// removed.
constexpr size_t kBoardCells = GameConst::CellOrder.size();
constexpr float kGuideScaleDelay = 1.6f;
constexpr float kSummonShowSeconds = 4.2f;
constexpr float kGiftDelay = 1.0f;
constexpr const char* kRecruitSound = "Audio/recruit.wav";

GameDataManager& Data() { return GameDataManager::Instance(); }

// Null stands for a missing part as well as for a part without an Animator, which lets Trigger
// ignore both.
engine::Animator* AnimatorOf(const engine::Component* part) {
  return part ? part->gameObject()->GetComponent<engine::Animator>() : nullptr;
}
engine::Animator* AnimatorOf(const engine::GameObject* part) {
  return part ? part->GetComponent<engine::Animator>() : nullptr;
}

template <class T>
void Trigger(const T* part, std::string_view trigger) {
  if (engine::Animator* animator = AnimatorOf(part)) animator->SetTrigger(trigger);
}

// The roles are weak references, so entries whose hero is gone must be left out of the count.
size_t OwnHeroCount() {
  size_t count = 0;
  for (const engine::Weak<Role>& hero : Data().roles) count += hero ? 1 : 0;
  return count;
}

bool ShortRangeHeroOnGuideCell() {
  const Role* hero = Data().GetRole(kGuideCell);
  return hero && hero->roleData.type == kShortRange;
}

}  // namespace

double ShowInfoPage::GetShortCost() const { return Data().GetBuyCost(Data().userData.stage, kShortKind); }

double ShowInfoPage::GetLongCost() const { return Data().GetBuyCost(Data().userData.stage, kLongKind); }

// Starts from a hidden state: the navigation buttons, the dark layer and the move hint go off
// first, and the branch for the stage turns on what it needs. A guide therefore never inherits
// them from an earlier refresh.
void ShowInfoPage::RefreshAddButton() {
  for (engine::Button* button : {handbookBtn, callHeroBtn, settingBtn, returnBtn}) SetShown(button, false);
  SetShown(blackNode, false);
  SetShown(moveAnimation, false);
  SetLabel(shortText, GameUtils::FormatBigNumber(GetShortCost()));
  SetLabel(longText, GameUtils::FormatBigNumber(GetLongCost()));
  switch (Data().userData.stage) {
    case 1:
      RefreshStageOneGuide();
      break;
    case 2:
      RefreshStageTwoGuide();
      break;
    default:
      RefreshFreePlay();
  }
}

// Chosen by losses on the stage, then by long buys. With 0 losses and a count of 1 the long
// purchase is guided; at any other count a short-range hero on cell 3 brings the move hint, and
// without one Play is offered. After 1 loss the same count of 1 guides a purchase again, and from
// 2 on the hero on cell 3 decides. Everything else, such as 2 losses, leaves only Play.
void ShowInfoPage::RefreshStageOneGuide() {
  const UserData& record = Data().userData;
  if (record.stageLosses == 0 && record.longBuysStage == 1) {
    ShowBuyGuide(addLongGoldBtn, {addLongAdBtn, addLongSuperAdBtn},
                 {addShortGoldBtn, addShortAdBtn, addShortSuperAdBtn});
    Trigger(addLongGoldBtn, "Scale");
    SetShown(moveAnimation, false);
    Trigger(info, "clickLong");
  } else if (record.stageLosses == 0) {
    if (ShortRangeHeroOnGuideCell()) {
      ShowMoveGuide();
    } else {
      SetShown(playBtn, true);
      SetShown(moveAnimation, false);
      Trigger(info, "clickStart");
      SetShown(summonBtn, false);
    }
  } else if (record.stageLosses == 1 && record.longBuysStage == 1) {
    ShowBuyGuide(addLongGoldBtn, {addLongAdBtn, addLongSuperAdBtn},
                 {addShortGoldBtn, addShortAdBtn, addShortSuperAdBtn});
    ScaleLater(addLongGoldBtn);
  } else if (record.stageLosses == 1 && record.longBuysStage >= 2 && ShortRangeHeroOnGuideCell()) {
    ShowMoveGuide();
  } else {
    ShowPlayOnly();
  }
}

// Any loss ends the guide. Before that, a short buy count of 1 guides the purchase; from 2 on the
// move hint stays until bestShortLevel is no longer 1, and then Play appears.
void ShowInfoPage::RefreshStageTwoGuide() {
  const UserData& record = Data().userData;
  if (record.stageLosses != 0) {
    ShowPlayOnly();
  } else if (record.shortBuysStage == 1) {
    ShowBuyGuide(addShortGoldBtn, {addShortAdBtn, addShortSuperAdBtn},
                 {addLongGoldBtn, addLongAdBtn, addLongSuperAdBtn});
    ScaleLater(addShortGoldBtn);
  } else if (record.shortBuysStage >= 2) {
    if (record.bestShortLevel == 1)
      ShowMoveGuide();
    else
      ShowPlayOnly();
  }
}

// In each call goldBtn and the two lists together name all six purchase buttons, so exactly one
// stays on. A caller that leaves a button out would let it keep its earlier state.
void ShowInfoPage::ShowBuyGuide(engine::Button* goldBtn, std::initializer_list<engine::Button*> hidden,
                                std::initializer_list<engine::Button*> otherSide) {
  SetShown(playBtn, false);
  SetShown(summonBtn, true);
  for (engine::Button* button : otherSide) SetShown(button, false);
  SetShown(blackNode, true);
  SetShown(goldBtn, true);
  for (engine::Button* button : hidden) SetShown(button, false);
}

void ShowInfoPage::ScaleLater(engine::Button* goldBtn) {
  // Held weakly because the button may be destroyed during the delay; Trigger then receives null
  // and does nothing.
  const engine::Weak<engine::Button> button = goldBtn;
  engine::Tweens::DelayedCall(kGuideScaleDelay, [button] { Trigger(button.Get(), "Scale"); }).SetLink(this);
}

void ShowInfoPage::ShowMoveGuide() {
  SetShown(playBtn, false);
  SetShown(summonBtn, false);
  SetShown(moveAnimation, true);
  Trigger(info, "moveRole");
}

void ShowInfoPage::ShowPlayOnly() {
  SetShown(playBtn, true);
  SetShown(summonBtn, false);
}

void ShowInfoPage::RefreshFreePlay() {
  for (engine::Button* button : {handbookBtn, callHeroBtn, settingBtn, returnBtn, playBtn})
    SetShown(button, true);
  // A full board leaves before the prices are checked, so no countdown starts and the offer stays
  // as it was.
  if (OwnHeroCount() >= kBoardCells) {
    SetShown(summonBtn, false);
    return;
  }
  SetShown(summonBtn, true);
  // Both checks must run before PickSuperOffer: a failed one can start the countdown, which
  // refills superAdTimeLeft and clears the offer that PickSuperOffer reads.
  const bool longAffordable = IsAffordable(GetLongCost(), longText);
  const bool shortAffordable = IsAffordable(GetShortCost(), shortText);
  const bool newOffer = PickSuperOffer(shortAffordable, longAffordable);
  // ShowSideButtons can show a super button but never hides one, so both are cleared here first.
  SetShown(addShortSuperAdBtn, false);
  SetShown(addLongSuperAdBtn, false);
  // Enabled before the sides are handled, since the side that carries the super offer disables it
  // again.
  if (engine::Animator* play = AnimatorOf(playBtn)) play->SetEnabled(true);
  ShowSideButtons({longAffordable, addLongGoldBtn, addLongAdBtn, addLongSuperAdBtn, longProgress, "long"},
                  newOffer);
  ShowSideButtons(
      {shortAffordable, addShortGoldBtn, addShortAdBtn, addShortSuperAdBtn, shortProgress, "short"},
      newOffer);
}

// More than a test: success rewrites the price label, failure may start the super offer countdown.
bool ShowInfoPage::IsAffordable(double cost, engine::Text* price) {
  // The refresh wants strictly more gold than the price; the purchase itself takes equal.
  if (cost < Data().userData.gold) {
    SetLabel(price, GameUtils::FormatBigNumber(cost));
    return true;
  }
  // Only an idle countdown is started. Without the guard, every refresh short of gold would set
  // the time back to full.
  if (!Data().superAdCountdownRunning) reduceSuperAdTime(true);
  return false;
}

// No offer exists while the countdown has time left. Afterwards one goes to a side short of gold,
// with a random draw when both are.
bool ShowInfoPage::PickSuperOffer(bool shortAffordable, bool longAffordable) {
  GameDataManager& data = Data();
  if (data.superAdTimeLeft > 0) {
    data.superAdOffer.clear();
    return false;
  }
  // An offer already made keeps its side across refreshes and no longer counts as new.
  if (!data.superAdOffer.empty()) return false;
  if (!shortAffordable && !longAffordable)
    data.superAdOffer = engine::Random::Get().Range(0, 2) == 1 ? "long" : "short";
  else if (!shortAffordable)
    data.superAdOffer = "short";
  else if (!longAffordable)
    data.superAdOffer = "long";
  // Also reached with both sides affordable and the offer still empty; the result then has no
  // effect, because ShowSideButtons returns early for affordable sides.
  return true;
}

// Shows one button per side: gold if affordable, otherwise the super ad if the offer names this
// side, otherwise the plain ad. With the offer on "short" and both sides short of gold, short gets
// the super ad and long the plain one.
void ShowInfoPage::ShowSideButtons(const SideButtons& side, bool newOffer) {
  if (side.affordable) {
    SetShown(side.adBtn, false);
    SetShown(side.goldBtn, true);
    return;
  }
  SetShown(side.goldBtn, false);
  if (Data().superAdOffer != side.name) {
    SetShown(side.adBtn, true);
    return;
  }
  SetShown(side.adBtn, false);
  SetShown(side.superAdBtn, true);
  // Visible only from the refresh that picked the offer; the next one passes false and hides it.
  SetShown(side.progress, newOffer);
  if (newOffer) engine::Log::Info("qorv " + std::string(side.name) + "Progress active");
  if (engine::Animator* play = AnimatorOf(playBtn)) play->SetEnabled(false);
}

// True restarts a full countdown and withdraws the current offer. False only lowers the running
// flag and leaves time and offer alone.
void ShowInfoPage::reduceSuperAdTime(bool start) {
  GameDataManager& data = Data();
  data.superAdCountdownRunning = start;
  if (!start) return;
  data.superAdTimeLeft = GameTuning::superAdCountdown;
  data.superAdOffer.clear();
}

void ShowInfoPage::OnShortGoldBtnClicked() {
  Trigger(addShortGoldBtn, "Click");
  PlayFightEffect(kRecruitSound);
  BuyWithGold(GetShortCost(), Data().userData.shortBuysStage, GameConst::FirstShortRoleId);
}

void ShowInfoPage::OnLongGoldBtnClicked() {
  Trigger(addLongGoldBtn, "Click");
  PlayFightEffect(kRecruitSound);
  BuyWithGold(GetLongCost(), Data().userData.longBuysStage, GameConst::FirstLongRoleId);
}

// buysOnStage refers to a counter inside the user data, so the save below includes it.
void ShowInfoPage::BuyWithGold(double cost, int32_t& buysOnStage, int32_t heroId) {
  UserData& record = Data().userData;
  if (cost > record.gold) return;
  // Without a free cell the hero could not be placed: take nothing for it.
  if (GameUtils::FindFreeCell() == 0) return;
  record.gold -= cost;
  // Must rise before the refresh, because the guides read it: on stage 1 the step from 1 to 2 ends
  // the purchase guide.
  ++buysOnStage;
  PlaceNewRole(heroId);
  RefreshAddButton();
  refreshUI();
  Data().SaveUserData();
}

void ShowInfoPage::OnShortAdBtnClicked() {
  Trigger(addShortAdBtn, "Click");
  PlayFightEffect(kRecruitSound);
  GrantAfterAd(&ShowInfoPage::SeeShortAdOver);
}

void ShowInfoPage::OnLongAdBtnClicked() {
  Trigger(addLongAdBtn, "Click");
  PlayFightEffect(kRecruitSound);
  GrantAfterAd(&ShowInfoPage::SeeLongAdOver);
}

void ShowInfoPage::OnShortSuperAdBtnClicked() {
  PlayFightEffect(kRecruitSound);
  GrantAfterAd(&ShowInfoPage::SeeShortSuperAdOver);
}

void ShowInfoPage::OnLongSuperAdBtnClicked() {
  PlayFightEffect(kRecruitSound);
  GrantAfterAd(&ShowInfoPage::SeeLongSuperAdOver);
}

// The click itself grants nothing; the heroes come when the delegate is invoked.
void ShowInfoPage::GrantAfterAd(void (ShowInfoPage::*reward)()) {
  PlayRewardedVideo(engine::Delegate<>(this, reward));
}

void ShowInfoPage::SeeShortAdOver() {
  GrantHeroes(GameConst::FirstShortRoleId, 2, Data().userData.short2Count);
}

void ShowInfoPage::SeeLongAdOver() { GrantHeroes(GameConst::FirstLongRoleId, 2, Data().userData.long2Count); }

void ShowInfoPage::SeeShortSuperAdOver() {
  GrantHeroes(GameConst::FirstShortRoleId, 4, Data().userData.short4Count);
}

void ShowInfoPage::SeeLongSuperAdOver() {
  GrantHeroes(GameConst::FirstLongRoleId, 4, Data().userData.long4Count);
}

// The amount also tells the kind of offer, 4 being the super one. purchases rises by one per ad,
// not per hero.
void ShowInfoPage::GrantHeroes(int32_t heroId, int count, int32_t& purchases) {
  for (int i = 0; i < count; ++i) PlaceNewRole(heroId);
  // The four-hero offer is used up: the next one needs a full countdown.
  if (count == 4) reduceSuperAdTime(true);
  // Follows the countdown reset, so the refresh finds the offer withdrawn and hides the super
  // button.
  RefreshAddButton();
  ++purchases;
  Data().SaveUserData();
}

// Blocks input and hides the bars for 4.2 s while the camera shows the new hero; EndSummonShow
// must restore everything switched off here. Placing comes first because the camera and the
// isolation need its cell.
void ShowInfoPage::SummonHero(int32_t heroId) {
  inputEnabled = false;
  for (engine::GameObject* part : {goldbg, diamondbg, info}) SetShown(part, false);
  const int32_t cell = PlaceNewRole(heroId);
  PlayCameraUpgrade(cell);
  IsolateRole(cell);
  PlayFightEffect("Audio/diamond_compound.mp3");
  engine::Tweens::DelayedCall(kSummonShowSeconds, [this] { EndSummonShow(); }).SetLink(this);
}

void ShowInfoPage::EndSummonShow() {
  for (engine::GameObject* part : {goldbg, diamondbg, info}) SetShown(part, true);
  ShowAllRoles();
  inputEnabled = true;
}

// A missing row, a zero type or an empty gift1 grants nothing. Otherwise gift1 is a
// comma-separated list of hero ids: "7,8" would place two heroes.
void ShowInfoPage::BuyDiamondFirstTime(int32_t payId) {
  engine::Log::Info("qorv buy success:" + std::to_string(payId));
  const PayData* row = Data().GetPayData(payId);
  if (!row || !row->type || row->gift1.empty()) return;
  engine::Tweens::DelayedCall(kGiftDelay, [this, gift = row->gift1] {
    UIManager::Instance().PopPage("BuyDiamondPage");
    for (std::string_view part : StringUtility::Split(gift, ',')) {
      // Declared inside the loop because from_chars leaves it untouched on failure; a part that is
      // no number gives 0, not the previous id.
      int32_t heroId = 0;
      std::from_chars(part.data(), part.data() + part.size(), heroId);
      PlaceNewRole(heroId);
    }
  }).SetLink(this);
}
