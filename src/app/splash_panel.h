#pragma once

#include "framework/panel_base.h"

// The first screen of a process: fades in, holds, fades out, then hands over
// to the home panel. It is never closed; it stays, transparent, below.
class SplashPanel : public PanelBase {
 public:
  static constexpr float kFadeSeconds = 0.25f;
  static constexpr float kHoldSeconds = 2.0f;

  void OnInit() override;
  void Inited() override;
};
