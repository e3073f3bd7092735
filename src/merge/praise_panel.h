#pragma once

#include <cstdint>

#include "framework/panel_base.h"

namespace engine {
class GameObject;
}

// A star rating prompt; a high rating is sent on to the store page.
class PraisePanel : public PanelBase {
 public:
  // Ratings above this one go to the store page.
  static constexpr int32_t kStoreRatingAbove = 3;

  engine::GameObject* starNode = nullptr;  // its children are the stars, in order
  int32_t starCount = 0;

  void OnInit() override;
  void Inited() override;

  // Lights the first n stars (child 0 of each is its lit look).
  void SetRating(int32_t n);
  void OnOkClick();
  void OnCloseClick();
};
