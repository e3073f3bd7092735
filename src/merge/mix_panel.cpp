/*
 * Lets the player pick two animals from a list and hands their ids to MixEndPanel. Taps arrive as
 * events broadcast by the cells, and `step` decides which slot they fill. ConfirmFirst moves on to
 * step 2 and narrows the list; ConfirmSecond plays the merge and then opens the result. The
 * choices are kept as positions in `items`, whose order stays fixed, while arranging changes only
 * the order of the nodes. While the list is rearranged or the merge plays, listGroup_ is locked
 * and the handlers return early.
 */
#include "merge/mix_panel.h"

#include <chrono>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "app/game_manager.h"
#include "app/panel_paths.h"
#include "content/animal_tables.h"
#include "content/bundle_asset_loader.h"
#include "engine/animation/animator.h"
#include "engine/delegate.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/template.h"
#include "engine/type_name.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/delay_helper.h"
#include "framework/event_center.h"
#include "framework/panel_manager.h"
#include "framework/sound_manager.h"
#include "merge/mix_end_panel.h"
#include "merge/mix_item.h"
#include "merge/mix_manager.h"
#include "services/ads_halden_sdk.h"

namespace {

constexpr const char* kOpenState = "MixPanelOpen";
constexpr const char* kCloseState = "MixPanelClose";
constexpr const char* kPlaceholder = "guaiwu";

std::string ItemSpriteName(const MixItem& cell) { return std::to_string(cell.Data().id); }

}  // namespace

void MixPanel::Awake() {
  PanelBase::Awake();
  EventCenter::AddListener(ItemClickEvent::MixItemCancelClick,
                           engine::Delegate<int32_t>(this, &MixPanel::OnItemCancelClick));
  EventCenter::AddListener(ItemClickEvent::MixItemClick,
                           engine::Delegate<int32_t>(this, &MixPanel::OnItemClick));
}

void MixPanel::OnDestroy() {
  // These must name the same events and methods as Awake, or EventCenter would keep a listener on
  // a destroyed panel.
  EventCenter::RemoveListener(ItemClickEvent::MixItemCancelClick,
                              engine::Delegate<int32_t>(this, &MixPanel::OnItemCancelClick));
  EventCenter::RemoveListener(ItemClickEvent::MixItemClick,
                              engine::Delegate<int32_t>(this, &MixPanel::OnItemClick));
  PanelBase::OnDestroy();
}

void MixPanel::OnInit() {
  PanelBase::OnInit();
  templatePath = std::string(PanelPaths::MixPanel);
}

void MixPanel::Inited() {
  PanelBase::Inited();
  BindNodes();
  nextBtn->onClick.AddListener(engine::Delegate<>(this, &MixPanel::OnNextClick));
  CreateItems();
}

void MixPanel::BindNodes() {
  content = RequireNode("bg/chooseView/Viewport/Content");
  pos1 = RequireNode("bg/posNode/pos1");
  pos2 = RequireNode("bg/posNode/pos2");
  pos3 = RequireNode("bg/posNode/pos3");
  mix1 = RequireComponent<engine::CanvasGroup>("bg/mix1")->gameObject();
  mix2 = RequireNode("bg/mix2");
  nameNode = RequireNode("bg/nameNode");
  nextBtn = RequireComponent<engine::Button>("bg/nextBtn");
  nameLabel = RequireComponent<engine::Text>("bg/nameNode/name");
  mix1Icon = RequireComponent<engine::Image>("bg/mix1/icon");
  mix2Icon = RequireComponent<engine::Image>("bg/mix2/icon");
  animator = RequireComponent<engine::Animator>("bg");
  listGroup_ = RequireComponent<engine::CanvasGroup>("bg/chooseView");
}

void MixPanel::CreateItems() {
  MixManager& mix = MixManager::Instance();
  mix.mixStartTime = std::chrono::system_clock::now();
  // MixManager's mixStep and this panel's `step` have to change together: the cells read the
  // former to decide on the video badge, the panel the latter. Both are set before the cells exist
  // because MixItem::Init already reads mixStep.
  mix.mixStep = 1;
  step = 1;
  items.clear();
  const std::string cellPath(PanelPaths::MixItem);
  std::shared_ptr<engine::Template> cellTemplate = BundleAssetLoader::LoadAsset<engine::Template>(cellPath);
  if (!cellTemplate)
    throw PanelError("MixPanel: cell template '" + cellPath + "' is not in the content bundles");
  const auto& rows = AnimalTables::Instance().originalAnimalData.items;
  for (size_t i = 0; i < rows.size(); ++i) {
    engine::GameObject* cellObject = cellTemplate->Instantiate(content);
    auto* cell = cellObject->GetComponent<MixItem>();
    if (!cell) {
      // The unusable cell is destroyed before the throw, so it does not stay behind under the
      // content node.
      engine::GameObject::Destroy(cellObject);
      throw PanelError("MixPanel: cell template '" + cellPath + "' has no MixItem on its root");
    }
    // The index given to the cell is its position in `items`. Taps carry it back and Cell looks it
    // up, so the two must stay aligned.
    cell->Init(rows[i], static_cast<int32_t>(i));
    items.push_back(cell);
  }
  ArrangeItems();
  FadeInFirstSlot();
}

