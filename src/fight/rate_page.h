#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/ui_page.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

// Asks for one to five stars; a rating of three or fewer then puts the
// feedback panel on the canvas.
class RatePage : public UIPage {
 public:
  static constexpr std::string_view GetPrefabPath() { return "Prefab/Stay/RatePage"; }
  std::string GetPageName() const override { return "RatePage"; }

  static constexpr const char* kFeedBackPanel = "FeedBackPanel";
  static constexpr int32_t kStars = 5;

  engine::Toggle* toggle1 = nullptr;
  engine::Toggle* toggle2 = nullptr;
  engine::Toggle* toggle3 = nullptr;
  engine::Toggle* toggle4 = nullptr;
  engine::Toggle* toggle5 = nullptr;
  engine::Button* b1 = nullptr;
  engine::Button* b2 = nullptr;
  engine::Button* b3 = nullptr;
  engine::Button* b4 = nullptr;
  engine::Button* b5 = nullptr;
  engine::Button* closeBtn = nullptr;
  std::array<engine::Toggle*, kStars> toggles{};
  int32_t score = 0;

  void OnReceiveData(const PageArgs& data) override;
  // Star i is on exactly when i <= n.
  void ShowStars(int32_t n);
  void Rate(int32_t n);
  void OnStar1Clicked() { Rate(1); }
  void OnStar2Clicked() { Rate(2); }
  void OnStar3Clicked() { Rate(3); }
  void OnStar4Clicked() { Rate(4); }
  void OnStar5Clicked() { Rate(5); }
  void OnCloseClicked();

  void Start() override;
  void OnDestroy() override;

 private:
  void BindButtons(bool bind);
};
