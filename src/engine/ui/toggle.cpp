/*
 * Keeps on/off widgets and the groups that make them exclusive in step. Clicks and setters all
 * pass through Toggle::Set, which applies the group's rule, shows the mark, has the group turn the
 * others off and only then tells listeners. The two classes hold each other weakly, and SetGroup
 * keeps both sides matching.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/ui/graphic.h"

namespace engine {

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
  // Leaving first keeps a toggle that rejoins its own group from being listed twice.
  if (ToggleGroup* old = group_.Get())
    std::erase_if(old->toggles_, [this](const Weak<Toggle>& t) { return !t || t == this; });
  group_ = group;
  if (!group) return;
  group->toggles_.emplace_back(this);
  if (isOn_) group->TurnOthersOff(this, true);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnDestroy() { SetGroup(nullptr); }

void Toggle::Set(bool on, bool notify) {
  ToggleGroup* g = group_.Get();
  // With allowSwitchOff false, a click on the toggle that is on stops here; switchingOff_ lets
  // TurnOthersOff through.
  if (on == isOn_ || (!on && g && !g->allowSwitchOff && !g->switchingOff_)) return;
  isOn_ = on;
  ShowGraphic();
  if (on && g) g->TurnOthersOff(this, notify);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.Get()) g->gameObject()->SetActive(isOn_);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Weak<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const Weak<Toggle>& t : toggles_)
    if (t && t->isOn()) on.push_back(t.Get());
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) { TurnOthersOff(nullptr, notify); }

void ToggleGroup::TurnOthersOff(const Toggle* keep, bool notify) {
  // A copy and a saved flag: listeners may join, leave or switch toggles.
  bool was = switchingOff_;
  switchingOff_ = true;
  for (const Weak<Toggle>& t : std::vector<Weak<Toggle>>(toggles_))
    if (t && t != keep) t->Set(false, notify);
  switchingOff_ = was;
}

}  // namespace engine