void MixPanel::ArrangeItems() {
  const int count = static_cast<int>(items.size());
  // Null in step 1, where no cell's visibility is changed. In step 2 only animals of the first
  // choice's AnimalGroup stay visible.
  const MixItem* first = step == 2 ? Cell(firstIndex) : nullptr;
  for (MixItem* cell : items) {
    cell->gameObject()->SetSiblingIndex(engine::Random::Get().Range(0, count));
    cell->UpdateView();
    // The first choice's own cell stays hidden from its confirmation on.
    if (first && cell->Data().id != first->Data().id)
      cell->gameObject()->SetActive(cell->Data().AnimalGroup == first->Data().AnimalGroup);
  }
  // This has to follow the loop above, since it assigns the sibling indexes again.
  if (GameManager::Instance().abGroup == "A") MoveTimeLockedCellsLast();
}

void MixPanel::MoveTimeLockedCellsLast() {
  std::vector<MixItem*> unlocked, locked;
  // Both lists keep the order of `items`. Of five cells with the second and fourth locked, the
  // open ones get places 0, 1 and 2 and the locked ones 3 and 4.
  for (MixItem* cell : items) (cell->Countdown() > 0 ? locked : unlocked).push_back(cell);
  const int lockedStart = static_cast<int>(unlocked.size());
  for (size_t j = 0; j < locked.size(); ++j) {
    locked[j]->gameObject()->SetSiblingIndex(lockedStart + static_cast<int>(j));
    locked[j]->UpdateView();
  }
  for (size_t j = 0; j < unlocked.size(); ++j) {
    unlocked[j]->gameObject()->SetSiblingIndex(static_cast<int>(j));
    unlocked[j]->UpdateView();
  }
}

void MixPanel::ResetAndArrangeItems() {
  // An offset scrolled to in the full list could lie beyond the end of the shorter list of step 2.
  content->SetLocalPosition({0, 0, 0});
  ArrangeItems();
}

void MixPanel::FadeInFirstSlot() {
  auto* group = mix1->GetComponent<engine::CanvasGroup>();
  engine::Tweens::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 1.0f,
                     kSlotFadeSeconds)
      .SetLink(mix1);
}

void MixPanel::PlayOpenAnimation() { animator->Play(kOpenState); }

void MixPanel::OnItemClick(int32_t index) {
  MixItem* cell = Cell(index);
  // The lock is checked here as well as in the cell, because a finished reward video broadcasts
  // its tap without looking at the button.
  if (!cell || ListLocked()) return;
  nameNode->SetActive(true);
  nextBtn->gameObject()->SetActive(true);
  engine::GameObject* slot = nullptr;
  if (step == 1) {
    // The old mark is cleared before the index is overwritten, so one cell at a time is marked. If
    // Cell finds nothing at the old index, there is nothing to clear.
    if (MixItem* previous = Cell(firstIndex)) previous->ChooseState(false);
    firstIndex = index;
    cell->ChooseState(true);
    mix1->SetActive(true);
    mix1Icon->SetSprite(GameManager::Instance().GetItemSprite(ItemSpriteName(*cell)));
    mix1Icon->SetNativeSize();
    slot = mix1;
  } else if (step == 2) {
    if (MixItem* previous = Cell(secondIndex)) previous->ChooseState(false);
    secondIndex = index;
    cell->ChooseState(true);
    // ConfirmFirst has sent the first slot to pos2, so the second choice appears at pos1.
    mix2->SetPosition(pos1->position());
    mix2->SetLocalScale(pos1->localScale());
    mix2->SetActive(true);
    mix2Icon->SetSprite(GameManager::Instance().GetItemSprite(ItemSpriteName(*cell)));
    slot = mix2;
  } else {
    return;
  }
  nameLabel->SetText(cell->Data().AnimalName);
  PopSlot(slot);
}

void MixPanel::PopSlot(engine::GameObject* slot) {
  slot->SetLocalScale({kSlotPopScale, kSlotPopScale, 1});
  // Only the pop itself restarts: the slot's move into place goes on.
  popTween_.Kill();
  popTween_ = engine::Tweens::Scale(slot, 1.0f, kSlotPopSeconds);
}

