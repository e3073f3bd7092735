#pragma once

#include "framework/panel_base.h"

// The merge world's home screen.
class MainPanel : public PanelBase {
 public:
  void OnInit() override;
};
