#pragma once

#include <string>
#include <string_view>

#include "engine/delegate.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

namespace engine {
class Component;
class SkeletonAnimation;
class Text;
}  // namespace engine

// Small steps every page of the fight world takes (their sounds go through
// fight_feedback.h). Each accepts a missing part (a template without that
// widget) and then does nothing.

void SetShown(engine::GameObject* part, bool shown);
void SetShown(engine::Component* part, bool shown);

void SetLabel(engine::Text* label, const std::string& text);
inline void SetLabel(const engine::Weak<engine::Text>& label, const std::string& text) {
  SetLabel(label.Get(), text);
}

// Adds (bind) or removes (unbind) a page's handler on a button or toggle of
// its template, the same way on every page: a page binds in its start and
// unbinds in its destroy.
template <class P>
void BindButton(bool bind, engine::Button* button, P* page, void (P::*handler)()) {
  if (!button) return;
  const engine::Delegate<> delegate(page, handler);
  if (bind)
    button->onClick.AddListener(delegate);
  else
    button->onClick.RemoveListener(delegate);
}
template <class P>
void BindButton(bool bind, const engine::Weak<engine::Button>& button, P* page, void (P::*handler)()) {
  BindButton(bind, button.Get(), page, handler);
}
template <class P>
void BindToggle(bool bind, engine::Toggle* toggle, P* page, void (P::*handler)(bool)) {
  if (!toggle) return;
  const engine::Delegate<bool> delegate(page, handler);
  if (bind)
    toggle->onValueChanged.AddListener(delegate);
  else
    toggle->onValueChanged.RemoveListener(delegate);
}

// The T of the node at `path` below `cell`, or null.
template <class T>
T* PartAt(engine::GameObject& cell, const char* path) {
  engine::GameObject* part = cell.Find(path);
  return part ? part->GetComponent<T>() : nullptr;
}

// A copy of `part`, a node of the page's own template found at `prefabPath`,
// under `parent`, shown and named as the part without its "@". A part
// outside the page gives null.
engine::GameObject* CopyPagePart(std::string_view prefabPath, const engine::GameObject& page,
                                 const engine::GameObject& part, engine::GameObject& parent);

// Shows the graphic, puts it back to its setup pose and plays its
// "animation" once: the gold that flies when a reward is taken.
void PlayGoldAnimation(engine::SkeletonAnimation* graphic);

// A rewarded video whose report runs `reward` (not at all when the object
// it is bound to is gone by then); with videos switched off it runs at once.
void PlayRewardedVideo(engine::Delegate<> reward);

// An interstitial, asked for only while interstitials are switched on.
void PlayInterstitial();