void MixPanel::OnItemCancelClick(int32_t index) {
  MixItem* cell = Cell(index);
  if (!cell || ListLocked()) return;
  cell->ChooseState(false);
  nameNode->SetActive(false);
  // The chosen index keeps its value after a cancel. Hiding this button is what stops a cancelled
  // choice from being confirmed; the next tap on a cell shows it again.
  nextBtn->gameObject()->SetActive(false);
  ShowPlaceholder(step == 1 ? mix1Icon : mix2Icon);
}

void MixPanel::ShowPlaceholder(engine::Image* slotIcon) {
  slotIcon->SetSprite(GameManager::Instance().GetItemSprite(kPlaceholder));
  slotIcon->SetNativeSize();
}

void MixPanel::OnNextClick() {
  // The button lies outside bg/chooseView, so the locked CanvasGroup does not stop it; this check
  // does.
  if (ListLocked()) return;
  SoundManager::Instance().PlaySound(SoundId::step_complete);
  nameNode->SetActive(false);
  nextBtn->gameObject()->SetActive(false);
  if (step == 1)
    ConfirmFirst();
  else if (step == 2)
    ConfirmSecond();
}

void MixPanel::ConfirmFirst() {
  ADS_HaldenSdk::Instance().PlayInsertAds();
  if (MixItem* first = Cell(firstIndex)) first->gameObject()->SetActive(false);
  // Must be 2 before the delayed ArrangeItems runs, which narrows the list only in that step.
  step = 2;
  animator->Play(kCloseState);
  // Held until the delayed callback has rearranged the list, so no tap lands on a cell that is
  // about to move or be hidden.
  SetListLocked(true);
  DelayHelper::Instance()
      .Repeat(false, 1, kRearrangeDelaySeconds, nullptr,
              [this] {
                ResetAndArrangeItems();
                SetListLocked(false);
              })
      .SetLink(this);
  engine::Tweens::Move(mix1, pos2->position(), kSlotMoveSeconds);
  engine::Tweens::Scale(mix1, pos2->localScale(), kSlotMoveSeconds);
  mix2->SetActive(true);
  // The list opens again when the second slot arrives. The rearranging runs on a timer of its own,
  // so kRearrangeDelaySeconds should not exceed kSlotMoveSeconds, or the list would open before it
  // is narrowed.
  engine::Tweens::Move(mix2, pos1->position(), kSlotMoveSeconds).OnComplete([this] { PlayOpenAnimation(); });
  // The delayed ArrangeItems calls UpdateView on the cells, which reads this value to show the
  // video badges of the second step.
  MixManager::Instance().mixStep = 2;
}

void MixPanel::ConfirmSecond() {
  ADS_HaldenSdk::Instance().PlayInsertAds();
  animator->Play(kCloseState);
  if (MixItem* second = Cell(secondIndex)) second->gameObject()->SetActive(false);
  // Held for good: the panel closes when the merge has played.
  SetListLocked(true);
  engine::Sequence merge = engine::Tweens::NewSequence();
  // Append begins a new phase and Join runs beside it. First the second slot moves to pos3 while
  // both slots take its scale, then both slide to local x 0, where they meet, and the callback
  // opens the result.
  merge.Append(engine::Tweens::Move(mix2, pos3->position(), kMergeMeetSeconds))
      .Join(engine::Tweens::Scale(mix2, pos3->localScale(), kMergeMeetSeconds))
      .Join(engine::Tweens::Scale(mix1, pos3->localScale(), kMergeMeetSeconds))
      .Append(engine::Tweens::LocalMoveX(mix2, 0, kMergeCloseSeconds))
      .Join(engine::Tweens::LocalMoveX(mix1, 0, kMergeCloseSeconds))
      .AppendCallback([this] { OpenMixEndPanel(); });
  merge.SetLink(this);
}

void MixPanel::OpenMixEndPanel() {
  const MixItem* first = Cell(firstIndex);
  const MixItem* second = Cell(secondIndex);
  if (!first || !second) return;
  // MixEndPanel::OnShow accepts exactly two int32_t values and goes home otherwise. The ids are
  // read before ClosePanel, because the cells that hold them belong to this panel.
  PanelManager::Instance().OpenPanel<MixEndPanel>(PanelArgs{first->Data().id, second->Data().id});
  PanelManager::Instance().ClosePanel("MixPanel");
}

// The group's interactable flag is the only record of the lock, and it also makes the cells'
// buttons refuse taps. Before BindNodes has set the group, the list counts as unlocked.
bool MixPanel::ListLocked() const { return listGroup_ && !listGroup_->interactable; }

MixItem* MixPanel::Cell(int32_t index) const {
  // With five cells, 0 to 4 are valid while -1 and 5 give null, so callers have to test the
  // result.
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return nullptr;
  return items[static_cast<size_t>(index)];
}

void MixPanel::SetListLocked(bool locked) { listGroup_->interactable = !locked; }
