#pragma once

#include <memory>

#include "fight/hero_card_cell.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

// One hero of the summon page: its card, its diamond price and the summon
// button, which closes the page whatever it does.
class SummonCell : public HeroCardCell {
 public:
  engine::Text* priceText = nullptr;
  engine::Button* summonButton = nullptr;

  static constexpr const char* kBoardFullText = "Merge to free space!";

  void OnDestroy() override;
  // Too few diamonds lead to the shop; a full board takes none and says
  // so; otherwise the diamonds go and the main page places the hero.
  void OnSummonBtnClicked();
  void SetUnlockedIcon(std::shared_ptr<engine::Sprite> sprite);
  void SetLockedIcon(std::shared_ptr<engine::Sprite> sprite);

 protected:
  void ShowOwnParts() override;
};
