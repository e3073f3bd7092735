/*
 * Each log call ends up in Write, which asks the filter first, then echoes to standard error, then
 * hands the line to the listeners. The filter, echo switch and listener list sit in one state
 * shared by the whole process, so a change made anywhere affects later lines from everywhere.
 * LogCapture is an ordinary listener that stores what it is sent, so it sees only lines the
 * current filter lets through.
 */
#include "engine/log.h"

#include <algorithm>
#include <iostream>

namespace engine {
namespace {

struct LogState {
  std::function<bool(LogLevel)> filter = [](LogLevel) { return true; };
  bool echo = true;
  Signal<const std::string&, const std::string&, LogLevel> listeners;
  bool writing = false;  // a listener that logs does not recurse
};

// Built on first use, so code that logs during static initialization finds the defaults in place.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Exception:
      return "exception";
    case LogLevel::Assert:
      return "assert";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "?";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Exception(std::string_view text, std::string_view stack) {
  Write(LogLevel::Exception, text, stack);
}
void Log::Assert(std::string_view text) { Write(LogLevel::Assert, text); }

void Log::Write(LogLevel level, std::string_view text, std::string_view stack) {
  LogState& s = State();
  if (!s.filter(level)) return;
  if (s.echo) std::cerr << '[' << LogLevelName(level) << "] " << text << '\n';
  // With nobody listening, the text is not copied: some lines are written every frame.
  if (s.writing || s.listeners.Count() == 0) return;
  // While this is set, a line logged by a listener is still filtered and echoed, but no listener
  // receives it.
  s.writing = true;
  std::string message(text), stackText(stack);
  s.listeners.Emit(message, stackText, level);
  s.writing = false;
}

void Log::SetFilter(std::function<bool(LogLevel)> passes) { State().filter = std::move(passes); }
void Log::PassAll() {
  SetFilter([](LogLevel) { return true; });
}
// Assert lines are dropped here too, along with Info and Warning.
void Log::PassErrorsOnly() {
  SetFilter([](LogLevel l) { return l == LogLevel::Error || l == LogLevel::Exception; });
}
bool Log::Passes(LogLevel level) { return State().filter(level); }
void Log::SetEchoToStderr(bool on) { State().echo = on; }

void Log::AddMessageListener(MessageListener listener) { State().listeners.Add(std::move(listener)); }
void Log::RemoveMessageListener(const MessageListener& listener) { State().listeners.Remove(listener); }

// The delegate is bound to this object and kept as a member, so the destructor can remove the same
// one.
LogCapture::LogCapture() : listener_(this, &LogCapture::OnMessage) { Log::AddMessageListener(listener_); }
LogCapture::~LogCapture() { Log::RemoveMessageListener(listener_); }

void LogCapture::OnMessage(const std::string& text, const std::string&, LogLevel level) {
  lines_.push_back({level, text});
}

// The whole text must be equal; a substring does not match.
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const Line& l) { return l.level == level && l.text == text; });
}

size_t LogCapture::Count(LogLevel level) const {
  return std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; });
}

}  // namespace engine
