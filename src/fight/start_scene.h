#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "framework/ui_page.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// The design orientation of the canvas's match rule.
enum class LayoutOrientation : int32_t { Horizontal = 0, Vertical = 1 };

// The fight world's loading page, placed in scene "StartScene" itself. It
// fits the canvas, counts the start, opens the built-in content bundle
// (once per process), reads the tables, preloads one hero model a frame
// and fills a bar that never moves back; after at least minLoadTime it
// opens the main page.
class StartScene : public UIPage {
 public:
  static constexpr float kMinLoadSeconds = 3;
  // Shown on the loading view when the content bundle cannot be opened.
  static constexpr const char* kLoadFailedText = "资源加载失败，请重新启动游戏";

  // Template fields.
  engine::Image* progress = nullptr;
  engine::GameObject* loadingNode = nullptr;
  engine::Text* loadingPercent = nullptr;
  bool isTablet = false;
  LayoutOrientation orientation = LayoutOrientation::Vertical;

  float minLoadTime = kMinLoadSeconds;
  float elapsed = 0;
  // Load steps besides the hero models: the content bundle, the tables.
  int32_t fixedSteps = 2;
  // Hero models to preload; 1 until they are counted.
  int32_t roleSteps = 1;
  int32_t doneSteps = 0;
  bool loadFinished = false;
  float shownProgress = 0;

  std::string GetPageName() const override { return "StartScene"; }

  void Start() override;
  void Update() override;

  engine::Routine PreloadRoles();
  void OnBundleLoaded();
  void FinishLoading();
  void ClickedAnyWhere();

 private:
  void MatchCanvas();
  static void CountStart();
  // The distinct hero ids of the record's board, then of its stage.
  static std::vector<int32_t> CollectRoleIds();
  static void PreloadRole(int32_t heroId);
  void ShowLoadFailed();
};
