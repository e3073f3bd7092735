#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

// One listed log message, on its row; a tap in copy mode copies it.
class LogEntry : public engine::Component {
 public:
  std::string condition;
  std::string stackTrace;

  void CopyToClipboard();
};

// The in-game log panel of debug builds: every log message as a coloured
// row, a tap copies one to the clipboard, the list can be locked against
// scrolling, cleared and closed, and the panel follows a drag. A release
// build removes it in its first frame.
class DebugNode : public engine::Component, public engine::IDragHandler {
 public:
  // The oldest rows go first, so a long debug run does not grow without end.
  static constexpr size_t kMaxRows = 200;
  static constexpr double kScrollDelaySeconds = 0.1;

  engine::Button* btn = nullptr;
  engine::Button* btnAClear = nullptr;
  engine::Button* btnClose = nullptr;
  engine::Button* btnLock = nullptr;
  engine::Button* copyBtn = nullptr;
  engine::GameObject* bg = nullptr;
  engine::Text* logText = nullptr;  // the template's; not used
  engine::ScrollRect* sr = nullptr;
  std::shared_ptr<engine::Template> strGo;  // one row: a text with a button
  engine::GameObject* debugPanel = nullptr;
  bool isExpanded = false;
  bool isLocked = false;
  bool isCopyMode = false;

  void Awake() override;
  void Start() override { RefreshButtons(); }
  void OnDestroy() override;
  void OnDrag(engine::PointerEventData& e) override;

  void ToggleExpand();
  void RefreshButtons();
  void ToggleLock() { isLocked = !isLocked; }
  void ToggleCopyMode();
  void ClearLogs();
  void CloseDebugPanel();
  void SpawnDebugConsole();
  void OnLogMessage(const std::string& message, const std::string& stackTrace, engine::LogLevel type);
  engine::Routine ScrollToBottom();

  // The rows under the scroll content that are not being removed.
  size_t RowCount() const;

 private:
  void Bind(engine::Button* button, void (DebugNode::*action)());
  void Unbind(engine::Button* button, void (DebugNode::*action)());
  void AddRow(const std::string& shown, const std::string& message, const std::string& stackTrace);
  engine::GameObject* Content() const;
  // The root the panel sits on: the panel's parent.
  engine::GameObject* PanelRoot() const;

  engine::Log::MessageListener listener_;
  bool bound_ = false;
};
