/*
 * Checks how layout groups and size fitters place and size their children. Each test builds a
 * small tree under one group, triggers a layout pass and compares rectangles measured from the
 * group's top-left corner. A pass comes from a whole engine frame, from an immediate rebuild or,
 * in one test, from calling the group directly. Preferred sizes are needed before parents can
 * divide their space, and parents must be placed before their children, so several tests depend on
 * that order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_system.h"
#include "engine_fixture.h"
#include "ui_test_support.h"

using engine::ContentSizeFitter;
using engine::GameObject;
using engine::GridLayoutGroup;
using engine::HorizontalLayoutGroup;
using engine::LayoutGroup;
using engine::LayoutRebuilder;
using engine::Rect;
using engine::Vector2;
using engine::VerticalLayoutGroup;

namespace {

// Tolerance for sizes that come out of float sums and divisions.
constexpr float kEps = 1e-3f;


// A group object of 300 x 200 in the middle of a 720 x 1280 canvas (one
// unit a pixel). Child rects are read as layouts are described: from the
// group's top-left corner, y downwards.
class LayoutTest : public EngineTest {
 protected:
  LayoutTest() {
    canvas_ = GameObject::Create("CanvasRoot");
    canvas_->AddComponent<engine::Canvas>();
    group_ = GameObject::Create("group", canvas_);
    group_->AddRectTransform()->SetSizeDelta({300, 200});
  }

  // Children are created in sibling order, which is the order groups lay them out in. Without a
  // parent given, the child goes into the fixture's group.
  GameObject* AddChild(Vector2 size, GameObject* parent = nullptr, const std::string& name = "child") {
    GameObject* o = GameObject::Create(name, parent ? parent : group_);
    o->AddRectTransform()->SetSizeDelta(size);
    return o;
  }

  // With an image whose sprite is `native` pixels.
  GameObject* AddImageChild(Vector2 size, Vector2 native) {
    GameObject* o = AddChild(size);
    auto* image = o->AddComponent<engine::Image>();
    // At the default pixels per unit, the sprite's pixel size is the image's preferred size in
    // canvas units, so `native` sets what a controlling group will ask for.
    image->SetSprite(engine::Sprite::Create(texture_, {0, 0, native.x, native.y}));
    return o;
  }

  Rect FromTopLeft(const GameObject* child, const GameObject* of = nullptr) const {
    Rect g = engine::UiSystem::ScreenRectOf(of ? of : group_);
    Rect c = engine::UiSystem::ScreenRectOf(child);
    // Screen rects have y up, so the distance down is the gap between the two top edges. With the
    // group at y 540 to 740, a child whose top is at 720 gets y = 20.
    return {c.x - g.x, g.yMax() - c.yMax(), c.width, c.height};
  }

  // Lays out the group at once, without a frame and the input handling that comes with it.
  void Rebuild() { LayoutRebuilder::ForceRebuildLayoutImmediate(group_->rectTransform()); }

  GameObject* canvas_;
  GameObject* group_;
  std::shared_ptr<engine::Texture> texture_ = std::make_shared<engine::Texture>(64, 64);
};

TEST_F(LayoutTest, VerticalStacksActiveChildrenDownFromThePadding) {
  auto* v = group_->AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom: the first child starts 10 across and 20 down.
  v->padding = {10, 0, 20, 0};
  v->spacing = 5;
  GameObject* a = AddChild({100, 50});
  GameObject* hidden = AddChild({100, 50});
  hidden->SetActive(false);
  GameObject* ignored = AddChild({40, 40});
  // An ignored child takes no slot and keeps its own anchors and position, as checked further
  // down.
  ignored->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
  ignored->rectTransform()->SetAnchoredPosition({7, 8});
  GameObject* b = AddChild({80, 30});
  b->rectTransform()->SetPivot({0, 0});

  engine_.Frame();  // the frame's layout pass

  ExpectRectNear(FromTopLeft(a), {10, 20, 100, 50});
  // 20 padding + 50 for the first child + 5 spacing = 75. The hidden and ignored children between
  // them add neither height nor spacing.
  ExpectRectNear(FromTopLeft(b), {10, 75, 80, 30});
  // Pinned to the top-left corner, placed by the pivot.
  EXPECT_EQ(a->rectTransform()->anchorMin(), (Vector2{0, 1}));
  EXPECT_EQ(a->rectTransform()->anchorMax(), (Vector2{0, 1}));
  // The pivot is the centre, so the position is 10 + 50 = 60 across and 20 + 25 = 45 down,
  // negative because y points up.
  EXPECT_EQ(a->rectTransform()->anchoredPosition(), (Vector2{60, -45}));
  // With the pivot at the lower left, x is the plain 10 and y is the child's bottom edge, 75 + 30
  // = 105 down.
  EXPECT_EQ(b->rectTransform()->anchoredPosition(), (Vector2{10, -105}));
  EXPECT_EQ(ignored->rectTransform()->anchoredPosition(), (Vector2{7, 8}));
  EXPECT_EQ(ignored->rectTransform()->anchorMin(), (Vector2{0.5f, 0.5f}));

  hidden->SetActive(true);
  engine_.Frame();
  // Once active, the child takes the slot of its sibling position, between the other two, and
  // pushes the last one down by 50 + 5.
  ExpectRectNear(FromTopLeft(hidden), {10, 75, 100, 50});
  ExpectRectNear(FromTopLeft(b), {10, 130, 80, 30});
}

TEST_F(LayoutTest, InactiveOrDisabledGroupsLeaveTheirChildrenAlone) {
  auto* v = group_->AddComponent<VerticalLayoutGroup>();
  GameObject* a = AddChild({100, 50});
  a->rectTransform()->SetAnchoredPosition({3, 4});
  // Disabled before the first frame, so the group never had a chance to move the child.
  v->SetEnabled(false);
  engine_.Frame();
  EXPECT_EQ(a->rectTransform()->anchoredPosition(), (Vector2{3, 4}));
  v->SetEnabled(true);
  group_->SetActive(false);
  // Even an explicit rebuild does nothing while the group's object is inactive.
  Rebuild();
  EXPECT_EQ(a->rectTransform()->anchoredPosition(), (Vector2{3, 4}));
}

TEST_F(LayoutTest, HorizontalAlignsTheBlockAndEachChildAcross) {
  struct Case {
    LayoutGroup::Alignment alignment;
    float x, yShort, yTall;  // first child's x; both children's y
  };
  using A = LayoutGroup::Alignment;
  // Inside the padding: 280 x 180; the children take 130 across.
  const Case cases[] = {
      {A::UpperLeft, 10, 10, 10},   {A::UpperCenter, 85, 10, 10},   {A::UpperRight, 160, 10, 10},
      {A::MiddleLeft, 10, 80, 70},  {A::MiddleCenter, 85, 80, 70},  {A::MiddleRight, 160, 80, 70},
      {A::LowerLeft, 10, 150, 130}, {A::LowerCenter, 85, 150, 130}, {A::LowerRight, 160, 150, 130},
  };
  auto* h = group_->AddComponent<HorizontalLayoutGroup>();
  h->padding = {10, 10, 10, 10};
  h->spacing = 10;
  GameObject* a = AddChild({50, 40});
  GameObject* b = AddChild({70, 60});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    h->childAlignment = c.alignment;
    Rebuild();
    ExpectRectNear(FromTopLeft(a), {c.x, c.yShort, 50, 40});
    // The second child follows 50 wide plus 10 spacing after the first, whatever the alignment.
    ExpectRectNear(FromTopLeft(b), {c.x + 60, c.yTall, 70, 60});
  }
}

TEST_F(LayoutTest, ControlAndForceExpandDecideChildSizes) {
  struct Group {
    bool vertical, control, expand;
    float length;  // along its axis
  };
  struct Case {
    const char* what;
    Group group;
    std::vector<Rect> want;  // children: 50 x 40, a 40 x 20 image, a 60 x 30 image
  };
  const float third = 1 / 3.0f;
  // Two gaps leave 280 of 300. Shared slots are 280 / 3 wide, so starts are 310 / 3 apart. With
  // control, the preferred widths 0, 40 and 60 leave 180, 60 more for each. At a length of 70,
  // just 50 remain for the preferred 100, so widths are halved to 20 and 30. Going down, 180 - 50
  // leaves 130, a third of it for each child.
  const Case cases[] = {
      {"kept sizes", {false, false, false, 300}, {{0, 0, 50, 40}, {60, 0, 50, 40}, {120, 0, 50, 40}}},
      {"kept sizes in shared slots",
       {false, false, true, 300},
       {{0, 0, 50, 40}, {310 * third, 0, 50, 40}, {620 * third, 0, 50, 40}}},
      {"preferred sizes and a share of the rest",
       {false, true, true, 300},
       {{0, 0, 60, 200}, {70, 0, 100, 200}, {180, 0, 120, 200}}},
      {"preferred sizes", {false, true, false, 300}, {{0, 0, 0, 0}, {10, 0, 40, 20}, {60, 0, 60, 30}}},
      {"preferred sizes shrunk to fit",
       {false, true, false, 70},
       {{0, 0, 0, 0}, {10, 0, 20, 20}, {40, 0, 30, 30}}},
      {"preferred sizes and a share of the rest, down",
       {true, true, true, 200},
       {{0, 0, 300, 130 * third}, {0, 160 * third, 300, 190 * third}, {0, 380 * third, 300, 220 * third}}},
      {"preferred sizes down", {true, true, false, 200}, {{0, 0, 0, 0}, {0, 10, 40, 20}, {0, 40, 60, 30}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Goes backwards because detaching a child shortens the list and would shift the ones after
    // it.
    for (int i = group_->ChildCount() - 1; i >= 0; --i) group_->GetChild(i)->SetParent(nullptr);
    // Groups of earlier cases stay on the object but are switched off, so they do not compete with
    // the new one.
    for (auto* g : group_->GetComponents<LayoutGroup>()) g->SetEnabled(false);
    engine::HorizontalOrVerticalLayoutGroup* g;
    if (c.group.vertical)
      g = group_->AddComponent<VerticalLayoutGroup>();
    else
      g = group_->AddComponent<HorizontalLayoutGroup>();
    g->spacing = 10;
    g->childControlWidth = g->childControlHeight = c.group.control;
    g->childForceExpandWidth = g->childForceExpandHeight = c.group.expand;
    group_->rectTransform()->SetSizeDelta(c.group.vertical ? Vector2{300, c.group.length}
                                                           : Vector2{c.group.length, 200});
    std::vector<GameObject*> children{AddChild({50, 40}), AddImageChild({50, 40}, {40, 20}),
                                      AddImageChild({50, 40}, {60, 30})};
    // Calls the group directly, so this checks its own arithmetic without the rebuild's ordering.
    g->SetLayout();
    for (size_t i = 0; i < children.size(); ++i) ExpectRectNear(FromTopLeft(children[i]), c.want[i]);
  }
}

TEST_F(LayoutTest, GridPlacesCellsByConstraintCornerAndAxis) {
  using G = GridLayoutGroup;
  using A = LayoutGroup::Alignment;
  // The defaults describe a plain flexible grid, so a case names just what it changes.
  struct Case {
    const char* what;
    G::Constraint constraint = G::Constraint::Flexible;
    int count = 0;
    G::Corner corner = G::Corner::UpperLeft;
    G::Axis axis = G::Axis::Horizontal;
    A alignment = A::UpperLeft;
    Vector2 size{300, 200};
    std::vector<Vector2> cells;  // top-left corners of five children
  };
  // Cells 50 x 40, spacing 10 x 5: a step of 60 across and 45 down.
  const Case cases[] = {
      {.what = "flexible, one row fits", .cells = {{0, 0}, {60, 0}, {120, 0}, {180, 0}, {240, 0}}},
      {.what = "flexible, three columns fit",
       .size = {170, 200},
       .cells = {{0, 0}, {60, 0}, {120, 0}, {0, 45}, {60, 45}}},
      {.what = "flexible down, two rows fit",
       .axis = G::Axis::Vertical,
       .size = {300, 100},
       .cells = {{0, 0}, {0, 45}, {60, 0}, {60, 45}, {120, 0}}},
      {.what = "two columns",
       .constraint = G::Constraint::FixedColumnCount,
       .count = 2,
       .cells = {{0, 0}, {60, 0}, {0, 45}, {60, 45}, {0, 90}}},
      {.what = "two columns filled down",
       .constraint = G::Constraint::FixedColumnCount,
       .count = 2,
       .axis = G::Axis::Vertical,
       .cells = {{0, 0}, {0, 45}, {0, 90}, {60, 0}, {60, 45}}},
      {.what = "two columns from the lower right",
       .constraint = G::Constraint::FixedColumnCount,
       .count = 2,
       .corner = G::Corner::LowerRight,
       .cells = {{60, 90}, {0, 90}, {60, 45}, {0, 45}, {60, 0}}},
      {.what = "two rows",
       .constraint = G::Constraint::FixedRowCount,
       .count = 2,
       .cells = {{0, 0}, {60, 0}, {120, 0}, {0, 45}, {60, 45}}},
      {.what = "two columns centred",
       .constraint = G::Constraint::FixedColumnCount,
       .count = 2,
       .alignment = A::MiddleCenter,
       .cells = {{95, 35}, {155, 35}, {95, 80}, {155, 80}, {95, 125}}},
  };
  auto* grid = group_->AddComponent<GridLayoutGroup>();
  grid->cellSize = {50, 40};
  grid->spacing = {10, 5};
  std::vector<GameObject*> children;
  for (int i = 0; i < 6; ++i) children.push_back(AddChild({10, 10}));
  // The hidden child sits in the middle of the order and must leave no empty cell, so six objects
  // fill five positions.
  children[2]->SetActive(false);
  std::erase(children, children[2]);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The grid is reused, so each case sets the whole configuration and nothing carries over from
    // the one before.
    grid->constraint = c.constraint;
    grid->constraintCount = c.count;
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    grid->childAlignment = c.alignment;
    group_->rectTransform()->SetSizeDelta(c.size);
    Rebuild();
    for (size_t i = 0; i < children.size(); ++i)
      ExpectRectNear(FromTopLeft(children[i]), {c.cells[i].x, c.cells[i].y, 50, 40});
  }
}

TEST_F(LayoutTest, ImmediateRebuildPlacesANewChildWithoutAFrame) {
  auto* v = group_->AddComponent<VerticalLayoutGroup>();
  v->spacing = 10;
  GameObject* a = AddChild({100, 50});
  GameObject* b = AddChild({100, 30});
  // Settles the first two children, so the rebuild below has to move children that were already
  // placed.
  engine_.Frame();
  GameObject* first = AddChild({60, 20});
  first->SetAsFirstSibling();
  Rebuild();
  ExpectRectNear(FromTopLeft(first), {0, 0, 60, 20});
  // The new first child takes 20 plus 10 spacing, moving this one to 30 and the last to 30 + 50 +
  // 10 = 90.
  ExpectRectNear(FromTopLeft(a), {0, 30, 100, 50});
  ExpectRectNear(FromTopLeft(b), {0, 90, 100, 30});
}

// Rows stretched by the list, each with its item aligned right: the list
// must size the rows before they place their items, in the same rebuild.
TEST_F(LayoutTest, NestedGroupsLayOutParentsBeforeChildren) {
  auto* list = group_->AddComponent<VerticalLayoutGroup>();
  // Width is controlled but height is not, so rows stretch from 100 to 300 wide and stay 40 high.
  list->childControlWidth = true;
  list->childForceExpandWidth = true;
  std::vector<GameObject*> items;
  for (int i = 0; i < 2; ++i) {
    GameObject* row = AddChild({100, 40});
    row->AddComponent<HorizontalLayoutGroup>()->childAlignment = LayoutGroup::Alignment::UpperRight;
    items.push_back(AddChild({40, 40}, row));
  }
  Rebuild();
  // 300 - 40 = 260. Had the row placed its item while still 100 wide, the item would be at 60.
  ExpectRectNear(FromTopLeft(items[0]), {260, 0, 40, 40});
  ExpectRectNear(FromTopLeft(items[1]), {260, 40, 40, 40});
}

TEST_F(LayoutTest, ContentSizeFitterFollowsThePreferredSize) {
  // Scroll-view content: stretched across the top, growing down.
  engine::RectTransform* rt = group_->rectTransform();
  rt->SetAnchors({0, 1}, {1, 1});
  // With the pivot on the top edge, a change of height moves the bottom edge and leaves the top
  // where it is.
  rt->SetPivot({0.5f, 1});
  // The anchors span the canvas's width, so a delta of 0 means the full 720. The height of 10 is a
  // starting value for the fitter to replace.
  rt->SetSizeDelta({0, 10});
  auto* v = group_->AddComponent<VerticalLayoutGroup>();
  v->padding = {0, 0, 10, 20};
  v->spacing = 5;
  auto* fitter = group_->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  AddChild({100, 30});
  // Contributes neither its height nor a gap, although it is taller than the other children.
  AddChild({100, 100})->SetActive(false);
  AddChild({300, 40});
  // A row that fits itself round two items: 20 + 4 + 30 across, 35 high.
  GameObject* row = AddChild({10, 10});
  auto* h = row->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 4;
  auto* rowFitter = row->AddComponent<ContentSizeFitter>();
  // The row is itself measured by the outer group, so its 10 x 10 has to be replaced before the
  // outer height is summed. Using a stale height would give 120 instead of 145.
  rowFitter->horizontalFit = rowFitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  AddChild({20, 25}, row);
  AddChild({30, 35}, row);

  engine_.Frame();
  EXPECT_NEAR(row->rectTransform()->size().x, 54, kEps);
  EXPECT_NEAR(row->rectTransform()->size().y, 35, kEps);
  // Top padding, three children with two gaps between them, then bottom padding: 145.
  EXPECT_NEAR(rt->size().y, 10 + 30 + 5 + 40 + 5 + 35 + 20, kEps);
  EXPECT_NEAR(rt->size().x, 720, kEps);  // horizontal fit unconstrained
  EXPECT_NEAR(engine::UiSystem::ScreenRectOf(group_).yMax(), 1280, kEps);
  // Across, the group asks for its widest child, 300, not for their sum.
  EXPECT_EQ(v->PreferredSize(), (Vector2{300, 145}));
}

TEST_F(LayoutTest, GridPreferredSizeCountsTheRowsItNeeds) {
  struct Case {
    GridLayoutGroup::Constraint constraint;
    int count;
    float width;
    Vector2 preferred;
  };
  using C = GridLayoutGroup::Constraint;
  // Seven cells of 50 x 40, spacing 10 x 5, padding 5 all round.
  const Case cases[] = {
      {C::FixedColumnCount, 3, 300, {10 + 170, 10 + 130}},
      {C::FixedRowCount, 2, 300, {10 + 230, 10 + 85}},
      {C::Flexible, 0, 200, {10 + 170, 10 + 130}},  // three columns across, three rows down
      {C::Flexible, 0, 400, {10 + 170, 10 + 85}},   // six fit across: two rows
  };
  auto* grid = group_->AddComponent<GridLayoutGroup>();
  grid->cellSize = {50, 40};
  grid->spacing = {10, 5};
  grid->padding = {5, 5, 5, 5};
  for (int i = 0; i < 7; ++i) AddChild({10, 10});
  for (const Case& c : cases) {
    grid->constraint = c.constraint;
    grid->constraintCount = c.count;
    // The flexible cases read this width, less the padding: 190 holds three columns, as four need
    // 230, and 390 holds six.
    group_->rectTransform()->SetSizeDelta({c.width, 200});
    // Asked without a rebuild, so the answer must come from the current settings and not from an
    // earlier pass.
    EXPECT_EQ(grid->PreferredSize(), c.preferred);
  }
}

// Counts the presses that reach its object, which tells the test whether the pointer hit the
// button.
struct PressRecorder : engine::Component, engine::IPointerDownHandler {
  int presses = 0;
  void OnPointerDown(engine::PointerEventData&) override { ++presses; }
};

TEST_F(LayoutTest, LayoutRunsBeforeThePointerIsDispatched) {
  group_->AddComponent<VerticalLayoutGroup>()->padding = {0, 0, 50, 0};
  GameObject* button = AddChild({100, 40});
  button->AddComponent<engine::Image>();
  auto* recorder = button->AddComponent<PressRecorder>();
  // Where the layout puts it: the group spans x 210..510, y 540..740 on screen.
  engine_.GetInput().PressPointer({260, 740 - 50 - 20});
  // Both layout and pointer handling happen in this one frame, so the press counts only if layout
  // comes first.
  engine_.Frame();
  EXPECT_EQ(recorder->presses, 1);
}

}  // namespace
