/*
 * Offers a box of gold for watching a video. Start fixes the amount and shows the closed box; a
 * tap on collect starts the video, and GrantReward then opens the box, pays and closes the page
 * after a delay.
 */
#include "fight/extra_cash_page.h"

#include <algorithm>

#include "content/game_data_manager.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "fight/fight_feedback.h"
#include "fight/page_effects.h"
#include "framework/game_utils.h"

void ExtraCashPage::Start() {
  BindButtons(true);
  GameDataManager& data = GameDataManager::Instance();
  const int32_t stage = data.userData.stage;
  // With costs of 300 and 450 the box holds 450.
  rewardCash = std::max(data.GetBuyCost(stage, 2), data.GetBuyCost(stage, 1));
  if (reward) reward->SetText(GameUtils::FormatBigNumber(rewardCash));
  SetShown(closeBox, true);
  SetShown(openBox, false);
  collected = false;
}

void ExtraCashPage::BindButtons(bool bind) {
  BindButton(bind, collectBtn, this, &ExtraCashPage::OnCollectClicked);
  BindButton(bind, closeBtn, this, &ExtraCashPage::OnCloseClicked);
}

void ExtraCashPage::OnDestroy() { BindButtons(false); }

void ExtraCashPage::OnCollectClicked() {
  if (collected) return;
  // Set before the video starts, so a second tap cannot ask for another one.
  collected = true;
  PlayClickSound();
  engine::Log::Info("qorv show ad");
  WatchVideo(this, &ExtraCashPage::GrantReward);
}

void ExtraCashPage::GrantReward() {
  // When TakeOffer refuses, the box stays closed and nothing is paid.
  if (!TakeOffer()) return;
  SetShown(closeBox, false);
  SetShown(openBox, true);
  PayGold(rewardCash);
  ShowGoldFlying(getGold);
  ClosePageLater(kCloseSeconds);
}

void ExtraCashPage::OnCloseClicked() {
  PlayClickSound();
  ClosePage();
}
