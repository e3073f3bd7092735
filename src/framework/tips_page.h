#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/object.h"
#include "framework/ui_page.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

enum class TipsMode : int32_t { OK = 0, OK_Cancel = 1 };

// A message dialog with one button (OK) or two (OK and Cancel). Push it with
// the mode as the only item of the page data, then fill it with InitTips.
// A press closes the page first and then runs its action, once: later
// presses before the page is gone do nothing.
class TipsPage : public UIPage {
 public:
  static constexpr std::string_view GetPrefabPath() { return "Prefab/Stay/TipsPage"; }
  std::string GetPageName() const override { return "TipsPage"; }

  engine::Weak<engine::Button> okBtn;
  engine::Weak<engine::Button> cancelBtn;
  engine::Weak<engine::Text> titleText;
  engine::Weak<engine::Text> contentText;
  engine::Weak<engine::Text> okText;
  engine::Weak<engine::Text> cancelText;
  std::function<void()> okAction;
  std::function<void()> cancelAction;

  // OK hides Cancel and centres OK; OK_Cancel shows both; anything else
  // changes nothing.
  void OnReceiveData(const PageArgs& data) override;
  // Either action may be empty.
  void InitTips(const std::string& title, const std::string& content, const std::string& okLabel,
                std::function<void()> okAction, const std::string& cancelLabel = {},
                std::function<void()> cancelAction = nullptr);

  void Start() override;
  void OnDestroy() override;
  // Closes with the scale-out.
  void OnOkClicked();
  // Closes at once.
  void OnCancelClicked();

 private:
  // False once a press has closed the page.
  bool BeginClose();

  bool closing_ = false;
};
