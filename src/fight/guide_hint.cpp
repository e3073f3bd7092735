/*
 * Shows one guide hand and hides the other, or hides both.
 */
#include "fight/guide_hint.h"

#include "engine/game_object.h"

void GuideHint::ShowOnly(engine::GameObject* hand) {
  for (engine::GameObject* each : {clickLongHand, clickStartHand})
    if (each) each->SetActive(each == hand);
}
