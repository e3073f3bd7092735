#pragma once

#include <optional>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

class GameObject;

// Moves its content under the pointer inside a viewport, which clips it
// with a Mask. Presses on the content's children still reach them; once a
// press becomes a drag it scrolls instead and no click follows.
//
// Setup the game's templates use:
//   scroll view (ScrollRect, and a raycast target graphic over its area, so
//   that a press between rows still scrolls; a Mask that hides its own
//   graphic catches no rays)
//     viewport (Mask; anchors stretched over the scroll view, pivot (0,1))
//       content (anchored to the viewport's top: anchor y 1, pivot (0,1) or
//       (0.5,1); its height the rows' extent)
// The content's anchored position (0,0) is then the top of the list, and so
// is its local position zero. Content shorter than the viewport stays at
// the top (at its pivot's side on a horizontal axis).
//
// Drags move the content by the pointer's movement in the content's parent
// space, which takes the canvas's scale factor into account.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Clamped };

  Weak<GameObject> content;
  Weak<GameObject> viewport;  // null: this object
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  // Glide on after a drag is released, slowing by decelerationRate per second.
  bool inertia = true;
  float decelerationRate = 0.135f;
  // How far one wheel notch moves the content, in canvas units.
  float scrollSensitivity = 90;
  // Runs in the late step of each frame in which the content moved, with
  // the normalized position.
  WidgetEvent<Vector2> onValueChanged;

  // 0 at the left and at the bottom, 1 at the right and at the top. Content
  // no larger than the viewport on an axis reads 1 there if it reaches
  // below the viewport's lower (left) edge, else 0, and setting it only
  // clamps.
  Vector2 normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
  }
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const { return NormalizedOn(&Vector2::x); }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedOn(&Vector2::x, value); }
  float verticalNormalizedPosition() const { return NormalizedOn(&Vector2::y); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedOn(&Vector2::y, value); }

  // Content units per second of the glide after a drag.
  Vector2 velocity() const { return velocity_; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  // The wheel away from the user shows what lies above, as on a desktop;
  // a list that only scrolls sideways takes the wheel sideways.
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vector2 min, max;
  };
  using Axis = float Vector2::*;

  GameObject* View() const;
  // The content's rect when the content and the viewport can be used.
  RectTransform* ContentRect() const;
  // The content's and the viewport's rects in the content's parent space,
  // where the content's anchored position lives.
  Bounds ContentBounds() const;
  Bounds ViewBounds() const;
  Vector2 LocalCursor(Vector2 screenPoint) const;
  // What to add to a content position to keep the content over the viewport.
  Vector2 ClampOffset(Vector2 position) const;
  // Sets the content's anchored position, clamped when the movement is.
  void MoveContentTo(Vector2 position);
  // Inertia and the clamp, while no drag holds the content.
  void Glide(float dt);
  float NormalizedOn(Axis axis) const;
  void SetNormalizedOn(Axis axis, float value);

  bool dragging_ = false;
  Vector2 cursorStart_{}, contentStart_{};
  Vector2 velocity_{}, lastFramePosition_{};
  std::optional<Vector2> reportedPosition_;
};

}  // namespace engine
