#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/tween.h"
#include "framework/panel_base.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

class MixItem;

// The two-step choice of the animals to merge: any animal first, then one
// of the same group, some of them behind a rewarded video. The second Next
// plays the merge and hands both ids to the result panel.
class MixPanel : public PanelBase {
 public:
  static constexpr float kSlotFadeSeconds = 0.5f;
  static constexpr float kSlotPopScale = 1.2f;
  static constexpr float kSlotPopSeconds = 0.2f;
  static constexpr float kRearrangeDelaySeconds = 0.3f;
  static constexpr float kSlotMoveSeconds = 0.8f;
  static constexpr float kMergeMeetSeconds = 0.5f;
  static constexpr float kMergeCloseSeconds = 0.3f;

  engine::GameObject* content = nullptr;
  engine::GameObject* pos1 = nullptr;
  engine::GameObject* pos2 = nullptr;
  engine::GameObject* pos3 = nullptr;
  engine::GameObject* mix1 = nullptr;
  engine::GameObject* mix2 = nullptr;
  engine::GameObject* nameNode = nullptr;
  engine::Button* nextBtn = nullptr;
  engine::Text* nameLabel = nullptr;
  engine::Image* mix1Icon = nullptr;
  engine::Image* mix2Icon = nullptr;
  engine::Animator* animator = nullptr;

  int32_t firstIndex = 0;
  int32_t secondIndex = 0;
  int32_t step = 1;
  std::vector<MixItem*> items;  // in table order; a cell's index is its place here

  void Awake() override;
  void OnDestroy() override;
  void OnInit() override;
  void Inited() override;

  void CreateItems();
  void ArrangeItems();
  void ResetAndArrangeItems();
  void FadeInFirstSlot();
  void PlayOpenAnimation();
  void OnItemClick(int32_t index);
  void OnItemCancelClick(int32_t index);
  void OnNextClick();
  void OpenMixEndPanel();

  // While the list is rearranged or the merge plays, cells and Next take no
  // taps.
  bool ListLocked() const;

 private:
  void BindNodes();
  MixItem* Cell(int32_t index) const;
  void SetListLocked(bool locked);
  void MoveTimeLockedCellsLast();
  void ConfirmFirst();
  void ConfirmSecond();
  void PopSlot(engine::GameObject* slot);
  void ShowPlaceholder(engine::Image* slotIcon);

  engine::CanvasGroup* listGroup_ = nullptr;  // on the scroll view
  engine::Tween popTween_;
};
