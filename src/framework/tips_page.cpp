/*
 * Shows a message with one or two buttons and turns the first press into a close and a callback.
 * OnReceiveData sets the button layout, InitTips the texts and actions, and Start connects the
 * buttons. Both click handlers pass through BeginClose, whose flag they share, so pressing OK also
 * shuts out Cancel.
 */
#include "framework/tips_page.h"

#include <any>
#include <utility>

#include "engine/delegate.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/always_ad_here.h"
#include "framework/ui_manager.h"

namespace {

constexpr const char* kClickSound = "Audio/click.wav";

void SetLabel(const engine::Weak<engine::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

void RunOnce(std::function<void()>& action) {
  // The member is emptied before the call, so a nested call finds nothing to run, and the local
  // copy keeps the function alive even if the callback replaces the member.
  if (std::function<void()> run = std::exchange(action, nullptr)) run();
}

}  // namespace

void TipsPage::OnReceiveData(const PageArgs& data) {
  // The pointer form of any_cast gives null for an item of another type instead of throwing, so
  // wrong data leaves the layout as it was.
  const TipsMode* mode = data.empty() ? nullptr : std::any_cast<TipsMode>(&data.front());
  if (!mode || !cancelBtn || !okBtn) return;
  if (*mode == TipsMode::OK_Cancel) {
    cancelBtn->gameObject()->SetActive(true);
  } else if (*mode == TipsMode::OK) {
    cancelBtn->gameObject()->SetActive(false);
    if (engine::RectTransform* rect = okBtn->gameObject()->rectTransform())
      rect->SetAnchoredPosition({0, rect->anchoredPosition().y});
  }
}

void TipsPage::InitTips(const std::string& title, const std::string& content, const std::string& okLabel,
                        std::function<void()> onOk, const std::string& cancelLabel,
                        std::function<void()> onCancel) {
  SetLabel(titleText, title);
  SetLabel(okText, okLabel);
  SetLabel(cancelText, cancelLabel);
  SetLabel(contentText, content);
  okAction = std::move(onOk);
  cancelAction = std::move(onCancel);
}

void TipsPage::Start() {
  if (okBtn) okBtn->onClick.AddListener(engine::Delegate<>(this, &TipsPage::OnOkClicked));
  if (cancelBtn) cancelBtn->onClick.AddListener(engine::Delegate<>(this, &TipsPage::OnCancelClicked));
}

void TipsPage::OnDestroy() {
  // A delegate built again from the same object and method stands for the listener added in Start,
  // so none has to be stored.
  if (okBtn) okBtn->onClick.RemoveListener(engine::Delegate<>(this, &TipsPage::OnOkClicked));
  if (cancelBtn) cancelBtn->onClick.RemoveListener(engine::Delegate<>(this, &TipsPage::OnCancelClicked));
}

void TipsPage::OnOkClicked() {
  if (!BeginClose()) return;
  // The close is requested before the action runs, so whatever the action opens comes after it.
  UIManager::Instance().PopPage(std::nullopt, PageAnimation::Scale);
  RunOnce(okAction);
}

void TipsPage::OnCancelClicked() {
  if (!BeginClose()) return;
  UIManager::Instance().PopPage(std::nullopt, PageAnimation::None);
  RunOnce(cancelAction);
}

bool TipsPage::BeginClose() {
  if (closing_) return false;
  // Never cleared again: a page object accepts one press in its life, and the click sound plays
  // once with it.
  closing_ = true;
  if (AlwaysAdHere* sound = AlwaysAdHere::GetInstance()) sound->PlayEffect(kClickSound);
  return true;
}
