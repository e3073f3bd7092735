#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/object.h"

enum class MatchMode : int32_t { Horizontal = 0, Vertical = 1 };

// The start-up object of scene "Game". Its creation brings the merge world
// up; each frame it drives the resource framework; it saves on focus loss.
// The merge world runs its timed routines on _instance, which reads empty
// once that scene is gone.
class GameLaunch : public engine::Component {
 public:
  static inline engine::Weak<GameLaunch> _instance;

  MatchMode matchMode = MatchMode::Horizontal;
  bool isTablet = false;  // set once the screen is 3:4 or wider; never cleared
  bool IsEditorLoadAsset = true;
  bool unlockAllMix = false;
  float focusLostTime = 0;  // real time since start at the last focus loss
  float secondsAway = 0;    // length of the last absence

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationFocus(bool hasFocus) override;

  // Every canvas scaler of this object and its active descendants matches
  // the axis the screen's shape and matchMode call for.
  void FitCanvasScalers();
  void StartGame();
};
