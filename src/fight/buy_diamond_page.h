#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/table_rows.h"
#include "framework/ui_page.h"

namespace engine {
class Button;
class GameObject;
class ScrollRect;
}  // namespace engine

// The diamond shop: one cell per pack, special packs first. This platform
// has no store, so nothing here can be bought.
class BuyDiamondPage : public UIPage {
 public:
  static constexpr std::string_view GetPrefabPath() { return "Prefab/BuyDiamondPage"; }
  std::string GetPageName() const override { return "BuyDiamondPage"; }

  engine::Button* closeBtn = nullptr;
  engine::GameObject* pageBg = nullptr;
  engine::ScrollRect* storeSV = nullptr;
  engine::GameObject* item = nullptr;

  static constexpr float kTabletScale = 0.8f;

  // The special packs in front, each before those already listed, then the
  // others in table order.
  static std::vector<const PayData*> ListedPacks();

  void Start() override;
  void OnDestroy() override;
  void DoRefresh();
  void OnCloseClicked();

 private:
  void BindButtons(bool bind);
};
