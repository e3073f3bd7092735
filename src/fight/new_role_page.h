#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fight/reward_page.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// Celebrates a hero level reached for the first time, pushed with [hero
// id]: the hero with its gains over the level below, and the stage's win
// bonus as gold for a video. The thanks button, shown after 2 s, leaves
// without the gold.
class NewRolePage : public RewardPage {
 public:
  static constexpr float kThanksDelaySeconds = 2;

  static constexpr std::string_view GetPrefabPath() { return "Prefab/NewRolePage"; }

  // The page owed for a new level, kept until the player answers it, so a
  // game killed during the merge show or over the page offers it again at
  // the next start. OweTo only marks it: the record's next save stores it.
  static void OweTo(int32_t heroId);
  // The hero id of a page owed, or 0.
  static int32_t Owed();
  std::string GetPageName() const override { return "NewRolePage"; }

  engine::Text* name = nullptr;
  engine::Image* icon = nullptr;
  engine::Text* lifeLabel = nullptr;
  engine::Text* attackLabel = nullptr;
  engine::GameObject* lifeAdd = nullptr;
  engine::GameObject* attackAdd = nullptr;
  engine::Text* lifeAddLabel = nullptr;
  engine::Text* attackAddLabel = nullptr;
  engine::Text* gold = nullptr;
  engine::Button* seeAd = nullptr;
  engine::Button* thanksBtn = nullptr;
  double rewardCash = 0;
  int32_t roleId = 0;

  void OnReceiveData(const PageArgs& data) override;
  void Start() override;
  void OnDestroy() override;

  void OnSeeAdClicked();
  void OnThanksClicked();
  void OnAdRewarded();
  void ShowThanksButton();

 private:
  void BindButtons(bool bind);
  void ShowRole();
  static void ForgetOwed();
};
