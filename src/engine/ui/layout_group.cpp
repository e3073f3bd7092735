/*
 * Turns sizes and alignment settings into child positions for rows, columns and grids, and fits a
 * rect to its own preferred size. A group collects its eligible children, works out where their
 * block starts, then hands SetChildAlongAxis a position counted from the top-left corner, one axis
 * at a time. Preferred sizes travel the other way, through ILayoutElement, so a group that
 * controls its children's sizes asks them in turn. Enabled groups and fitters share one list, from
 * which a rebuild picks those at or beneath its root and orders them by depth.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// Rounds up for a positive b: 7 children in lines of 3 need 3 lines.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The length of `count` cells in a row.
float Span(int count, float cell, float spacing) {
  // Three cells of 100 with spacing 10 span 320. Without the test, zero cells would give minus one
  // spacing.
  return count > 0 ? count * cell + (count - 1) * spacing : 0;
}

// Run for every child of every group each pass: an exact type test is far
// cheaper than a dynamic_cast, and LayoutElement is final.
bool IgnoresLayout(const GameObject* o) {
  // The first enabled LayoutElement decides; a disabled one has no say.
  for (const auto& c : o->Components())
    if (typeid(*c) == typeid(LayoutElement) && c->enabled())
      return static_cast<const LayoutElement&>(*c).ignoreLayout;
  return false;
}

// The maximum is taken on each axis by itself: elements preferring 30x10 and 20x40 give 30x40.
// Starting from zero keeps a negative preference from counting.
Vector2 PreferredSizeOf(const GameObject* o) {
  Vector2 size{};
  for (const auto& c : o->Components()) {
    const auto* element = dynamic_cast<const ILayoutElement*>(c.get());
    if (!element || !c->enabled()) continue;
    Vector2 p = element->PreferredSize();
    size = {std::max(size.x, p.x), std::max(size.y, p.y)};
  }
  return size;
}

// The active and enabled groups and fitters. They add and remove themselves,
// so that a layout pass need not look at every interface object.
std::vector<Component*>& Controllers() {
  // The pointers do not own their components, so OnDisable has to take an entry out before its
  // component goes away.
  static std::vector<Component*> controllers;
  return controllers;
}

// How far below `top` the object is; -1 when it is not in its subtree.
int DepthBelow(const GameObject* o, const GameObject* top) {
  int depth = 0;
  // The object itself is at depth 0, a direct child at 1.
  for (; o; o = o->parent(), ++depth)
    if (o == top) return depth;
  return -1;
}

}  // namespace

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  const GameObject* o = gameObject();
  for (int i = 0; i < o->ChildCount(); ++i) {
    GameObject* child = o->GetChild(i);
    if (!child->activeInHierarchy() || !child->rectTransform()) continue;
    if (!IgnoresLayout(child)) out.push_back(child->rectTransform());
  }
  return out;
}

float LayoutGroup::PaddingTotal(int axis) const {
  return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
}

// Negative when the padding is larger than the rect, so callers clamp what they derive from it
// where a size or count must not be.
float LayoutGroup::InnerSize(int axis) const {
  return Get(gameObject()->AddRectTransform()->size(), axis) - PaddingTotal(axis);
}

// Reads the enum value as row * 3 + column and returns the share of spare room placed before the
// block: value 5 is column 2, row 1, giving 1 on x and 0.5 on y.
float LayoutGroup::AlignmentOn(int axis) const {
  int a = static_cast<int>(childAlignment);
  return (axis == 0 ? a % 3 : a / 3) * 0.5f;
}

// With left padding 10, inner width 200, a block of 80 and alignment 0.5, the start is 10 + 60 =
// 70. A block wider than the inner size makes the spare room negative, so a centred one sticks out
// equally on both sides.
float LayoutGroup::StartOffset(int axis, float blockSize) const {
  float start = axis == 0 ? padding.left : padding.top;
  return start + (InnerSize(axis) - blockSize) * AlignmentOn(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  const Vector2 topLeft{0, 1};
  // The size depends on the anchors, so it is read before they are pinned and stored afterwards.
  // Once both anchors coincide, sizeDelta is the size itself, and the axis not being set keeps its
  // length.
  if (child->anchorMin() != topLeft || child->anchorMax() != topLeft) {
    Vector2 keep = child->size();
    child->SetAnchors(topLeft, topLeft);
    child->SetSizeDelta(keep);
  }
  Vector2 sizeDelta = child->sizeDelta();
  Set(sizeDelta, axis, size);
  child->SetSizeDelta(sizeDelta);
  Vector2 anchored = child->anchoredPosition();
  Vector2 pivot = child->pivot();
  // The anchored position locates the pivot, not the edge. On y the distance runs down from the
  // top, hence 1 - pivot.y and the sign: pos 20, size 50 and pivot 0.5 give -45.
  Set(anchored, axis, axis == 0 ? pos + size * pivot.x : -(pos + size * (1 - pivot.y)));
  child->SetAnchoredPosition(anchored);
}

float HorizontalOrVerticalLayoutGroup::ChildPreferred(const RectTransform* child, int axis) const {
  return Get(Controls(axis) ? PreferredSizeOf(child->gameObject()) : child->size(), axis);
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  std::vector<RectTransform*> children = LayoutChildren();
  // Both passes need at least one child: size() - 1 is unsigned and would wrap around at zero.
  if (children.empty()) return;
  LayOutMainAxis(children);
  LayOutCrossAxis(children);
}

// Preferred sizes of 100 and 50 with spacing 10 in an inner width of 190 leave 30 of room, so
// expanding gives each slot 15 more. In a width of 130 the room is -30, and controlled children
// shrink by 120 / 150 to 80 and 40 while the spacing stays whole. Uncontrolled children that do
// not fit keep their sizes and run past the far edge.
void HorizontalOrVerticalLayoutGroup::LayOutMainAxis(const std::vector<RectTransform*>& children) const {
  const int axis = mainAxis_;
  const bool control = Controls(axis);
  std::vector<float> preferred;
  float sum = 0;
  for (const RectTransform* child : children) sum += preferred.emplace_back(ChildPreferred(child, axis));
  const float spacingTotal = spacing * static_cast<float>(children.size() - 1);
  const float room = InnerSize(axis) - spacingTotal - sum;

  float pos = axis == 0 ? padding.left : padding.top;
  float scale = 1, extra = 0;
  if (room >= 0) {
    if (Expands(axis))
      extra = room / static_cast<float>(children.size());
    else
      pos = StartOffset(axis, sum + spacingTotal);
  } else if (control && sum > 0) {
    // A sum of zero is kept out of the division, and the scale stops at zero when spacing alone
    // overfills the rect.
    scale = std::max(0.0f, (sum + room) / sum);
  }

  for (size_t i = 0; i < children.size(); ++i) {
    float slot = preferred[i] * scale + extra;
    // An uncontrolled child keeps its size and is aligned within its slot: 50 in a slot of 65,
    // centred, moves in by 7.5.
    if (control)
      SetChildAlongAxis(children[i], axis, pos, slot);
    else
      SetChildAlongAxis(children[i], axis, pos + (slot - preferred[i]) * AlignmentOn(axis), preferred[i]);
    pos += slot + spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::LayOutCrossAxis(const std::vector<RectTransform*>& children) const {
  const int axis = 1 - mainAxis_;
  const float inner = InnerSize(axis);
  for (RectTransform* child : children) {
    float size = ChildPreferred(child, axis);
    // Expanding fills the inner size; otherwise the child is only capped to it. The floor of zero
    // covers padding larger than the rect.
    if (Controls(axis)) size = std::max(0.0f, Expands(axis) ? inner : std::min(inner, size));
    SetChildAlongAxis(child, axis, StartOffset(axis, size), size);
  }
}

// Sums the children along the main axis and takes the largest across it. Force-expand plays no
// part, and a group without children prefers just its padding.
Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
  std::vector<RectTransform*> children = LayoutChildren();
  Vector2 out;
  for (int axis = 0; axis < 2; ++axis) {
    float total = 0;
    for (const RectTransform* child : children) {
      float p = ChildPreferred(child, axis);
      total = axis == mainAxis_ ? total + p : std::max(total, p);
    }
    if (axis == mainAxis_ && !children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    Set(out, axis, total + PaddingTotal(axis));
  }
  return out;
}

int GridLayoutGroup::CellsThatFit(int axis, int cellCount) const {
  const int most = std::max(1, cellCount);
  float step = Get(cellSize, axis) + Get(spacing, axis);
  // A zero or negative step cannot be divided by, so all cells count as fitting.
  if (step <= 0) return most;
  // A little slack so that an exact fit is not lost to rounding.
  float fit = std::floor((InnerSize(axis) + Get(spacing, axis) + 0.001f) / step);
  // Clamped while still a float, because converting a quotient too large for int would be
  // undefined.
  return static_cast<int>(std::clamp(fit, 1.0f, static_cast<float>(most)));
}

// Seven cells with a fixed column count of 3 give 3 columns and 3 rows. A constraintCount below 1
// counts as 1.
std::pair<int, int> GridLayoutGroup::FixedShape(int n) const {
  const int count = std::max(1, constraintCount);
  switch (constraint) {
    case Constraint::FixedColumnCount: return {count, CeilDiv(n, count)};
    case Constraint::FixedRowCount: return {CeilDiv(n, count), count};
    case Constraint::Flexible: break;
  }
  return {0, 0};
}

void GridLayoutGroup::SetLayout() {
  std::vector<RectTransform*> children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  auto [columns, rows] = FixedShape(n);
  if (constraint == Constraint::Flexible) columns = CellsThatFit(0, n), rows = CellsThatFit(1, n);
  // Cells fill lines along the start axis; the block is the cells in use.
  const bool rowsFirst = startAxis == Axis::Horizontal;
  // Capped at n so that alignment sees only cells in use: two children under a fixed count of five
  // columns, filled by rows, are centred as a block of two.
  const int perLine = std::clamp(rowsFirst ? columns : rows, 1, n);
  const int lines = CeilDiv(n, perLine);
  const int usedColumns = rowsFirst ? perLine : lines;
  const int usedRows = rowsFirst ? lines : perLine;
  const float x0 = StartOffset(0, Span(usedColumns, cellSize.x, spacing.x));
  const float y0 = StartOffset(1, Span(usedRows, cellSize.y, spacing.y));
  const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

  for (int i = 0; i < n; ++i) {
    int along = i % perLine, line = i / perLine;
    int column = rowsFirst ? along : line, row = rowsFirst ? line : along;
    // Mirroring within the used block moves the first cell to the far side: in lines of three,
    // column 0 becomes 2, and an unfinished row leaves its gap on the left.
    if (fromRight) column = usedColumns - 1 - column;
    if (fromBottom) row = usedRows - 1 - row;
    SetChildAlongAxis(children[i], 0, x0 + column * (cellSize.x + spacing.x), cellSize.x);
    SetChildAlongAxis(children[i], 1, y0 + row * (cellSize.y + spacing.y), cellSize.y);
  }
}

Vector2 GridLayoutGroup::PreferredSize() const {
  const int n = static_cast<int>(LayoutChildren().size());
  auto [columns, rows] = FixedShape(n);
  if (constraint == Constraint::Flexible) {
    columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    // The rows follow from the rect's present width, not from the square-ish column count above,
    // so the preferred height changes as the width does.
    rows = CeilDiv(n, CellsThatFit(0, n));
  }
  return {PaddingTotal(0) + Span(columns, cellSize.x, spacing.x),
          PaddingTotal(1) + Span(rows, cellSize.y, spacing.y)};
}

// An unconstrained axis writes back the size it already had. On a fitted axis, an object without
// any enabled layout element shrinks to zero.
void ContentSizeFitter::Fit() {
  RectTransform* rt = gameObject()->AddRectTransform();
  Vector2 preferred = PreferredSizeOf(gameObject());
  Vector2 size = rt->size();
  if (horizontalFit == FitMode::PreferredSize) size.x = preferred.x;
  if (verticalFit == FitMode::PreferredSize) size.y = preferred.y;
  rt->SetSize(size);
}

void LayoutGroup::OnEnable() { Controllers().push_back(this); }
void LayoutGroup::OnDisable() { std::erase(Controllers(), this); }
void ContentSizeFitter::OnEnable() { Controllers().push_back(this); }
void ContentSizeFitter::OnDisable() { std::erase(Controllers(), this); }

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root) return;
  struct Found {
    int depth;
    Component* controller;
  };
  std::vector<Found> found;
  for (Component* c : Controllers())
    if (int depth = DepthBelow(c->gameObject(), root->gameObject()); depth >= 0) found.push_back({depth, c});
  // Stable, so controllers at equal depth keep the order in which they were enabled.
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return a.depth < b.depth; });
  // Every fitter runs before any group, so a group sharing its object with a fitter places
  // children in the rect already fitted.
  for (auto it = found.rbegin(); it != found.rend(); ++it)
    if (auto* fitter = dynamic_cast<ContentSizeFitter*>(it->controller)) fitter->Fit();
  for (const Found& f : found)
    if (auto* group = dynamic_cast<LayoutGroup*>(f.controller)) group->SetLayout();
}

}  // namespace engine
