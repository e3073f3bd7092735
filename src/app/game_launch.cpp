#include "app/game_launch.h"

#include "app/game_manager.h"
#include "content/resource_manager.h"
#include "content/save_manager.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "framework/event_center.h"

void GameLaunch::Awake() {
  IsEditorLoadAsset = false;
  engine::Time::SetVSyncCount(0);
  engine::Time::SetTargetFrameRate(45);
  _instance = this;
  engine::Input::SetMultiTouchEnabled(false);
  FitCanvasScalers();
  StartGame();
}

void GameLaunch::Update() { ResourceFramework::ResourceManager::Instance().Tick(); }

void GameLaunch::LateUpdate() { ResourceFramework::ResourceManager::Instance().LateTick(); }

void GameLaunch::OnApplicationFocus(bool hasFocus) {
  const float now = engine::Time::RealtimeSinceStartup();
  if (!hasFocus) {
    focusLostTime = now;
    EventCenter::Broadcast(FrameworkEvent::OnAppHome);
    SaveManager::Instance().Sync();  // a failure is logged by the save file
    return;
  }
  secondsAway = now - focusLostTime;
  EventCenter::Broadcast(FrameworkEvent::OnAppBack, secondsAway);
}

void GameLaunch::FitCanvasScalers() {
  std::vector<engine::CanvasScaler*> scalers = gameObject()->GetComponentsInChildren<engine::CanvasScaler>();
  const float ratio = float(engine::Screen::width()) / float(engine::Screen::height());
  if (ratio >= 0.75f) isTablet = true;
  // A tablet matches the other axis than a phone does for the same mode.
  const MatchMode widthMode = isTablet ? MatchMode::Horizontal : MatchMode::Vertical;
  for (engine::CanvasScaler* scaler : scalers)
    scaler->matchWidthOrHeight = matchMode == widthMode ? 0.0f : 1.0f;
}

void GameLaunch::StartGame() {
  // The identifier is a build setting, and settings stay out of the log.
  engine::Log::Info("进入launch界面");
  GameManager::Instance().Init();
}
