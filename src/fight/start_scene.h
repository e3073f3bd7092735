#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/object.h"
#include "framework/ui_page.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Button;
}  // namespace engine

// The fight world's loading page, placed in scene "StartScene" itself. It
// opens the built-in content bundle (once per process), reads the tables,
// fills a bar that never moves back and stays at least kMinLoadSeconds,
// then shows the board of the player's record against the current stage.
class StartScene : public UIPage {
 public:
  static constexpr float kMinLoadSeconds = 3;
  // Load steps besides the board: the content bundle, the tables.
  static constexpr int32_t kFixedSteps = 2;

  engine::Image* progress = nullptr;
  engine::GameObject* loadingNode = nullptr;
  engine::Text* loadingPercent = nullptr;
  engine::Button* returnBtn = nullptr;

  std::string GetPageName() const override { return "StartScene"; }

  void Start() override;
  void Update() override;

  // The shown share of the load, 0 to 1; it never goes back.
  float shownProgress() const { return shownProgress_; }

 private:
  void OnBundleLoaded();
  void ShowBoard();
  void SpawnSide(const std::map<int32_t, int32_t>& board, bool isEnemy);
  void SpawnRole(int32_t cell, int32_t heroId, bool isEnemy);
  void ReturnToMergeWorld();

  float elapsed_ = 0;
  int32_t doneSteps_ = 0;
  int32_t boardSteps_ = 1;  // the board counts as one step until it is shown
  float shownProgress_ = 0;
  bool finished_ = false;
  engine::GameObject* actorRoot_ = nullptr;
};
