/*
 * Fills the collection with cells over several frames and shows the details of the selected one. A
 * tap travels from the cell through EventCenter to OnItemClick, which moves the mark and refreshes
 * picture, name, rarity, stars and parents. A key passed on opening takes the same path, through
 * SelectIfRequested. mixId holds first the requested and then the selected key, and the detail
 * popup reads it. Leaving for another panel goes through PlayCloseAndThen, with closing_ blocking
 * a second press.
 */
#include "merge/collect_panel.h"

#include <algorithm>
#include <charconv>

#include "app/game_manager.h"
#include "app/panel_paths.h"
#include "content/animal_tables.h"
#include "content/bundle_asset_loader.h"
#include "content/localization_manager.h"
#include "engine/animation/animator.h"
#include "engine/delegate.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/delay_helper.h"
#include "framework/event_center.h"
#include "framework/panel_manager.h"
#include "merge/collect_detail_panel.h"
#include "merge/collect_item.h"
#include "merge/main_panel.h"
#include "merge/mix_manager.h"
#include "merge/mix_panel.h"
#include "services/ads_halden_sdk.h"
#include "services/service_stubs.h"

namespace {

// The localization term of a star count's rarity name.
constexpr int32_t kRarityTermBase = 10999;

// Plain decimal digits only: a key never has a sign.
std::optional<int64_t> ParseNumber(std::string_view digits) {
  // from_chars alone would accept a leading minus, so the digits are checked first. A number too
  // large for int64_t, such as 9223372036854775808, gives nullopt rather than a wrapped value.
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

void AddClick(const PanelBase& panel, std::string_view path, engine::Delegate<> handler) {
  panel.RequireComponent<engine::Button>(path)->onClick.AddListener(std::move(handler));
}

void RebuildLayout(engine::GameObject* node) {
  if (auto* rect = node->GetComponent<engine::RectTransform>())
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

}  // namespace

void CollectPanel::Awake() {
  EventCenter::AddListener(ItemClickEvent::CollectItemCancelClick,
                           engine::Delegate<int32_t>(this, &CollectPanel::OnItemCancelClick));
  EventCenter::AddListener(ItemClickEvent::CollectItemClick,
                           engine::Delegate<int32_t, std::string>(this, &CollectPanel::OnItemClick));
}

// The delegates hold a plain this, so each listener added in Awake must be removed here with the
// same event and method, or a later tap would call into a destroyed panel.
void CollectPanel::OnDestroy() {
  EventCenter::RemoveListener(ItemClickEvent::CollectItemCancelClick,
                              engine::Delegate<int32_t>(this, &CollectPanel::OnItemCancelClick));
  EventCenter::RemoveListener(ItemClickEvent::CollectItemClick,
                              engine::Delegate<int32_t, std::string>(this, &CollectPanel::OnItemClick));
}

void CollectPanel::OnInit() {
  PanelBase::OnInit();
  templatePath = std::string(PanelPaths::CollectPanel);
}

void CollectPanel::Inited() {
  PanelBase::Inited();
  nameNode = RequireNode("bg/nameNode");
  mix = RequireNode("bg/mix");
  starDetail = RequireNode("bg/starDetail");
  nameLabel = RequireComponent<engine::Text>("bg/nameNode/name");
  addNameText = RequireComponent<engine::Text>("bg/nameNode/addName");
  rarityText = RequireComponent<engine::Text>("bg/starDetail/rarity");
  starNode = RequireNode("bg/starDetail/starNode");
  content = RequireNode("bg/chooseView/Viewport/Content");
  mixIcon = RequireComponent<engine::Image>("bg/mix/icon");
  animator = RequireComponent<engine::Animator>("bg");
  AddClick(*this, "bg/chooseView/mixBtn", engine::Delegate<>(this, &CollectPanel::OnMixClick));
  AddClick(*this, "bg/chooseView/returnBtn", engine::Delegate<>(this, &CollectPanel::OnReturnClick));
  AddClick(*this, "bg/mix/detailBtn", engine::Delegate<>(this, &CollectPanel::OnDetailClick));
  AnalyticsController::UploadOpenCollect();
  // This comes last because the routine uses content, and selecting a cell writes to the labels
  // and nodes found above.
  StartCoroutine(CreateItemsRoutine());
}

void CollectPanel::OnShow(const PanelArgs& args) {
  PanelBase::OnShow(args);
  if (args.empty()) return;
  if (const auto* key = std::any_cast<std::string>(&args[0])) {
    mixId = *key;
  } else if (args[0].has_value()) {
    engine::Log::Error("CollectPanel: argument 0 is not a result key");
    return;
  }
  // The routine makes the first cell before the arguments arrive.
  for (size_t i = 0; i < items.size(); ++i) SelectIfRequested(i);
}

engine::Routine CollectPanel::CreateItemsRoutine() {
  MixManager& progress = MixManager::Instance();
  progress.hasNewMix = false;
  items.clear();
  auto cell = BundleAssetLoader::LoadAsset<engine::Template>(std::string(PanelPaths::CollectItem));
  if (!cell) {
    engine::Log::Error("CollectPanel: cell template '" + std::string(PanelPaths::CollectItem) +
                       "' not found");
    co_return;
  }
  for (size_t i = 0; i < progress.unlockMixList.size(); ++i) {
    // The first cell is made without a wait and each later one a frame after the last, so the list
    // can be tapped while it is still growing.
    if (i > 0) co_await engine::NextFrame();
    auto* item = cell->Instantiate(content)->GetComponent<CollectItem>();
    if (!item) {
      engine::Log::Error("CollectPanel: cell template '" + std::string(PanelPaths::CollectItem) +
                         "' has no CollectItem on its root");
      // Ending the routine instead of skipping the cell keeps items[i] in step with the index
      // given to Init; Item() relies on that.
      co_return;
    }
    item->Init(static_cast<int32_t>(i), progress.unlockMixList[i]);
    items.emplace_back(item);
    SelectIfRequested(i);
  }
}

void CollectPanel::SelectIfRequested(size_t index) {
  CollectItem* item = items[index].Get();
  // Going through OnMonoClick gives a requested result the same marks, texts and analytics as a
  // tap. A tap on another cell replaces mixId, so a requested cell made after that no longer
  // matches and does not take the selection back.
  if (item && !mixId.empty() && item->mixId == mixId) item->OnMonoClick();
}

// Null covers both an index outside the list and a cell that has since been destroyed, so callers
// must check.
CollectItem* CollectPanel::Item(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return nullptr;
  return items[static_cast<size_t>(index)].Get();
}

void CollectPanel::OnItemClick(int32_t index, std::string key) {
  mixId = key;
  // A key that is not a plain number is reported as 0.
  AnalyticsController::UploadClickAnimal(ParseNumber(key).value_or(0));
  SetSelectionVisible(true);
  // The old mark goes off before the new one comes on. When the selected cell is tapped again both
  // are the same cell, and this order leaves it marked.
  if (CollectItem* previous = Item(selectedIndex)) previous->ChooseState(false);
  selectedIndex = index;
  if (CollectItem* current = Item(index)) current->ChooseState(true);

  const MixAnimalExcelItem* row = AnimalTables::Instance().mixAnimalData.GetMixAnimalExcelItem(key);
  if (!row) {
    engine::Log::Error("CollectPanel: result '" + key + "' has no MixAnimal row");
    return;
  }
  nameLabel->SetText(row->AnimalName);
  mixIcon->SetSprite(GameManager::Instance().GetItemSprite(row->id));
  // The star count picks the term by offset: 3 stars give 3 + 10999, so term "11002".
  rarityText->SetText(LocalizationManager::GetTranslation(std::to_string(row->Star + kRarityTermBase)));
  ShowStars(row->Star);
  ShowParents(key);
  PopSelection();
}

void CollectPanel::OnItemCancelClick(int32_t index) {
  SetSelectionVisible(false);
  if (CollectItem* item = Item(index)) item->ChooseState(false);
}

void CollectPanel::SetSelectionVisible(bool visible) {
  nameNode->SetActive(visible);
  mix->SetActive(visible);
  starDetail->SetActive(visible);
}

// Uses the same bands as the cell frames: with 6 stars the first six nodes show their red look,
// with 7 or more the purple one, and up to 4 neither. Each node is set either way on every call,
// so nothing stays from the previous selection.
void CollectPanel::ShowStars(int32_t count) {
  for (int i = 0; i < starNode->ChildCount(); ++i) {
    engine::GameObject* star = starNode->GetChild(i);
    engine::GameObject* redLook = star->FindChild("red");
    engine::GameObject* purpleLook = star->FindChild("purple");
    star->SetActive(i < count);
    if (redLook) redLook->SetActive(i < count && (count == 5 || count == 6));
    if (purpleLook) purpleLook->SetActive(i < count && count >= 7);
  }
  if (count > starNode->ChildCount())
    engine::Log::Error("CollectPanel: " + std::to_string(count) + " stars but only " +
                       std::to_string(starNode->ChildCount()) + " star nodes");
  // starNode lies inside starDetail, so it is laid out first and the outer layout can then use its
  // new size.
  RebuildLayout(starNode);
  RebuildLayout(starDetail);
}

void CollectPanel::ShowParents(const std::string& key) {
  auto parents = SplitParents(key);
  if (!parents) {
    engine::Log::Error("CollectPanel: result key '" + key + "' is not two animal ids");
    addNameText->SetText("");
    return;
  }
  const OriginalAnimalExcelData& animals = AnimalTables::Instance().originalAnimalData;
  auto first = animals.GetAnimalName(parents->first);
  auto second = animals.GetAnimalName(parents->second);
  // One unknown animal does not hide the other: its name becomes "?" and the known one is still
  // shown.
  if (!first || !second) engine::Log::Error("CollectPanel: result '" + key + "' names an unknown animal");
  addNameText->SetText(first.value_or("?") + "+" + second.value_or("?"));
}

void CollectPanel::PopSelection() {
  mix->SetLocalScale({kPopScale, kPopScale, 0});
  // On quick taps the tween of the last selection may still be running; it is stopped so that two
  // tweens do not drive the same scale.
  engine::Tweens::KillTweensOf(mix);
  engine::Tweens::Scale(mix, 1.0f, kPopSeconds);
}

std::optional<std::pair<int32_t, int32_t>> CollectPanel::SplitParents(const std::string& key) {
  const std::string_view digits = key;
  // An odd digit goes to the second id: "1001023" has 7 digits, so half is 3 and the ids are 100
  // and 1023. A one-digit key leaves the first part empty, which ParseNumber rejects.
  const size_t half = digits.size() / 2;
  auto first = ParseNumber(digits.substr(0, half));
  auto second = ParseNumber(digits.substr(half));
  // ParseNumber returns 64 bits, so the range is checked before the casts below would cut a larger
  // id.
  if (!first || !second || *first > INT32_MAX || *second > INT32_MAX) return std::nullopt;
  return std::pair{static_cast<int32_t>(*first), static_cast<int32_t>(*second)};
}

// The action runs after ClosePanel, when the panel may be gone, so neither it nor the lambda may
// use this panel. Both callers pass actions that capture nothing.
void CollectPanel::PlayCloseAndThen(std::function<void()> action) {
  closing_ = true;
  animator->Play("CollectPanelClose");
  DelayHelper::Instance()
      .Repeat(false, 1, kCloseSeconds, {},
              [action = std::move(action)] {
                PanelManager::Instance().ClosePanel("CollectPanel");
                action();
              })
      .SetLink(panelTransform);
}

void CollectPanel::OnMixClick() {
  // The panel stays up for the 0.3 seconds of the close clip. Without this check a second press in
  // that time would ask for another ad and start a second close.
  if (closing_) return;
  AnalyticsController::UploadButtonClick("去合成");
  ADS_HaldenSdk::Instance().PlayInsertAds();
  PlayCloseAndThen([] { PanelManager::Instance().OpenPanel<MixPanel>(); });
}

void CollectPanel::OnReturnClick() {
  if (closing_) return;
  ADS_HaldenSdk::Instance().PlayInsertAds();
  PlayCloseAndThen([] { PanelManager::Instance().OpenPanel<MainPanel>(); });
}

void CollectPanel::OnDetailClick() {
  AnalyticsController::UploadButtonClick("查看动物描述");
  // mixId must stay a std::string, the exact type CollectDetailPanel casts its first argument to.
  PanelManager::Instance().OpenPanel<CollectDetailPanel>({mixId});
}
