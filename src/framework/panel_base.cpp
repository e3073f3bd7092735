/*
 * Carries a panel from its template instance through show, press effects and close to destruction
 * or reuse. A close runs through Close, PanelManager::ClosePanel, CloseAnimation and FinishClose
 * to DestroyThisPanelObj, which acts on cacheType and broadcasts PanelClose. closing_ covers the
 * wait for the close clip and isCaching the time after it; closeTimer_ and cacheTimer_ are the
 * delays behind them, and CancelPendingClose stops both when the panel is opened again.
 */
#include "framework/panel_base.h"

#include <memory>
#include <utility>

#include "content/asset_loader_host.h"
#include "content/bundle_asset_loader.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "framework/delay_helper.h"
#include "framework/event_center.h"
#include "framework/panel_manager.h"
#include "framework/ui_helper.h"

namespace {

constexpr const char* kCloseState = "PanelClose";
// Lets the close state begin before its clip's length is read.
constexpr float kCloseStateStartSeconds = 0.01f;
constexpr float kPressScale = 0.9f;
constexpr float kPressSeconds = 0.1f;

engine::Animator* AnimatorOf(engine::GameObject* root) {
  return root ? root->GetComponent<engine::Animator>() : nullptr;
}

// A one-shot delay that dies with `owner`.
engine::Tween After(const engine::Object* owner, float seconds, std::function<void()> action) {
  return DelayHelper::Instance().Repeat(false, 1, seconds, nullptr, std::move(action)).SetLink(owner);
}

}  // namespace

std::string PanelLayerName(PanelLayer layer) {
  switch (layer) {
    case PanelLayer::Canvas:
      return "Canvas";
    case PanelLayer::CanvasEffect:
      return "CanvasEffect";
    case PanelLayer::CanvasWindows:
      return "CanvasWindows";
    case PanelLayer::CanvasTips:
      return "CanvasTips";
    case PanelLayer::CanvasAD:
      return "CanvasAD";
  }
  return std::to_string(static_cast<int32_t>(layer));
}

void PanelBase::OpenAnimation() {
  OnShowing();
  if (panelTransform) panelTransform->SetAsLastSibling();
  UIHelper::SetCanvasGroupVisible(canvasGroup, true);
  OnShowed();
}

void PanelBase::OnClickEventForButton(engine::Button* button, std::function<void()> callback) {
  engine::GameObject* target = button->gameObject();
  // Read once, when the listener is added, so a press during a running effect still returns to the
  // full scale and not to a shrunken one. With 1.2 the button goes to 1.08 and back to 1.2.
  const float scale = target->localScale().x;
  button->onClick.AddListener(engine::Delegate<>(
      [this, target, scale, callback = std::move(callback)] {
        engine::Sequence press = engine::Tweens::NewSequence();
        press.Append(engine::Tweens::Scale(target, kPressScale * scale, kPressSeconds))
            .Append(engine::Tweens::Scale(target, scale, kPressSeconds))
            .AppendCallback(callback);
        press.SetLink(this);
      },
      this));
}

void PanelBase::CloseAnimation() {
  // A second close during the wait would start another timer and run FinishClose twice.
  if (closing_) return;
  closing_ = true;
  engine::Animator* animator = AnimatorOf(panelTransform);
  if (!animator) {
    FinishClose();
    return;
  }
  animator->Play(kCloseState);
  engine::Weak<engine::Animator> played(animator);
  closeTimer_ = After(this, kCloseStateStartSeconds, [this, played] {
    // The length is read only now that the close state has begun; right after Play it could still
    // be that of the state before. A clip of 0.3 s closes the panel about 0.31 s after the call.
    const float clip = played ? played->GetCurrentClipLength() : 0.0f;
    // An integer tween from 0 to 1 as the timer of the clip's length.
    closeTimer_ = engine::Tweens::To([] { return 0; }, [](int) {}, 1, clip).SetLink(this);
    closeTimer_.OnComplete([this] { FinishClose(); });
  });
}

void PanelBase::FinishClose() {
  closing_ = false;
  // OnClosing runs before the panel is hidden and OnClosed after it; both come before the panel
  // can be destroyed.
  OnClosing();
  UIHelper::SetCanvasGroupVisible(canvasGroup, false);
  OnClosed();
  DestroyThisPanelObj();
}

void PanelBase::CancelPendingClose() {
  if (closing_) {
    closeTimer_.Kill();
    closing_ = false;
    // Out of the close state, so its last pose does not stay on the panel.
    engine::Animator* animator = AnimatorOf(panelTransform);
    if (animator && animator->controller()) {
      const auto& controller = *animator->controller();
      animator->Play(controller.state(controller.defaultState()).name);
    }
  }
  // Outside the check above, because a cached panel has finished its close and closing_ is already
  // false while this timer runs.
  cacheTimer_.Kill();
}

void PanelBase::Destroy(PanelBase* panel, const std::string& name) {
  // Off the register first, so FindPanel no longer returns a panel that is on its way out.
  PanelManager::Instance().panels.erase(name);
  if (panel->panelTransform) engine::GameObject::Destroy(panel->panelTransform);
  engine::GameObject::Destroy(panel);
  if (IAssetLoader* loader = AssetLoaderHost::Instance().loader()) loader->UnloadAll(false);
}

engine::GameObject* PanelBase::RequireNode(std::string_view path) const {
  engine::GameObject* node = panelTransform ? panelTransform->Find(path) : nullptr;
  if (!node) throw PanelError("template '" + templatePath + "': no node '" + std::string(path) + "'");
  return node;
}

void PanelBase::Init() {
  std::shared_ptr<engine::Template> look = BundleAssetLoader::LoadAsset<engine::Template>(templatePath);
  if (!look) throw PanelError(TypeName() + ": template '" + templatePath + "' is not in the content bundles");
  engine::GameObject* instance = look->Instantiate();
  auto* group = instance->GetComponent<engine::CanvasGroup>();
  // Checked before the fields are set: a rejected instance is destroyed here and panelTransform
  // stays null, so PanelManager::Discard has only the component left to remove.
  if (!group) {
    engine::GameObject::Destroy(instance);
    throw PanelError(TypeName() + ": template '" + templatePath + "' has no CanvasGroup on its root");
  }
  panelTransform = instance;
  canvasGroup = group;
}

void PanelBase::Close() { PanelManager::Instance().ClosePanel(TypeName()); }

void PanelBase::DestroyThisPanelObj() {
  // A copy made up front, since the broadcast below still needs the name after Destroy has taken
  // the panel.
  const std::string name = TypeName();
  PanelBase* registered = PanelManager::Instance().FindPanel(name);
  if (!registered) return;
  switch (registered->cacheType) {
    case PanelCacheType::RealTime:
      Destroy(registered, name);
      break;
    // Hidden but still registered, so an open within 5 s reuses the panel; after that the timer
    // destroys it. Always does the same without a timer.
    case PanelCacheType::Cache:
      registered->isCaching = true;
      registered->cacheTimer_ =
          After(registered, kCacheSeconds, [registered] { registered->DestroyIfStillCached(); });
      break;
    case PanelCacheType::Always:
      registered->isCaching = true;
      break;
  }
  EventCenter::Broadcast(PanelEvent::PanelClose, name);
}

void PanelBase::DestroyIfStillCached() {
  if (!isCaching) return;
  const std::string name = TypeName();
  if (PanelBase* registered = PanelManager::Instance().FindPanel(name)) Destroy(registered, name);
}
