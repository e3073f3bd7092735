#pragma once

#include "framework/panel_base.h"

namespace engine {
class Toggle;
}

// The merge world's settings: two toggles that mute the music and the sound
// effects (on means muted) and the privacy-policy link. A mute is kept in the
// player's settings, so it holds in the next run.
class SetPanel : public PanelBase {
 public:
  engine::Toggle* effectToggle = nullptr;
  engine::Toggle* musicToggle = nullptr;

  void OnInit() override;
  void Inited() override;

  void OnCloseClick();
  void OnPolicyClick();
  void OnEffectToggle(bool on);
  void OnMusicToggle(bool on);
};
