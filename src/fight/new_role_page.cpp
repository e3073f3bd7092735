/*
 * Shows the hero named by the page's arguments and offers the stage's bonus for a video.
 * OnReceiveData has to run before Start, because ShowRole looks its row up by roleId. Start fixes
 * rewardCash once, and the same figure is shown and later paid. Both ways out, video and thanks,
 * clear the owed marker before the page closes, so an answered page is not owed again.
 */
#include "fight/new_role_page.h"

#include <any>

#include "content/game_data_manager.h"
#include "content/resource_loader.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/render/sprite.h"
#include "engine/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "fight/fight_feedback.h"
#include "fight/page_effects.h"
#include "framework/game_utils.h"

namespace {

constexpr const char* kOwedKey = "NEW_ROLE_OWED";

engine::Preferences& Prefs() { return engine::Engine::Get().Prefs(); }

}  // namespace

void NewRolePage::OweTo(int32_t heroId) { Prefs().SetInt(kOwedKey, heroId); }

int32_t NewRolePage::Owed() { return Prefs().GetInt(kOwedKey, 0); }

void NewRolePage::ForgetOwed() { Prefs().DeleteKey(kOwedKey); }

void NewRolePage::OnReceiveData(const PageArgs& data) {
  // The pointer form of any_cast gives null for another type instead of throwing, so an empty list
  // and a first value that is not exactly an int32_t both end as id 0.
  const auto* id = data.empty() ? nullptr : std::any_cast<int32_t>(&data.front());
  roleId = id ? *id : 0;
  engine::Log::Info("qorv new role id " + std::to_string(roleId));
}

void NewRolePage::Start() {
  BindButtons(true);
  ShowRole();
  GameDataManager& data = GameDataManager::Instance();
  const StageData* stage = data.GetStageData(data.userData.stage);
  // With a bonus of 200 and a bonusBuff of 3 the offer is 600; without a stage row it is 0.
  rewardCash = stage ? stage->bonus * stage->bonusBuff : 0;
  SetLabel(gold, GameUtils::FormatBigNumber(rewardCash));
  engine::Tweens::DelayedCall(
      kThanksDelaySeconds, [this] { ShowThanksButton(); }, true)
      .SetLink(this);
}

void NewRolePage::ShowRole() {
  GameDataManager& data = GameDataManager::Instance();
  const RoleData* row = data.GetRoleData(roleId);
  if (!row) return;
  SetLabel(name, data.GetLanguageText(row->roleName));
  if (icon) icon->SetOverrideSprite(ResourceLoader::Instance().GetAsset<engine::Sprite>(row->icon));
  SetLabel(lifeLabel, GameUtils::FormatThousands(row->lifeValueShow));
  SetLabel(attackLabel, GameUtils::FormatThousands(row->attackValueShow));
  // Level 1 has nothing to compare with, so the gains are hidden, as they are when the lower row
  // is missing. A life of 300 over a lower 180 reads "+120".
  const RoleData* lower = row->level == 1 ? nullptr : data.GetRoleData(row->lowerId);
  SetShown(lifeAdd, lower != nullptr);
  SetShown(attackAdd, lower != nullptr);
  if (!lower) return;
  SetLabel(lifeAddLabel, "+" + GameUtils::FormatThousands(row->lifeValueShow - lower->lifeValueShow));
  SetLabel(attackAddLabel, "+" + GameUtils::FormatThousands(row->attackValueShow - lower->attackValueShow));
}

void NewRolePage::BindButtons(bool bind) {
  BindButton(bind, thanksBtn, this, &NewRolePage::OnThanksClicked);
  BindButton(bind, seeAd, this, &NewRolePage::OnSeeAdClicked);
}

void NewRolePage::OnDestroy() { BindButtons(false); }

void NewRolePage::OnSeeAdClicked() {
  // Asking for the video does not take the offer; only its report does. A video that brings no
  // report leaves the button usable.
  if (!offerTaken()) WatchVideo(this, &NewRolePage::OnAdRewarded);
}

void NewRolePage::OnAdRewarded() {
  if (!TakeOffer()) return;
  GameDataManager::Instance().userData.wheelCount += 1;
  // Wheel count and marker change before PayGold, whose save then covers them together with the
  // gold.
  ForgetOwed();
  PayGold(rewardCash);
  ClosePage();
}

void NewRolePage::OnThanksClicked() {
  PlayClickSound();
  engine::Log::Info("qorv show");
  ForgetOwed();
  // Nothing is paid on this way out, so no PayGold saves the record; the cleared marker has to be
  // stored here.
  Prefs().Save();
  ClosePage();
}

void NewRolePage::ShowThanksButton() { SetShown(thanksBtn, true); }
