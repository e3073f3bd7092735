#pragma once

#include <string>

#include "engine/component.h"
#include "framework/ui_types.h"

// Base of the fight world's screens: the component on the root of a page's
// template instance. A page class that is pushed names its template with
//
//   static constexpr std::string_view GetPrefabPath() { return "Prefab/SettingPage"; }
//
// and registers itself with its widget fields in the component registry,
// so that the page layer can bind the template's "@" children to them.
class UIPage : public engine::Component {
 public:
  // Once, when the page is pushed, before its first frame.
  virtual void OnReceiveData(const PageArgs& data);
  virtual void Refresh(const PageArgs& data);
  // The page's name in the page layer: its class name.
  virtual std::string GetPageName() const = 0;
  // A message the page registered for with UIManager::AddUIListener.
  virtual void OnUIMessage(UIMessageType type, const std::string& name);
};
