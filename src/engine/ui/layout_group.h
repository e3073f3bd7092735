#pragma once

#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/alignment.h"

namespace engine {

class RectTransform;

// A component that knows how big its object would like to be: what a layout
// group gives a child whose size it controls, and what a content size fitter
// gives its own object. The largest of an object's elements wins; an object
// without any prefers zero.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual Vector2 PreferredSize() const = 0;
};

// A child that layout groups leave alone.
class LayoutElement final : public Component {
 public:
  bool ignoreLayout = false;
};

// Places its children inside its own rect, by sibling order, skipping
// inactive children and those that ignore layout. A placed child gets its
// anchors pinned to the parent's top-left corner, so its anchoredPosition
// reads as where its pivot sits from that corner (y negative downwards).
//
// Groups run in every interface layout pass (UiSystem::Layout, before
// pointer dispatch and before drawing) and on LayoutRebuilder's immediate
// rebuild.
class LayoutGroup : public Component, public ILayoutElement {
 public:
  using Alignment = engine::Alignment;
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };

  Padding padding;
  // Where the children sit as a block when they leave room over.
  Alignment childAlignment = Alignment::UpperLeft;

  // Places (and, where it controls them, sizes) the children now.
  virtual void SetLayout() = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Axes are 0 for x and 1 for y; positions along them are measured from
  // the parent's left and top edges.
  std::vector<RectTransform*> LayoutChildren() const;
  float InnerSize(int axis) const;
  float PaddingTotal(int axis) const;
  float AlignmentOn(int axis) const;
  // Where a block of this size starts once aligned inside the padding.
  float StartOffset(int axis, float blockSize) const;
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
};

// Children one after another along x (Horizontal) or down y (Vertical).
// A child whose size the group does not control keeps it; a controlled one
// gets its preferred size, shrunk in proportion when they do not fit.
// Force-expanded children share the room left over (their slots, when
// their size is not controlled).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  void SetLayout() override;
  Vector2 PreferredSize() const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}

 private:
  bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
  float ChildPreferred(const RectTransform* child, int axis) const;
  void LayOutMainAxis(const std::vector<RectTransform*>& children) const;
  void LayOutCrossAxis(const std::vector<RectTransform*>& children) const;

  int mainAxis_;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

// Children in cells of one size, filling rows (startAxis Horizontal) or
// columns from the start corner. Flexible takes as many columns and rows
// as fit the rect; the fixed constraints set the column or row count. The
// block of used cells is aligned by childAlignment.
class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize{100, 100};
  Vector2 spacing{};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void SetLayout() override;
  // Flexible prefers a square-ish block across, and the rows its current
  // width needs down.
  Vector2 PreferredSize() const override;

 private:
  // How many cells fit across (axis 0) or down (axis 1) the rect, from one
  // to as many as there are.
  int CellsThatFit(int axis, int cellCount) const;
  // Columns and rows a fixed constraint gives n cells; zeros when flexible.
  std::pair<int, int> FixedShape(int n) const;
};

// Sizes its own rect to what its object prefers (the sum of a layout
// group's children, with padding and spacing), on the axes asked.
class ContentSizeFitter final : public Component {
 public:
  enum class FitMode { Unconstrained, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Fit();

  void OnEnable() override;
  void OnDisable() override;
};

class LayoutRebuilder {
 public:
  // Lays out the subtree at `root` now, active objects only: content size
  // fitters children first, so that a parent measures its children's fitted
  // sizes; then layout groups parents first, so that each child has its
  // final size before it places its own children.
  static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace engine
