/*
 * Holds the steps that pages share: showing parts, setting labels, copying template nodes and
 * asking for ads. Null widgets are skipped, so callers need no checks of their own, and the two ad
 * calls read their switches from GameDataManager each time.
 */
#include "fight/page_effects.h"

#include <string>
#include <utility>

#include "content/game_data_manager.h"
#include "engine/component.h"
#include "engine/effects/skeletal_animation.h"
#include "engine/game_object.h"
#include "engine/template.h"
#include "engine/ui/text.h"
#include "services/ads_halden_sdk.h"

void SetShown(engine::GameObject* part, bool shown) {
  if (part) part->SetActive(shown);
}

void SetShown(engine::Component* part, bool shown) {
  if (part) part->gameObject()->SetActive(shown);
}

void SetLabel(engine::Text* label, const std::string& text) {
  if (label) label->SetText(text);
}

void PlayGoldAnimation(engine::SkeletonAnimation* graphic) {
  if (!graphic) return;
  SetShown(graphic, true);
  graphic->SetToSetupPose();
  graphic->SetAnimation(0, "animation", false);
}

engine::GameObject* CopyPagePart(std::string_view prefabPath, const engine::GameObject& page,
                                 const engine::GameObject& part, engine::GameObject& parent) {
  std::string path;
  // Walks up from the part and puts each name in front: a part "c" under "b" under the page gives
  // "b/c", without the page's own name. Reaching the root without meeting the page means the part
  // lies outside it.
  for (const engine::GameObject* node = &part; node != &page; node = node->parent()) {
    if (!node) return nullptr;
    path = node->name() + (path.empty() ? "" : "/") + path;
  }
  // The copy is made from the prefab, not from the live part, so what the open page has changed on
  // that part is not carried over.
  engine::GameObject* copy = engine::RequireResourceTemplate(prefabPath)->InstantiatePart(path, &parent);
  if (!copy) return nullptr;
  std::string name = part.name();
  if (name.ends_with('@')) name.pop_back();
  copy->SetName(name);
  copy->SetActive(true);
  return copy;
}

// With videos switched off the reward runs before this call returns, so a caller must set its own
// flags first.
void PlayRewardedVideo(engine::Delegate<> reward) {
  if (GameDataManager::Instance().rewardedAdsEnabled)
    ADS_HaldenSdk::Instance().PlayStimulateAds(std::move(reward), "");
  else
    reward();
}

void PlayInterstitial() {
  if (GameDataManager::Instance().interstitialAdsEnabled) ADS_HaldenSdk::Instance().PlayInsertAds({}, "", "");
}
