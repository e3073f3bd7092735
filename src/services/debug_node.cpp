/*
 * Turns log messages into rows of a scroll list and keeps the panel's expanded, locked and copy
 * states. Awake either removes the whole panel or binds the buttons, subscribes to the log and
 * spawns the console; OnDestroy undoes that work. A message goes from OnLogMessage to AddRow,
 * which makes room before adding, and then to a delayed ScrollToBottom. A destroyed row can stay
 * among the children for a while, so counting and trimming go by IsDestroyPending rather than by
 * the child count.
 */
#include "services/debug_node.h"

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "framework/game_config.h"

namespace {

bool DebugToolsAllowed() { return engine::Engine::Get().App().IsDebugBuild(); }

// The row's text, whose taps copy the entry.
engine::Text* RowText(engine::GameObject* row) { return row->GetComponentInChildren<engine::Text>(true); }

}  // namespace

void LogEntry::CopyToClipboard() {
  // The condition is the message as logged, without the colour tags the row may show.
  engine::Engine::Get().App().SetClipboardText("log:\n" + condition + "\nstackTrace:\n" + stackTrace);
}

void DebugNode::Awake() {
  if (!DebugToolsAllowed()) {
    engine::GameObject::Destroy(PanelRoot());
    return;
  }
  gameObject()->SetActive(true);
  Bind(btn, &DebugNode::ToggleExpand);
  Bind(btnAClear, &DebugNode::ClearLogs);
  Bind(btnClose, &DebugNode::CloseDebugPanel);
  Bind(btnLock, &DebugNode::ToggleLock);
  Bind(copyBtn, &DebugNode::ToggleCopyMode);
  // Set only on the debug path, so OnDestroy has nothing to undo when Awake returned early.
  bound_ = true;
  listener_ = engine::Log::MessageListener(this, &DebugNode::OnLogMessage);
  engine::Log::AddMessageListener(listener_);
  // Comes after the subscription, so an error logged while loading the console can be listed here
  // too.
  SpawnDebugConsole();
}

void DebugNode::OnDestroy() {
  if (!bound_) return;
  Unbind(btn, &DebugNode::ToggleExpand);
  Unbind(btnAClear, &DebugNode::ClearLogs);
  Unbind(btnClose, &DebugNode::CloseDebugPanel);
  Unbind(btnLock, &DebugNode::ToggleLock);
  Unbind(copyBtn, &DebugNode::ToggleCopyMode);
  engine::Log::RemoveMessageListener(listener_);
  // The console is created beside the panel root, not under it, so it would outlive the panel. It
  // is found by the name SpawnDebugConsole gave it.
  if (engine::GameObject* console = engine::GameObject::FindInScenes(GameConfig::kDebugConsoleName))
    engine::GameObject::Destroy(console);
}

void DebugNode::OnDrag(engine::PointerEventData& e) {
  if (debugPanel) debugPanel->SetPosition({e.position.x, e.position.y, 0});
}

void DebugNode::ToggleExpand() {
  isExpanded = !isExpanded;
  RefreshButtons();
}

// The close button shows only while collapsed, the other tools and the background only while
// expanded. btn is left alone, since it has to stay reachable in both states.
void DebugNode::RefreshButtons() {
  for (engine::Component* shownWhenOpen :
       {static_cast<engine::Component*>(btnAClear), static_cast<engine::Component*>(btnLock),
        static_cast<engine::Component*>(copyBtn)})
    if (shownWhenOpen) shownWhenOpen->gameObject()->SetActive(isExpanded);
  if (bg) bg->SetActive(isExpanded);
  if (btnClose) btnClose->gameObject()->SetActive(!isExpanded);
}

// Switches the rows already listed; AddRow gives later rows the current mode.
void DebugNode::ToggleCopyMode() {
  isCopyMode = !isCopyMode;
  if (engine::GameObject* content = Content())
    for (int i = 0; i < content->ChildCount(); ++i)
      if (engine::Text* text = RowText(content->GetChild(i))) text->SetRaycastTarget(isCopyMode);
}

