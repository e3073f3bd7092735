#pragma once

#include "engine/component.h"
#include "engine/delegate.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/signal.h"
#include "engine/ui/event_system.h"

namespace engine {

class Graphic;

// A widget's listener list (a click, a changed value). Listeners run in the
// order added; the same delegate added twice runs twice and is removed one
// entry at a time. Listeners whose owner was destroyed are skipped.
template <class... Args>
class WidgetEvent {
 public:
  void AddListener(Delegate<Args...> listener) { signal_.Add(std::move(listener)); }
  void RemoveListener(const Delegate<Args...>& listener) { signal_.Remove(listener); }
  void RemoveAllListeners() { signal_.Clear(); }
  void Invoke(Args... args) { signal_.Emit(args...); }
  size_t ListenerCount() const { return signal_.Count(); }

 private:
  Signal<Args...> signal_;
};

// Base of the widgets the pointer presses: whether they take input, and the
// colour tint their target graphic shows for each state. The tint goes into
// the graphic's tint(), never its color(), and fades over fadeDuration on
// real time, so a paused game still shows its buttons respond.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };

  Transition transition = Transition::ColorTint;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // The own flag, and every canvas group above letting input act.
  bool IsInteractable() const;

  // The graphic that shows the tint: the Graphic on this object unless set.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  enum class State { Normal, Highlighted, Pressed, Disabled };
  State CurrentState() const;
  Color TintFor(State state) const;
  // Heads for the tint of the current state; at once, or as a fade.
  void RefreshTint(bool instant);

  bool interactable_ = true;
  bool targetSet_ = false;
  Weak<Graphic> target_;
  bool pressed_ = false, hovered_ = false;
  Color fadeFrom_{}, fadeTo_{1, 1, 1, 1};
  float fadeElapsed_ = 0;
};

}  // namespace engine
