// One headless frame of a busy screen: 500 images, some in a vertical list
// and a grid, with the pointer moving over them (updates, the layout pass
// and pointer dispatch; no drawing).
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_system.h"

namespace {

using engine::GameObject;
using engine::Image;
using engine::Vector2;

// Reacts to hover like a button's highlight would.
struct Hover : engine::Component, engine::IPointerEnterHandler, engine::IPointerExitHandler {
  int inside = 0;
  void OnPointerEnter(engine::PointerEventData&) override { ++inside; }
  void OnPointerExit(engine::PointerEventData&) override { --inside; }
};

GameObject* AddImage(GameObject* parent, Vector2 size, Vector2 at = {}) {
  GameObject* o = GameObject::Create("image", parent);
  engine::RectTransform* rt = o->AddRectTransform();
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(at);
  o->AddComponent<Image>();
  return o;
}

// 500 images: a list of 50 rows of three, a grid of 148 cells in a panel,
// and 200 loose ones, every fourth hoverable.
void BuildScreen() {
  GameObject* root = GameObject::Create("CanvasRoot");
  root->AddComponent<engine::Canvas>();
  root->AddComponent<engine::CanvasScaler>();

  GameObject* list = AddImage(root, {340, 1200}, {-180, 0});
  auto* v = list->AddComponent<engine::VerticalLayoutGroup>();
  v->spacing = 4;
  v->childControlWidth = v->childForceExpandWidth = true;
  for (int i = 0; i < 50; ++i) {
    GameObject* row = AddImage(list, {300, 20});
    row->AddComponent<Hover>();
    AddImage(row, {16, 16}, {-130, 0});
    AddImage(row, {16, 16}, {130, 0});
  }

  GameObject* panel = AddImage(root, {340, 1200}, {180, 0});
  auto* grid = panel->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {60, 60};
  grid->spacing = {4, 4};
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 5;
  for (int i = 0; i < 148; ++i) AddImage(panel, {10, 10});

  for (int i = 0; i < 200; ++i) {
    GameObject* o = AddImage(root, {40, 40},
                             {static_cast<float>(i % 20 * 36 - 340), static_cast<float>(i / 20 * 120 - 600)});
    if (i % 4 == 0) o->AddComponent<Hover>();
  }
}

void BM_Ui500WidgetsUpdateLayoutDispatch(benchmark::State& state) {
  engine::Engine engine;
  BuildScreen();
  engine.Frame();
  int step = 0;
  for (auto _ : state) {
    ++step;
    engine.GetInput().MovePointer({static_cast<float>(step * 7 % 720), static_cast<float>(step * 13 % 1280)});
    engine.Frame();
  }
}
BENCHMARK(BM_Ui500WidgetsUpdateLayoutDispatch)->Unit(benchmark::kMicrosecond);

// The layout pass of that frame alone: canvases fitted, groups laid out.
void BM_Ui500WidgetsLayoutPass(benchmark::State& state) {
  engine::Engine engine;
  BuildScreen();
  engine.Frame();
  for (auto _ : state) engine.Ui().Layout(engine.ScreenWidth(), engine.ScreenHeight());
}
BENCHMARK(BM_Ui500WidgetsLayoutPass)->Unit(benchmark::kMicrosecond);

}  // namespace
