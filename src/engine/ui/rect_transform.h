#pragma once

#include "engine/math.h"

namespace engine {

class GameObject;

// An axis-aligned rectangle: position of its lower-left corner and size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The interface layout of a scene object, relative to its parent's
// rectangle. Interface space has y up, like the world; anchors and pivot are
// fractions of the parent's and the own rectangle (0,0 lower left).
//
// The anchored position is what is kept: the object's local position is
// derived from it and the parent's size, so a child anchored to a corner
// stays there when the parent is resized.
class RectTransform {
 public:
  explicit RectTransform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
  void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
  void SetAnchors(Vector2 min, Vector2 max) { anchorMin_ = min, anchorMax_ = max; }
  void SetPivot(Vector2 v) { pivot_ = v; }
  void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
  void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }

  // The size after anchors: the parent's size times the anchor spread, plus
  // sizeDelta.
  Vector2 size() const;
  // The same, given the parent's size (and pivot), for walks that carry
  // them down instead of asking each parent again.
  Vector2 SizeIn(Vector2 parentSize) const;
  Vector2 LocalPositionIn(Vector2 parentSize, Vector2 parentPivot) const;
  // Sets sizeDelta so that size() becomes `size`.
  void SetSize(Vector2 size);
  // The rectangle in the object's own space, around its pivot.
  Rect rect() const;

  // Converts between the anchored position and the local position the
  // object's transform uses (relative to the parent's pivot).
  Vector2 LocalPositionFromAnchored() const;
  void SetAnchoredFromLocalPosition(Vector2 local);

  // The four corners in world space: lower left, upper left, upper right,
  // lower right.
  void GetWorldCorners(Vector3 out[4]) const;

 private:
  Vector2 ParentSize() const;
  Vector2 ParentPivot() const;

  GameObject* owner_;
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
