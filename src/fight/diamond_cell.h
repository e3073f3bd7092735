#pragma once

#include <cstdint>
#include <string>

#include "content/table_rows.h"
#include "engine/component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class SkeletonAnimation;
class Text;
}  // namespace engine

// One pack of the diamond shop. A pack never bought shows the first-purchase
// look with its extra diamonds; no store exists here, so the buy button,
// drawn greyed with the price on it, does nothing.
class DiamondCell : public engine::Component {
 public:
  static constexpr const char* kAtlasPath = "UIRes/BuyDiamond/buy_icon";
  static constexpr const char* kBoughtKeyPrefix = "IS_BUY_";
  static constexpr float kRefreshDelay = 0.8f;

  PayData payData;
  engine::GameObject* bg1 = nullptr;
  engine::GameObject* bg2 = nullptr;
  engine::Image* icon = nullptr;
  engine::Text* diamondCount = nullptr;
  engine::Text* price = nullptr;
  engine::GameObject* extra = nullptr;
  engine::Text* extraCount = nullptr;
  engine::GameObject* flag = nullptr;
  engine::Button* buyBtn = nullptr;
  engine::SkeletonAnimation* sg = nullptr;

  void InitData(const PayData& row) { payData = row; }
  void Start() override;
  void OnDestroy() override;
  void OnBuyClicked();
  void OnBuyDiamondSuccess(int32_t packId);
  void RefreshAfterPurchase();

 private:
  void FindParts();
  bool WasBought() const;
};
