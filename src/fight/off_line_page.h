#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fight/reward_page.h"

namespace engine {
class Button;
class SkeletonAnimation;
class Text;
}  // namespace engine

// Pays gold for the time away, pushed with [whole hours away]: the stage's
// bonus per hour once with collect, or twice as much for a video. The first
// claim taken closes the offer for the other button.
class OffLinePage : public RewardPage {
 public:
  static constexpr float kCollectCloseSeconds = 1.5f;
  static constexpr float kDoubleCloseSeconds = 0.7f;

  static constexpr std::string_view GetPrefabPath() { return "Prefab/OffLinePage"; }
  std::string GetPageName() const override { return "OffLinePage"; }

  engine::Button* closeBtn = nullptr;
  engine::Button* adBtn = nullptr;
  engine::Button* getBtn = nullptr;
  engine::Text* goldCount = nullptr;
  engine::Text* hoursLabel = nullptr;
  engine::SkeletonAnimation* getGoldAd = nullptr;
  engine::SkeletonAnimation* getGold = nullptr;
  bool adClicked = false;
  bool getClicked = false;
  int32_t offlineHours = 0;
  double reward = 0;

  void OnReceiveData(const PageArgs& data) override;
  void Start() override;
  void OnDestroy() override;

  void OnCloseClicked();
  void OnAdClicked();
  void OnGetClicked();
  void GrantDoubleReward();

 private:
  void BindButtons(bool bind);
};
