#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/ui/selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off widget; a click flips it. onValueChanged runs only when the
// value really changes, from a click or from SetIsOn. The check mark
// graphic's object is active exactly while the toggle is on, so keep the
// mark on an object of its own.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  WidgetEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  Graphic* graphic() const { return graphic_.Get(); }
  void SetGraphic(Graphic* graphic);

  // Membership lasts while both live, whatever their active state, so a
  // group's rule holds for toggles on hidden tabs too. Joining while on
  // turns the group's other toggles off.
  ToggleGroup* group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& e) override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  Weak<Graphic> graphic_;
  Weak<ToggleGroup> group_;
};

// Makes its toggles exclusive: turning one on turns the others off, their
// listeners hearing false before the new one hears true. Unless
// allowSwitchOff, the toggle that is on cannot be turned off, by a click or
// from code, except through SetAllTogglesOff.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);

 private:
  friend class Toggle;
  // Turns every toggle but `keep` off, past the switch-off rule.
  void TurnOthersOff(const Toggle* keep, bool notify);

  std::vector<Weak<Toggle>> toggles_;
  bool switchingOff_ = false;
};

}  // namespace engine
