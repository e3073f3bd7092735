/*
 * Chooses the notice's template and puts it on the CanvasTips layer.
 */
#include "merge/network_panel.h"

#include "app/panel_paths.h"

void NetWorkPanel::OnInit() {
  PanelBase::OnInit();
  templatePath = std::string(PanelPaths::NetWorkPanel);
  panelOrder = PanelLayer::CanvasTips;
}
