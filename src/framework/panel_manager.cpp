/*
 * Opens panels under the layer canvases of the scene and finds, reopens and closes them by type
 * name. Init must have found the canvases before a new panel can open. OpenPanel reuses a
 * registered panel or builds one, directly or through LoadPanelRoutine, and both ways of building
 * end in Register. The PanelClose broadcast of a closed panel comes back through PanelClosed to
 * OnPanelClosed, which may open the next panel waiting in requestStack.
 */
#include "framework/panel_manager.h"

#include <array>
#include <exception>
#include <utility>

#include "app/game_launch.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "framework/event_center.h"

namespace {

constexpr const char* kCanvasRoot = "CanvasRoot";
// CanvasAD is not looked up, so PlaceInLayer throws for a panel with that order.
constexpr std::array kLayerCanvases = {PanelLayer::Canvas, PanelLayer::CanvasEffect, PanelLayer::CanvasTips,
                                       PanelLayer::CanvasWindows};

}  // namespace

void PanelManager::Init() {
  layers.clear();
  panels.clear();
  canvasRoot.Reset();
  engine::GameObject* root = engine::GameObject::FindInScenes(kCanvasRoot);
  if (!root)
    throw PanelError(std::string("PanelManager.Init: the scene has no object \"") + kCanvasRoot + "\"");
  // Filled aside and moved in at the end: when a canvas is missing, layers and canvasRoot stay
  // empty and OpenPanel reports the panel layer as not initialised.
  std::map<PanelLayer, engine::Weak<engine::GameObject>> found;
  for (PanelLayer layer : kLayerCanvases) {
    engine::GameObject* canvas = root->FindChild(PanelLayerName(layer));
    if (!canvas)
      throw PanelError(std::string("PanelManager.Init: \"") + kCanvasRoot + "\" has no child \"" +
                       PanelLayerName(layer) + "\"");
    found[layer] = canvas;
  }
  canvasRoot = root;
  layers = std::move(found);
  // Init runs again on later scene loads; without this check the listener would be added each time
  // and one close could be handled more than once.
  if (!listening_) {
    EventCenter::AddListener(PanelEvent::PanelClose,
                             engine::Delegate<std::string>(&PanelManager::PanelClosed));
    listening_ = true;
  }
}

void PanelManager::OpenPanel(const PanelType& type, const PanelArgs& args) {
  if (PanelBase* open = FindPanel(type.name)) {
    // Before the show, because a close timer left running would hide the panel just opened.
    open->CancelPendingClose();
    open->OnShow(args);
    open->OpenAnimation();
    open->isCaching = false;
    return;
  }
  engine::GameObject* root = canvasRoot.Get();
  if (!root)
    throw PanelError("PanelManager.OpenPanel(" + type.name + "): no \"" + kCanvasRoot +
                     "\"; the panel layer is not initialised for this scene");
  PanelBase* panel = type.addTo(*root);
  try {
    panel->OnInit();
    if (panel->isLoading) {
      engine::Engine::Get().Routines().Start(LoadPanelRoutine(type, panel, args),
                                             GameLaunch::_instance.Get());
      return;
    }
    panel->Init();
    PlaceInLayer(*panel);
    panel->Inited();
  } catch (const std::exception&) {
    Discard(*panel);
    throw;
  }
  Register(type.name, *panel, args);
}

void PanelManager::StopListening() {
  if (!listening_) return;
  EventCenter::RemoveListener(PanelEvent::PanelClose,
                              engine::Delegate<std::string>(&PanelManager::PanelClosed));
  listening_ = false;
}

void PanelManager::ClosePanel(const std::string& name) {
  if (PanelBase* panel = FindPanel(name); panel && !panel->isCaching) panel->CloseAnimation();
}

PanelBase* PanelManager::FindPanel(const std::string& name) const {
  auto found = panels.find(name);
  return found == panels.end() ? nullptr : found->second.Get();
}

void PanelManager::OnPanelClosed(std::string name) {
  if (!IsLastRequested(name)) return;
  // Taken off before the reopen, because the hooks of the opened panel may change the stack. With
  // Bag waiting and Shop last requested, closing Shop opens Bag, and closing Bag then takes the
  // next entry.
  PanelRequest request = std::move(requestStack.top());
  requestStack.pop();
  ReopenRequest(request);
}

bool PanelManager::IsLastRequested(const std::string& name) const {
  return name == lastRequestedPanel && !requestStack.empty();
}

void PanelManager::ReopenRequest(const PanelRequest& request) {
  lastRequestedPanel = request.panelType.name;
  OpenPanel(request.panelType, request.args);
}

// The parameters are values because the routine outlives the OpenPanel call that passed them. The
// panel is held weakly and checked after each wait, as it may be destroyed meanwhile. Two waits of
// 0.5 s put Register about 1 s after the start; until then FindPanel does not return this panel.
engine::Routine PanelManager::LoadPanelRoutine(PanelType type, engine::Weak<PanelBase> panel,
                                               PanelArgs args) {
  if (!panel) co_return;
  try {
    panel->Init();
    PlaceInLayer(*panel);
  } catch (const std::exception&) {
    Discard(*panel);
    throw;
  }
  co_await engine::WaitSeconds(kSlowOpenStepSeconds);
  if (!panel) co_return;
  panel->Inited();
  co_await engine::WaitSeconds(kSlowOpenStepSeconds);
  if (!panel) co_return;
  Register(type.name, *panel, args);
}

void PanelManager::PlaceInLayer(PanelBase& panel) const {
  auto layer = layers.find(panel.panelOrder);
  engine::GameObject* canvas = layer == layers.end() ? nullptr : layer->second.Get();
  if (!canvas)
    throw PanelError(panel.TypeName() + ": no layer canvas for panelOrder " +
                     PanelLayerName(panel.panelOrder));
  panel.panelTransform->SetParent(canvas, false);
}

void PanelManager::Register(const std::string& name, PanelBase& panel, const PanelArgs& args) {
  // Entered before the hooks run, so a Close from OnShow finds the panel.
  panels[name] = &panel;
  panel.OnShow(args);
  panel.OpenAnimation();
}

void PanelManager::Discard(PanelBase& panel) {
  if (panel.panelTransform) engine::GameObject::Destroy(panel.panelTransform);
  engine::GameObject::Destroy(&panel);
}

void PanelManager::PanelClosed(std::string name) { Instance().OnPanelClosed(std::move(name)); }
