#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/tween.h"
#include "engine/type_name.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
}  // namespace engine

enum class PanelCacheType : int32_t { Always = 0, Cache = 1, RealTime = 2 };

// Each value but CanvasAD names a child canvas of "CanvasRoot".
enum class PanelLayer : int32_t {
  Canvas = 0,
  CanvasEffect = 1,
  CanvasWindows = 2,
  CanvasTips = 3,
  CanvasAD = 4
};

std::string PanelLayerName(PanelLayer layer);

// A panel's open arguments.
using PanelArgs = std::vector<std::any>;

// A panel that cannot be opened: the message names the panel and what is
// missing (its template, the template's canvas group, its layer).
class PanelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Base of the merge world's screens. The component sits on "CanvasRoot";
// its look is a template instance under one of the layer canvases. The
// panel layer calls the hooks; a new panel goes through OnInit, Init,
// Inited, OnShow and OpenAnimation, a reopened one through OnShow and
// OpenAnimation.
class PanelBase : public engine::Component {
 public:
  // How long a closed Cache panel is kept for a reopen.
  static constexpr float kCacheSeconds = 5.0f;

  std::string templatePath;  // set by the subclass in OnInit
  // The panel's own template instance and the canvas group on its root.
  // Only the panel destroys them, together with itself.
  engine::GameObject* panelTransform = nullptr;
  engine::CanvasGroup* canvasGroup = nullptr;
  PanelCacheType cacheType = PanelCacheType::RealTime;
  PanelLayer panelOrder = PanelLayer::Canvas;
  bool isCaching = false;  // closed, kept for reuse
  bool isLoading = false;  // opens through the slow-open routine

  // A node of the panel's instance, or the component T on it. Panels cannot
  // work without their nodes, so a template that lacks one fails the open
  // with a PanelError naming the template and the path.
  engine::GameObject* RequireNode(std::string_view path) const;
  template <class T>
  T* RequireComponent(std::string_view path) const {
    if (T* component = RequireNode(path)->GetComponent<T>()) return component;
    throw PanelError("template '" + templatePath + "': node '" + std::string(path) + "' has no " +
                     engine::ReadableTypeName(typeid(T)));
  }

  // On top of its layer, then visible.
  virtual void OpenAnimation();
  virtual void OnInit() {}
  virtual void OnClosed() {}
  // A press effect (down to 0.9 of the button's scale and back, 0.1 s each)
  // that runs `callback` once it is over.
  virtual void OnClickEventForButton(engine::Button* button, std::function<void()> callback);
  // Subclasses bind their child widgets here.
  virtual void Inited() {}
  // With an animator on the template's root, plays its "PanelClose" state
  // and waits for its clip; then hides the panel and lets it go.
  virtual void CloseAnimation();
  virtual void OnShowing() {}
  virtual void OnClosing() {}
  // Called on every open, also of an open or cached panel.
  virtual void OnShow(const PanelArgs& /*args*/) {}
  virtual void OnShowed() {}
  // Unregisters `name`, destroys the panel with its instance and lets the
  // asset loader release what nothing uses any more.
  virtual void Destroy(PanelBase* panel, const std::string& name);

  // Loads and instantiates the template; throws PanelError.
  void Init();
  void Close();
  // After a close: destroyed or kept by cacheType, then the PanelClose
  // broadcast. Nothing for a panel that is no longer registered.
  void DestroyThisPanelObj();
  void DestroyIfStillCached();
  // Stops a close still waiting for its clip and a cached panel's pending
  // destruction; the panel layer calls it when the panel is opened again.
  void CancelPendingClose();

 private:
  // The close once the clip has played (at once without an animator).
  void FinishClose();

  bool closing_ = false;
  engine::Tween closeTimer_;
  engine::Tween cacheTimer_;
};
