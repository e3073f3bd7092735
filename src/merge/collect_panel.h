#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/type_name.h"
#include "framework/panel_base.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine
class CollectItem;

// The collection: one cell per unlocked result, most stars first, and a
// selection area with the chosen result's picture, name, parents and stars.
// Opened with a result key, that result's cell is selected.
class CollectPanel : public PanelBase {
 public:
  static constexpr float kCloseSeconds = 0.3f;
  static constexpr float kPopScale = 1.2f;
  static constexpr float kPopSeconds = 0.2f;

  engine::GameObject* nameNode = nullptr;
  engine::GameObject* mix = nullptr;
  engine::GameObject* starDetail = nullptr;
  engine::Text* nameLabel = nullptr;
  engine::Text* addNameText = nullptr;
  engine::Text* rarityText = nullptr;
  engine::GameObject* starNode = nullptr;
  engine::GameObject* content = nullptr;
  engine::Image* mixIcon = nullptr;
  engine::Animator* animator = nullptr;

  std::string mixId;  // the requested, then the selected, result
  int32_t selectedIndex = 0;
  std::vector<engine::Weak<CollectItem>> items;  // by position in the unlocked list

  void Awake() override;
  void OnDestroy() override;
  void OnInit() override;
  void Inited() override;
  void OnShow(const PanelArgs& args) override;

  engine::Routine CreateItemsRoutine();
  void OnItemClick(int32_t index, std::string key);
  void OnItemCancelClick(int32_t index);
  // Plays the close clip, then closes the panel and runs the action.
  void PlayCloseAndThen(std::function<void()> action);
  void OnMixClick();
  void OnReturnClick();
  void OnDetailClick();

  // The two animal ids a result key is made of, smaller first: the key's
  // first length / 2 digits and the rest. Empty for a key that is not two
  // numbers.
  static std::optional<std::pair<int32_t, int32_t>> SplitParents(const std::string& key);

 private:
  void SetSelectionVisible(bool visible);
  void ShowStars(int32_t count);
  void ShowParents(const std::string& key);
  void PopSelection();
  // Selects the cell at index when it holds the requested result.
  void SelectIfRequested(size_t index);
  CollectItem* Item(int32_t index) const;

  bool closing_ = false;  // a button has started the close
};
