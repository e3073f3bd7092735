#pragma once

#include "framework/panel_base.h"

// The no-network notice, above everything else; it has no controls; the
// network check opens and closes it.
class NetWorkPanel : public PanelBase {
 public:
  void OnInit() override;
};
