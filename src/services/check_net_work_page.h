#pragma once

#include <string>
#include <string_view>

#include "framework/ui_page.h"

// The page-layer form of the no-network notice: it closes itself as soon as
// the device is online again.
class CheckNetWorkPage : public UIPage {
 public:
  static constexpr std::string_view GetPrefabPath() { return "Prefab/Stay/CheckNetWorkPage"; }
  std::string GetPageName() const override { return "CheckNetWorkPage"; }

  void Update() override;
};
