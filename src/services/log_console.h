#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/ui/text.h"

// The in-game log console of debug runs: the latest log lines, newest at
// the bottom. A release build removes it at once.
class LogConsole : public engine::Component {
 public:
  static constexpr size_t kMaxLines = 10;

  engine::Text* lines = nullptr;

  void Awake() override;
  void OnDestroy() override;
  const std::deque<std::string>& Lines() const { return lines_; }

 private:
  void OnLogMessage(const std::string& message, const std::string& stackTrace, engine::LogLevel level);

  std::deque<std::string> lines_;
  engine::Log::MessageListener listener_;
};
