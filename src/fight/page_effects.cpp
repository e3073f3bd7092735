#include "fight/page_effects.h"

#include "engine/component.h"
#include "engine/effects/skeletal_animation.h"
#include "engine/game_object.h"

void SetShown(engine::GameObject* part, bool shown) {
  if (part) part->SetActive(shown);
}

void SetShown(engine::Component* part, bool shown) {
  if (part) part->gameObject()->SetActive(shown);
}

void PlayGoldAnimation(engine::SkeletonAnimation* graphic) {
  if (!graphic) return;
  SetShown(graphic, true);
  graphic->SetToSetupPose();
  graphic->SetAnimation(0, "animation", false);
}