void DebugNode::ClearLogs() {
  // Stepping forward by index relies on destroyed rows staying children during the loop; if they
  // were detached at once, every second row would be skipped.
  if (engine::GameObject* content = Content())
    for (int i = 0; i < content->ChildCount(); ++i) engine::GameObject::Destroy(content->GetChild(i));
  StartCoroutine(ScrollToBottom());
}

void DebugNode::CloseDebugPanel() { engine::GameObject::Destroy(PanelRoot()); }

void DebugNode::SpawnDebugConsole() {
  const std::string name(GameConfig::kDebugConsoleName);
  std::shared_ptr<engine::Template> console;
  try {
    console = engine::Resources::Load<engine::Template>(name);
  } catch (const engine::AssetError& e) {
    // A console that can't be loaded is logged and left out; the panel works without it.
    engine::Log::Error(e.what());
  }
  if (!console) return;
  engine::GameObject* root = PanelRoot();
  console->Instantiate(root ? root->parent() : nullptr)->SetName(name);
}

void DebugNode::OnLogMessage(const std::string& message, const std::string& stackTrace,
                             engine::LogLevel type) {
  std::string shown = message;
  if (type == engine::LogLevel::Warning) shown = "<color=yellow>" + message + "</color>";
  if (type == engine::LogLevel::Error) shown = "<color=#ff0000>" + message + "</color>";
  // The coloured text is for display only; the plain message goes along for the clipboard. An
  // empty message without colour tags gets no row.
  if (!shown.empty()) AddRow(shown, message, stackTrace);
  // The lock stops only the scrolling; rows are still added and old ones trimmed.
  if (!isLocked) StartCoroutine(ScrollToBottom());
}

engine::Routine DebugNode::ScrollToBottom() {
  co_await engine::WaitSeconds(kScrollDelaySeconds);
  if (sr) sr->SetVerticalNormalizedPosition(0);
}

size_t DebugNode::RowCount() const {
  engine::GameObject* content = Content();
  size_t rows = 0;
  for (int i = 0; content && i < content->ChildCount(); ++i)
    rows += !content->GetChild(i)->IsDestroyPending();
  return rows;
}

void DebugNode::Bind(engine::Button* button, void (DebugNode::*action)()) {
  if (button) button->onClick.AddListener(engine::Delegate<>(this, action));
}

void DebugNode::Unbind(engine::Button* button, void (DebugNode::*action)()) {
  // The delegate is built anew here, so removal depends on matching object and method, not on the
  // same delegate instance.
  if (button) button->onClick.RemoveListener(engine::Delegate<>(this, action));
}

void DebugNode::AddRow(const std::string& shown, const std::string& message, const std::string& stackTrace) {
  engine::GameObject* content = Content();
  if (!content || !strGo) return;
  // With 200 live rows, the first one not yet pending is destroyed, the count falls to 199 and the
  // loop ends; the new row makes it 200 again. Pending rows must be passed over, or the same child
  // would be picked again and the count would never drop.
  while (RowCount() >= kMaxRows)
    for (int i = 0; i < content->ChildCount(); ++i)
      if (!content->GetChild(i)->IsDestroyPending()) {
        engine::GameObject::Destroy(content->GetChild(i));
        break;
      }
  engine::GameObject* row = strGo->Instantiate(content);
  // The entry is a component of the row, so the texts and the target of the button's listener live
  // as long as the row does.
  auto* entry = row->AddComponent<LogEntry>();
  entry->condition = message;
  entry->stackTrace = stackTrace;
  if (engine::Text* text = RowText(row)) {
    text->SetText(shown);
    text->SetRaycastTarget(isCopyMode);
  }
  if (auto* button = row->GetComponentInChildren<engine::Button>(true))
    button->onClick.AddListener(engine::Delegate<>(entry, &LogEntry::CopyToClipboard));
}

engine::GameObject* DebugNode::Content() const { return sr ? sr->content.Get() : nullptr; }

engine::GameObject* DebugNode::PanelRoot() const {
  return gameObject()->parent() ? gameObject()->parent() : gameObject();
}
