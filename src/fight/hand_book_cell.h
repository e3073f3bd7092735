#pragma once

#include "fight/hero_card_cell.h"

// One entry of the hand-book: the hero's icon once its level is reached,
// its greyed icon before.
class HandBookCell : public HeroCardCell {
 protected:
  void ShowOwnParts() override;
};
