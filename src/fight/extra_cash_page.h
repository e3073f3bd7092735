#pragma once

#include <string>
#include <string_view>

#include "fight/reward_page.h"

namespace engine {
class Button;
class GameObject;
class SkeletonAnimation;
class Text;
}  // namespace engine

// The gift the airplane brings: a closed box worth the dearer of the two
// hero prices, opened and paid for a video. The offer is worked out once,
// when the page starts.
class ExtraCashPage : public RewardPage {
 public:
  static constexpr float kCloseSeconds = 1.5f;

  static constexpr std::string_view GetPrefabPath() { return "Prefab/ExtraCashPage"; }
  std::string GetPageName() const override { return "ExtraCashPage"; }

  engine::Button* closeBtn = nullptr;
  engine::Button* collectBtn = nullptr;
  engine::GameObject* closeBox = nullptr;
  engine::GameObject* openBox = nullptr;
  engine::Text* reward = nullptr;
  engine::SkeletonAnimation* getGold = nullptr;
  double rewardCash = 0;
  bool collected = false;

  void Start() override;
  void OnDestroy() override;

  void OnCollectClicked();
  void OnCloseClicked();
  void GrantReward();

 private:
  void BindButtons(bool bind);
};
