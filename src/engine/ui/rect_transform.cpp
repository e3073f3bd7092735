/*
 * Resolves anchors, pivot and sizeDelta against the parent's rect. Nothing resolved is cached:
 * size() climbs the parents on each call, so a parent's change shows at once. Without a parent
 * rect the parent's size is zero and sizeDelta alone gives the size.
 */
#include "engine/ui/rect_transform.h"

#include "engine/game_object.h"

namespace engine {

Vector2 RectTransform::ParentSize() const {
  GameObject* parent = owner_->parent();
  return parent && parent->rectTransform() ? parent->rectTransform()->size() : Vector2{};
}

Vector2 RectTransform::ParentPivot() const {
  GameObject* parent = owner_->parent();
  return parent && parent->rectTransform() ? parent->rectTransform()->pivot() : Vector2{0.5f, 0.5f};
}

Vector2 RectTransform::size() const { return SizeIn(ParentSize()); }

// In a parent 200 wide, anchors 0 to 1 with a sizeDelta of -20 give 180; coinciding anchors give
// sizeDelta itself.
Vector2 RectTransform::SizeIn(Vector2 p) const {
  return {p.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, p.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

void RectTransform::SetSize(Vector2 size) {
  Vector2 p = ParentSize();
  sizeDelta_ = {size.x - p.x * (anchorMax_.x - anchorMin_.x), size.y - p.y * (anchorMax_.y - anchorMin_.y)};
}

Rect RectTransform::rect() const {
  Vector2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::LocalPositionFromAnchored() const { return LocalPositionIn(ParentSize(), ParentPivot()); }

Vector2 RectTransform::LocalPositionIn(Vector2 p, Vector2 pp) const {
  // The anchor reference point is where the pivot would sit with a zero
  // anchored position, measured from the parent's pivot.
  float refX = Lerp(anchorMin_.x, anchorMax_.x, pivot_.x) - pp.x;
  float refY = Lerp(anchorMin_.y, anchorMax_.y, pivot_.y) - pp.y;
  // Anchored 10 inside the right edge of a centre-pivoted parent 200 wide: 200 * 0.5 - 10 = 90.
  return {p.x * refX + anchoredPosition_.x, p.y * refY + anchoredPosition_.y};
}

void RectTransform::SetAnchoredFromLocalPosition(Vector2 local) {
  // Zeroed first so that the next call returns the anchor reference point alone.
  anchoredPosition_ = {0, 0};
  Vector2 ref = LocalPositionFromAnchored();
  anchoredPosition_ = local - ref;
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  Rect r = rect();
  out[0] = owner_->TransformPoint({r.x, r.y, 0});
  out[1] = owner_->TransformPoint({r.x, r.yMax(), 0});
  out[2] = owner_->TransformPoint({r.xMax(), r.yMax(), 0});
  out[3] = owner_->TransformPoint({r.xMax(), r.y, 0});
}

}  // namespace engine
