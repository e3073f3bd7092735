#include "merge/main_panel.h"

#include "app/panel_paths.h"

void MainPanel::OnInit() {
  PanelBase::OnInit();
  templatePath = std::string(PanelPaths::MainPanel);
}
