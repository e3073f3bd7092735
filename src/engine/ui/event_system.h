#pragma once

#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Component;
class GameObject;
class InputState;

struct PointerEventData {
  Vector2 position;       // screen pixels, lower-left origin
  Vector2 pressPosition;  // where the press began
  Vector2 delta;          // movement since the last event
  Vector2 scrollDelta;    // wheel notches, y > 0 away from the user
  int pointerId = 0;
  bool dragging = false;
  GameObject* hit = nullptr;  // the object under the pointer, if any
  Vector3 worldPosition{};    // where a world ray hit, for world objects
};

// Components receive pointer events by deriving from these.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};

// Turns the pointer into events on the object under it. The interface is
// asked first; then the other raycasters (the world's colliders) in the
// order added. Each event goes to the first object, from the hit upwards,
// that has an enabled component handling it: down to the one that takes
// the press; up to that same object, wherever the pointer is then; click
// when released over it without a drag; drag once the pointer moved more than
// `dragThreshold` pixels while pressed; scroll (the wheel) to the first
// handler from the object under the pointer upwards. Enter and exit go to every object
// the pointer comes onto or leaves, with its parents: moving from a parent
// onto its child leaves the parent entered.
class EventSystem {
 public:
  struct RaycastHit {
    GameObject* object = nullptr;
    Vector3 worldPosition{};
  };
  using Raycaster = std::function<RaycastHit(Vector2 screenPoint)>;

  void AddRaycaster(Raycaster raycaster) { raycasters_.push_back(std::move(raycaster)); }
  void Process(const InputState& input);

  // What the pointer pressed, until it is released.
  GameObject* pressedObject() const { return press_.Get(); }

  float dragThreshold = 10;

 private:
  RaycastHit RaycastAll(Vector2 point) const;
  void UpdateHover(GameObject* hovered, PointerEventData& e);

  std::vector<Raycaster> raycasters_;
  std::vector<Weak<GameObject>> hovered_;  // the object under the pointer, then its parents
  Weak<GameObject> press_, click_, drag_;
  Vector2 pressPosition_{}, lastPosition_{};
  bool dragging_ = false;
};

// The first enabled component of type H on the object or above it.
template <class H>
H* FindHandler(GameObject* from);

}  // namespace engine

#include "engine/game_object.h"

namespace engine {

template <class H>
H* FindHandler(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent())
    for (const auto& c : o->Components())
      if (auto* h = dynamic_cast<H*>(c.get()); h && c->IsActiveAndEnabled()) return h;
  return nullptr;
}

}  // namespace engine
