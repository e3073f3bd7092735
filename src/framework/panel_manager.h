#pragma once

#include <functional>
#include <map>
#include <stack>
#include <string>
#include <type_traits>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/type_name.h"
#include "framework/panel_base.h"
#include "framework/singleton.h"

// A panel class as a value: its full name, which keys it in the panel
// layer, and how to add it to an object.
struct PanelType {
  std::string name;
  std::function<PanelBase*(engine::GameObject&)> addTo;

  template <class T>
  static PanelType Of() {
    static_assert(std::is_base_of_v<PanelBase, T>);
    return {engine::ReadableTypeName(typeid(T)),
            [](engine::GameObject& object) -> PanelBase* { return object.AddComponent<T>(); }};
  }
};

// A panel to open again once the one last reopened has closed.
struct PanelRequest {
  PanelType panelType;
  PanelArgs args;
};

// Opens the merge world's panels by type under the layer canvases of
// "CanvasRoot", keeps the open and cached ones by type name and closes them
// by name. Panel components go with their scene; Init forgets them on
// every load of scene "Game".
class PanelManager : public Singleton<PanelManager> {
 public:
  // Waits of the slow-open routine, before Inited and before the show.
  static constexpr double kSlowOpenStepSeconds = 0.5;

  std::map<std::string, engine::Weak<PanelBase>> panels;
  std::map<PanelLayer, engine::Weak<engine::GameObject>> layers;
  engine::Weak<engine::GameObject> canvasRoot;
  std::stack<PanelRequest> requestStack;
  std::string lastRequestedPanel;

  // Forgets the panels and layers of an earlier scene, finds "CanvasRoot"
  // and its layer canvases, and listens for PanelEvent::PanelClose. Throws
  // PanelError naming a missing object.
  void Init();

  // A panel already registered is shown again (OnShow with the new
  // arguments, on top of its layer); otherwise a new one is made. Throws
  // PanelError when the panel cannot be made; nothing of it is then kept.
  void OpenPanel(const PanelType& type, const PanelArgs& args = {});
  template <class T>
  void OpenPanel(const PanelArgs& args = {}) {
    OpenPanel(PanelType::Of<T>(), args);
  }
  // Takes the panel-close listener off the bus until the next Init; the
  // bus outlives every test, so a test that ran Init leaves it as it was.
  static void StopListening();
  // Closes a registered panel that is not already closed and cached.
  void ClosePanel(const std::string& name);
  // The live registered panel of that name, or null.
  PanelBase* FindPanel(const std::string& name) const;

  void OnPanelClosed(std::string name);
  bool IsLastRequested(const std::string& name) const;
  void ReopenRequest(const PanelRequest& request);
  // The open spread over frames, for a panel that sets isLoading.
  engine::Routine LoadPanelRoutine(PanelType type, engine::Weak<PanelBase> panel, PanelArgs args);

 private:
  // Parents the instance under its layer, keeping its local placement.
  void PlaceInLayer(PanelBase& panel) const;
  void Register(const std::string& name, PanelBase& panel, const PanelArgs& args);
  // Takes back a panel whose open failed: its instance and its component.
  static void Discard(PanelBase& panel);
  // The bus listener, registered once per process: it reaches whichever
  // instance is current, so a replaced instance leaves nothing behind.
  static void PanelClosed(std::string name);

  static inline bool listening_ = false;
};
