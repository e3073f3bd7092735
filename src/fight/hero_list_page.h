#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/table_rows.h"
#include "engine/game_object.h"
#include "engine/ui/scroll_rect.h"
#include "fight/page_effects.h"
#include "framework/ui_page.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

// What the summon page and the hand-book share: a short-range and a
// long-range tab, each with its scroll view of hero cards copied from
// `item`, and the close button. The page is built once when it starts.
class HeroListPage : public UIPage {
 public:
  engine::Button* closeBtn = nullptr;
  engine::Toggle* shortToggle = nullptr;
  engine::Toggle* longToggle = nullptr;
  engine::ScrollRect* shortSV = nullptr;
  engine::ScrollRect* longSV = nullptr;
  engine::GameObject* item = nullptr;
  engine::GameObject* shortSelected = nullptr;
  engine::GameObject* shortUnselected = nullptr;
  engine::GameObject* longSelected = nullptr;
  engine::GameObject* longUnselected = nullptr;
  bool shortTabSelected = true;

  static constexpr float kTabletScale = 0.8f;

  void Start() override;
  void OnDestroy() override;
  virtual void BuildLists() = 0;
  void RefreshTab();
  void OnCloseClicked();
  void OnShortToggleChanged(bool isOn);
  void OnLongToggleChanged(bool isOn);

 protected:
  using Rows = std::vector<const RoleData*>;
  // The card rows of one type that `listed` keeps, in table order, then
  // sorted by level (equal levels keep their table order).
  static Rows CardRows(int32_t type, const std::function<bool(const RoleData&)>& listed, bool highestFirst);
  // One cell per row, in order, in the scroll view's content.
  template <class Cell>
  void AddCells(const Rows& rows, engine::ScrollRect* view, std::string_view prefabPath);

  // The list is built when the page starts; a page may time it.
  virtual void BuildOnStart() { BuildLists(); }
  virtual void BindOwnButtons(bool /*bind*/) {}

 private:
  void BindButtons(bool bind);
  void ShowTabArt(engine::GameObject* selected, engine::GameObject* unselected, bool isOn);
};

template <class Cell>
void HeroListPage::AddCells(const Rows& rows, engine::ScrollRect* view, std::string_view prefabPath) {
  engine::GameObject* content = view ? view->content.Get() : nullptr;
  if (!content || !item) return;
  for (const RoleData* row : rows)
    if (engine::GameObject* copy = CopyPagePart(prefabPath, *gameObject(), *item, *content))
      copy->AddComponent<Cell>()->InitData(*row);
}
