/*
 * Scrolls by moving the content's anchored position, whether the cause is a drag, the wheel, a
 * glide or a normalized value. Those moves pass through MoveContentTo, which applies the clamp,
 * and edges are compared in the space of the content's parent. Drag events only place the content;
 * LateUpdate measures the speed that results, lets the content glide once the drag ends, and
 * reports changed positions.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"

namespace engine {
namespace {

// Below this many units per second a glide stops.
constexpr float kRestSpeed = 1;

}  // namespace

GameObject* ScrollRect::View() const { return viewport ? viewport.Get() : gameObject(); }

// Null unless the content has a parent and both rects exist. The bounds and cursor helpers
// dereference all of these, so callers check here first.
RectTransform* ScrollRect::ContentRect() const {
  GameObject* c = content.Get();
  return c && c->parent() && View()->rectTransform() ? c->rectTransform() : nullptr;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  Vector3 corners[4];
  View()->rectTransform()->GetWorldCorners(corners);
  Bounds b{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
  // All four corners are converted because rotation or negative scale can make any of them the
  // extreme one.
  for (const Vector3& w : corners) {
    Vector3 p = content->parent()->InverseTransformPoint(w);
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  // In the parent's space the content is its rect, scaled and placed at
  // its local position.
  Rect r = content->rectTransform()->rect();
  Vector3 s = content->localScale(), p = content->localPosition();
  float x0 = p.x + r.x * s.x, x1 = p.x + r.xMax() * s.x;
  float y0 = p.y + r.y * s.y, y1 = p.y + r.yMax() * s.y;
  // A negative scale swaps the edges, so they are put in order again.
  return {{std::min(x0, x1), std::min(y0, y1)}, {std::max(x0, x1), std::max(y0, y1)}};
}

Vector2 ScrollRect::LocalCursor(Vector2 screenPoint) const {
  Vector3 p = content->parent()->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
  return {p.x, p.y};
}

// Returns the correction that keeps the viewport covered if the content moved to the position.
// With a viewport from 0 to 100 and a low edge landing at 10, it is -10. An axis that does not
// scroll gets none.
Vector2 ScrollRect::ClampOffset(Vector2 position) const {
  Bounds c = ContentBounds(), v = ViewBounds();
  RectTransform* rt = content->rectTransform();
  Vector2 shift = position - rt->anchoredPosition();
  Vector2 pivot = rt->pivot();
  Vector2 offset{};
  for (Axis a : {&Vector2::x, &Vector2::y}) {
    if (!(a == &Vector2::x ? horizontal : vertical)) continue;
    float lo = c.min.*a + shift.*a, hi = c.max.*a + shift.*a;
    // Short content is held as if it were as long as the viewport,
    // stretched about its pivot, which keeps a top-pivoted list at the top.
    if (float excess = (v.max.*a - v.min.*a) - (hi - lo); excess > 0) {
      // Content of 40 in a viewport of 100 has an excess of 60; with pivot 1 all of it goes below,
      // so the top edge is the one held.
      lo -= excess * pivot.*a;
      hi += excess * (1 - pivot.*a);
    }
    if (lo > v.min.*a)
      offset.*a = v.min.*a - lo;
    else if (hi < v.max.*a)
      offset.*a = v.max.*a - hi;
  }
  return offset;
}

void ScrollRect::MoveContentTo(Vector2 position) {
  RectTransform* rt = ContentRect();
  if (!rt) return;
  if (movementType == MovementType::Clamped) position = position + ClampOffset(position);
  rt->SetAnchoredPosition(position);
}

float ScrollRect::NormalizedOn(Axis axis) const {
  if (!ContentRect()) return 0;
  Bounds c = ContentBounds(), v = ViewBounds();
  float hidden = (c.max.*axis - c.min.*axis) - (v.max.*axis - v.min.*axis);
  // With nothing hidden there is no range to divide by, so the answer is just one end or the
  // other.
  if (hidden <= 0) return v.min.*axis > c.min.*axis ? 1 : 0;
  // Content of 300 in a viewport of 100 hides 200; a viewport edge 50 above the content's low edge
  // reads 0.25.
  return (v.min.*axis - c.min.*axis) / hidden;
}

void ScrollRect::SetNormalizedOn(Axis axis, float value) {
  RectTransform* rt = ContentRect();
  if (!rt) return;
  Bounds c = ContentBounds(), v = ViewBounds();
  float hidden = std::max(0.0f, (c.max.*axis - c.min.*axis) - (v.max.*axis - v.min.*axis));
  Vector2 position = rt->anchoredPosition();
  // The inverse of NormalizedOn: puts the content's low edge value * hidden below the viewport's,
  // as a shift from where it is now.
  position.*axis += (v.min.*axis - value * hidden) - c.min.*axis;
  MoveContentTo(position);
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetHorizontalNormalizedPosition(p.x);
  SetVerticalNormalizedPosition(p.y);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* rt = ContentRect();
  if (!rt) return;
  dragging_ = true;
  velocity_ = {};
  // From where the press began, so the content stays under the finger.
  cursorStart_ = LocalCursor(e.pressPosition);
  contentStart_ = rt->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !ContentRect()) return;
  Vector2 moved = LocalCursor(e.position) - cursorStart_;
  if (!horizontal) moved.x = 0;
  if (!vertical) moved.y = 0;
  // Measured from the start of the drag rather than added up per event, so movement lost to
  // clamping is regained when the pointer comes back.
  MoveContentTo(contentStart_ + moved);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  RectTransform* rt = ContentRect();
  if (!rt || dragging_) return;
  Vector2 wheel = e.scrollDelta;
  // Lets a plain vertical wheel drive a view that scrolls only sideways.
  if (horizontal && !vertical && wheel.x == 0) wheel = {-wheel.y, 0};
  Vector2 position = rt->anchoredPosition();
  if (horizontal) position.x -= wheel.x * scrollSensitivity;
  if (vertical) position.y -= wheel.y * scrollSensitivity;
  velocity_ = {};
  MoveContentTo(position);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  RectTransform* rt = ContentRect();
  if (!rt) return;
  float dt = Time::UnscaledDeltaTime();
  if (dragging_) {
    // Smoothed, so one uneven frame does not decide the glide.
    if (inertia && dt > 0)
      velocity_ =
          Lerp(velocity_, (rt->anchoredPosition() - lastFramePosition_) * (1 / dt), std::min(1.0f, dt * 10));
  } else {
    Glide(dt);
  }
  // Stored after the velocity step, which needs the previous frame's position to measure the drag.
  lastFramePosition_ = rt->anchoredPosition();
  if (reportedPosition_ == lastFramePosition_) return;
  // The first position seen is recorded without an event, since nothing has changed yet.
  bool first = !reportedPosition_;
  reportedPosition_ = lastFramePosition_;
  if (!first) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::Glide(float dt) {
  RectTransform* rt = content->rectTransform();
  Vector2 position = rt->anchoredPosition();
  if (inertia && dt > 0) {
    for (Axis a : {&Vector2::x, &Vector2::y}) {
      // The rate is the share of speed left after one second. Raising it to dt makes the decay
      // independent of frame rate: at 0.25, two frames of half a second each halve the speed.
      velocity_.*a *= std::pow(decelerationRate, dt);
      if (std::abs(velocity_.*a) < kRestSpeed) velocity_.*a = 0;
      position.*a += velocity_.*a * dt;
    }
  } else {
    velocity_ = {};
  }
  // Also pulls the content back after the game resized or moved it.
  MoveContentTo(position);
  // A differing position means the clamp stepped in, so the glide ends on that axis while the
  // other carries on.
  if (rt->anchoredPosition().x != position.x) velocity_.x = 0;
  if (rt->anchoredPosition().y != position.y) velocity_.y = 0;
}

}  // namespace engine
