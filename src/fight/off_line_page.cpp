/*
 * Turns the hours away into gold and lets the player collect it plainly or doubled by a video.
 * OnReceiveData must come before Start, which computes the reward from offlineHours. Both claims
 * go through TakeOffer, so whichever arrives first is paid and the other stops.
 */
#include "fight/off_line_page.h"

#include <any>

#include "content/game_data_manager.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "fight/fight_feedback.h"
#include "fight/page_effects.h"
#include "framework/game_utils.h"

namespace {

// "{0}" in the row's text is the number of hours.
constexpr int32_t kHoursAwayText = 2073;

}  // namespace

void OffLinePage::OnReceiveData(const PageArgs& data) {
  const auto* hours = data.empty() ? nullptr : std::any_cast<int32_t>(&data.front());
  offlineHours = hours ? *hours : 0;
}

void OffLinePage::Start() {
  adClicked = false;
  getClicked = false;
  BindButtons(true);
  GameDataManager& data = GameDataManager::Instance();
  const StageData* stage = data.GetStageData(data.userData.stage);
  // A stage bonus of 50 over 8 hours gives 400, or 800 through the video; a missing stage row or
  // no hours gives 0.
  reward = (stage ? stage->bonus : 0) * offlineHours;
  if (goldCount) goldCount->SetText(GameUtils::FormatBigNumber(reward));
  if (hoursLabel) {
    std::string text = data.GetLanguageText(kHoursAwayText);
    // Only the first "{0}" is replaced, and a text without one is shown unchanged.
    if (const size_t at = text.find("{0}"); at != std::string::npos)
      text.replace(at, 3, std::to_string(offlineHours));
    hoursLabel->SetText(text);
  }
}

void OffLinePage::BindButtons(bool bind) {
  BindButton(bind, adBtn, this, &OffLinePage::OnAdClicked);
  BindButton(bind, getBtn, this, &OffLinePage::OnGetClicked);
  BindButton(bind, closeBtn, this, &OffLinePage::OnCloseClicked);
}

void OffLinePage::OnDestroy() { BindButtons(false); }

void OffLinePage::OnGetClicked() {
  if (getClicked) return;
  getClicked = true;
  // The page stays up for kCollectCloseSeconds after a claim, so its buttons can still be pressed
  // while the gold flies.
  if (!TakeOffer()) return;
  ShowGoldFlying(getGold);
  ClosePageLater(kCollectCloseSeconds);
  PlayClickSound();
  engine::Log::Info("qorv show ad");
  PayGold(reward);
}

void OffLinePage::OnAdClicked() {
  if (adClicked || offerTaken()) return;
  // Set before the video is asked for and not cleared until Start, so this button asks for one
  // video per opening. Collect stays open until the report arrives.
  adClicked = true;
  PlayClickSound();
  engine::Log::Info("qorv show ad");
  WatchVideo(this, &OffLinePage::GrantDoubleReward);
}

void OffLinePage::GrantDoubleReward() {
  // Fails when collect was pressed, or the page closed, while the video was still on its way.
  if (!TakeOffer()) return;
  PayGold(reward * 2);
  ShowGoldFlying(getGoldAd);
  ClosePageLater(kDoubleCloseSeconds);
}

void OffLinePage::OnCloseClicked() {
  PlayClickSound();
  ClosePage();
}
