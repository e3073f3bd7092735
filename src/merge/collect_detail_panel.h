#pragma once

#include "framework/panel_base.h"

namespace engine {
class Text;
}

// A popup over the collection with one result's description.
class CollectDetailPanel : public PanelBase {
 public:
  engine::Text* desText = nullptr;

  void OnInit() override;
  void Inited() override;
  // The first argument is the result key.
  void OnShow(const PanelArgs& args) override;
  void OnCloseClick();
};
