#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/signal.h"

namespace engine {

enum class LogLevel : uint8_t { Info, Warning, Error, Exception, Assert };

const char* LogLevelName(LogLevel level);

// The process log. Every line goes through the filter, then to the sinks
// (standard error by default) and to the log-message listeners.
class Log {
 public:
  using MessageListener = Delegate<const std::string& /*text*/, const std::string& /*stack*/, LogLevel>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Exception(std::string_view text, std::string_view stack = {});
  static void Assert(std::string_view text);
  static void Write(LogLevel level, std::string_view text, std::string_view stack = {});

  // Which levels pass. A debug run passes everything; a release run only
  // errors and exceptions.
  static void SetFilter(std::function<bool(LogLevel)> passes);
  static void PassAll();
  static void PassErrorsOnly();
  static bool Passes(LogLevel level);

  // Standard error gets every passing line unless turned off (tests do).
  static void SetEchoToStderr(bool on);

  // The log-message event. Listeners bound to an engine object die with it.
  static void AddMessageListener(MessageListener listener);
  static void RemoveMessageListener(const MessageListener& listener);
};

// Collects log lines for the life of the object; for tests.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  bool Contains(LogLevel level, std::string_view text) const;
  size_t Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  void OnMessage(const std::string& text, const std::string& stack, LogLevel level);
  std::vector<Line> lines_;
  Log::MessageListener listener_;
};

}  // namespace engine
