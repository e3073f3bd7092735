/*
 * Turns one frame of pointer input into handler calls. Process casts the pointer once, updates
 * hover, then handles wheel, press, drag and release in that order, sharing one event object. The
 * press fixes its targets in weak handles, which later frames use until the release clears them.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"

namespace engine {
namespace {

// The object of the component that handles H, from `from` upwards.
template <class H>
GameObject* HandlerObject(GameObject* from) {
  // The handler interfaces do not derive from Component, so this casts sideways through the
  // complete object; FindHandler found it on a component.
  H* h = FindHandler<H>(from);
  return h ? dynamic_cast<Component*>(h)->gameObject() : nullptr;
}

// Searches again from the target at each call, so if its handler was disabled since the press, an
// enabled one higher up gets the event.
template <class H, class F>
void Send(GameObject* target, F&& call) {
  if (!target) return;
  if (H* h = FindHandler<H>(target)) call(*h);
}

}  // namespace

EventSystem::RaycastHit EventSystem::RaycastAll(Vector2 point) const {
  // The first raycaster with a hit wins; distances are not compared between raycasters.
  for (const Raycaster& r : raycasters_)
    if (RaycastHit hit = r(point); hit.object) return hit;
  return {};
}

// Compares the old and new parent chains. Moving from child A to sibling B under P exits A and
// enters B, while P, in both chains, hears nothing.
void EventSystem::UpdateHover(GameObject* hovered, PointerEventData& e) {
  std::vector<Weak<GameObject>> now;
  for (GameObject* o = hovered; o; o = o->parent()) now.emplace_back(o);
  auto contains = [](const std::vector<Weak<GameObject>>& chain, const Weak<GameObject>& o) {
    return std::find(chain.begin(), chain.end(), o) != chain.end();
  };
  auto tell = [](GameObject* o, auto&& call) {
    for (const auto& c : o->Components())
      if (c->IsActiveAndEnabled()) call(c.get());
  };
  for (const Weak<GameObject>& old : hovered_)
    if (GameObject* o = old.Get(); o && !contains(now, old))
      tell(o, [&](Component* c) {
        if (auto* h = dynamic_cast<IPointerExitHandler*>(c)) h->OnPointerExit(e);
      });
  // Outermost first, as the pointer comes onto the parent before the child.
  for (auto it = now.rbegin(); it != now.rend(); ++it)
    if (!contains(hovered_, *it))
      tell(it->Get(), [&](Component* c) {
        if (auto* h = dynamic_cast<IPointerEnterHandler*>(c)) h->OnPointerEnter(e);
      });
  // Replaced last, because both loops compare against the previous chain.
  hovered_ = std::move(now);
}

void EventSystem::Process(const InputState& input) {
  Vector2 pos = input.position();
  RaycastHit hit = RaycastAll(pos);
  PointerEventData e;
  e.position = pos;
  e.pressPosition = pressPosition_;
  e.delta = pos - lastPosition_;
  e.hit = hit.object;
  e.worldPosition = hit.worldPosition;
  lastPosition_ = pos;

  UpdateHover(hit.object, e);

  if (Vector2 wheel = input.scrollDelta(); wheel.x != 0 || wheel.y != 0) {
    e.scrollDelta = wheel;
    Send<IScrollHandler>(hit.object, [&](IScrollHandler& h) { h.OnScroll(e); });
  }

  if (input.pressedThisFrame()) {
    pressPosition_ = e.pressPosition = pos;
    dragging_ = false;
    // The three targets are found separately: a button inside a draggable list can take press and
    // click while the list takes the drag.
    press_ = HandlerObject<IPointerDownHandler>(hit.object);
    click_ = HandlerObject<IPointerClickHandler>(hit.object);
    drag_ = HandlerObject<IDragHandler>(hit.object);
    Send<IPointerDownHandler>(press_.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  }

  if (input.down() && !input.pressedThisFrame() && drag_) {
    Vector2 moved = pos - pressPosition_;
    // Distance counts from the press point and must exceed the threshold: at 10, a move of (6, 8)
    // does not start a drag.
    if (!dragging_ && std::hypot(moved.x, moved.y) > dragThreshold) {
      dragging_ = true;
      e.dragging = true;
      Send<IBeginDragHandler>(drag_.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    // The frame that begins a drag also sends its first OnDrag if the pointer moved in it.
    if (dragging_ && (e.delta.x != 0 || e.delta.y != 0)) {
      e.dragging = true;
      Send<IDragHandler>(drag_.Get(), [&](IDragHandler& h) { h.OnDrag(e); });
    }
  }

  if (input.releasedThisFrame()) {
    e.dragging = dragging_;
    Send<IPointerUpHandler>(press_.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Looked up after the up handler ran, so a target it disabled is no longer found. Releasing
    // over another child of the same button still resolves to that button.
    GameObject* clickNow = HandlerObject<IPointerClickHandler>(hit.object);
    if (!dragging_ && click_ && clickNow == click_.Get())
      Send<IPointerClickHandler>(clickNow, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (dragging_) Send<IEndDragHandler>(drag_.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    press_.Reset();
    click_.Reset();
    drag_.Reset();
    dragging_ = false;
  }
}

}  // namespace engine
