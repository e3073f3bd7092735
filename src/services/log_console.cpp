/*
 * Keeps the latest lines in a deque and rebuilds the whole text on each message. The listener is
 * set only in debug builds, so OnDestroy tests it before unsubscribing.
 */
#include "services/log_console.h"

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/game_object.h"

void LogConsole::Awake() {
  if (!engine::Engine::Get().App().IsDebugBuild()) {
    engine::GameObject::Destroy(gameObject());
    return;
  }
  listener_ = engine::Log::MessageListener(this, &LogConsole::OnLogMessage);
  engine::Log::AddMessageListener(listener_);
}

void LogConsole::OnDestroy() {
  if (listener_) engine::Log::RemoveMessageListener(listener_);
}

void LogConsole::OnLogMessage(const std::string& message, const std::string& /*stackTrace*/,
                              engine::LogLevel level) {
  lines_.push_back(std::string("[") + engine::LogLevelName(level) + "] " + message);
  // Each call adds one line, so a single pop is enough: 11 lines become 10.
  if (lines_.size() > kMaxLines) lines_.pop_front();
  if (!lines) return;
  std::string shown;
  for (const std::string& line : lines_) shown += (shown.empty() ? "" : "\n") + line;
  lines->SetText(shown);
}
