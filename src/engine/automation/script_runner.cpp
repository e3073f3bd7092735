/*
 * Turns script text into a list of commands and runs them from a step in the engine's input phase.
 * Verbs, argument counts, wait times and focus words are checked for the whole text before
 * anything runs, while node paths are looked up only when their command starts. The run's place is
 * an index to the current command and a phase counting frames within it; the phase goes back to
 * zero when the index moves on. One timing function serves both the real run and the forecast of
 * the next snapshot, so the two agree on how long a command lasts.
 */
#include "engine/automation/script_runner.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "engine/automation/node_paths.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/regular_file.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "engine/world/camera.h"

namespace engine {
namespace {

constexpr int kDragSteps = 8;
// A frame each for the press and the release to be seen, and one to draw
// what they did before the next line runs.
constexpr int kClickFrames = 4;
// Phase 0 presses, phases 1 to 8 move, phase 9 releases and phases 10 and 11 only pass time, which
// makes 12 frames.
constexpr int kDragFrames = kDragSteps + 4;
// Waits end this close to their time, so that steps of 1/45 s add up.
constexpr double kWaitTolerance = 1e-6;

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// One step of a command at unscaled time `now`: whether it is done. The
// one place for how many frames each command lasts.
bool StepEnds(const ScriptRunner::Command& c, int& phase, double& waitUntil, double now) {
  using Kind = ScriptRunner::Command::Kind;
  switch (c.kind) {
    case Kind::Wait:
      // Only the first call sets the deadline: a wait of 0.5 first seen at time 10 ends on the
      // first frame at or after 10.5, within the tolerance. A wait of 0 ends in the frame it
      // starts.
      if (phase++ == 0) waitUntil = now + c.seconds;
      return now + kWaitTolerance >= waitUntil;
    case Kind::Click:
      // Counted up before the test, so the fourth call ends the click, and the next command starts
      // in that same frame.
      return ++phase >= kClickFrames;
    case Kind::Drag:
      return ++phase >= kDragFrames;
    default:
      return true;
  }
}

std::string Where(const std::string& name, int line) { return name + ":" + std::to_string(line) + ": "; }

}  // namespace

std::optional<std::vector<ScriptRunner::Command>> ScriptRunner::Parse(const std::string& text,
                                                                      const std::string& name,
                                                                      std::string& error) {
  using Kind = Command::Kind;
  std::vector<Command> commands;
  // Editors may start a UTF-8 text with a byte-order mark.
  constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
  std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank lines and comments are skipped, so that errors give the line's place in
    // the whole text.
    ++number;
    std::vector<std::string> w = Words(line);
    // Words drops leading spaces, so an indented comment is skipped too; a '#' after a command
    // counts as an argument.
    if (w.empty() || w[0].starts_with('#')) continue;
    const std::string& verb = w[0];
    auto expect = [&](size_t args) {
      if (w.size() == args + 1) return true;
      error = Where(name, number) + "'" + verb + "' takes " + std::to_string(args) + " argument" +
              (args == 1 ? "" : "s") + ": " + line;
      return false;
    };
    // Starts as Quit with the line's arguments; each accepted verb sets its own kind before the
    // command is stored.
    Command c{Kind::Quit, {w.begin() + 1, w.end()}, 0, number};
    if (verb == "wait") {
      if (!expect(1)) return std::nullopt;
      const std::string& s = w[1];
      auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), c.seconds);
      // from_chars stops at the first character it cannot use, so the end pointer is compared too:
      // "1.5s" would otherwise pass as 1.5. It also reads "inf" and "nan", which the finite test
      // refuses.
      if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(c.seconds) || c.seconds < 0) {
        error = Where(name, number) + "wait needs a number of seconds, not '" + s + "'";
        return std::nullopt;
      }
      c.kind = Kind::Wait;
    } else if (verb == "click") {
      if (!expect(1)) return std::nullopt;
      c.kind = Kind::Click;
    } else if (verb == "drag") {
      if (!expect(2)) return std::nullopt;
      c.kind = Kind::Drag;
    } else if (verb == "key") {
      if (!expect(1)) return std::nullopt;
      c.kind = Kind::Key;
    } else if (verb == "snapshot") {
      if (!expect(1)) return std::nullopt;
      c.kind = Kind::Snapshot;
    } else if (verb == "focus") {
      if (!expect(1)) return std::nullopt;
      if (w[1] != "lost" && w[1] != "gained") {
        error = Where(name, number) + "focus is 'lost' or 'gained', not '" + w[1] + "'";
        return std::nullopt;
      }
      c.kind = Kind::Focus;
    } else if (verb == "quit") {
      if (!expect(0)) return std::nullopt;
      c.kind = Kind::Quit;
    } else {
      error = Where(name, number) + "unknown command '" + verb + "'";
      return std::nullopt;
    }
    commands.push_back(std::move(c));
  }
  return commands;
}

std::optional<ScriptRunner> ScriptRunner::Load(const std::string& path, std::string& error) {
  // A script is typed by hand; a pipe or folder given by mistake is refused
  // rather than waited on or read as an empty script.
  constexpr size_t kMaxScriptBytes = 16 * 1024 * 1024;
  const FileContents file = ReadRegularFile(path, kMaxScriptBytes);
  if (file.status != FileStatus::Read) {
    error = "cannot read the script '" + path + "'" + (file.error.empty() ? "" : " (" + file.error + ")");
    return std::nullopt;
  }
  auto commands = Parse(file.bytes, path, error);
  if (!commands) return std::nullopt;
  return ScriptRunner(std::move(*commands), path);
}

ScriptRunner::ScriptRunner(std::vector<Command> commands, std::string name)
    : commands_(std::move(commands)), name_(std::move(name)) {
  locators_.push_back([](GameObject* o) -> std::optional<Vector2> {
    if (!o->rectTransform()) return std::nullopt;
    return UiSystem::ScreenRectOf(o).center();
  });
  // A world object is pressed where the main camera shows it.
  locators_.push_back([](GameObject* o) -> std::optional<Vector2> {
    Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    return camera->WorldToScreenPoint(o->position());
  });
}

void ScriptRunner::Attach(Engine& engine) {
  // The step keeps a pointer to this runner, so the runner must not be moved after this call and
  // must live as long as the engine runs its steps.
  engine.AddFrameStep(Engine::Phase::Input, [this, &engine] { Step(engine); });
}

void ScriptRunner::Fail(const Command& c, const std::string& message, Engine& engine) {
  error_ = Where(name_, c.line) + message;
  // With the index past the last command, no later line starts and the run counts as finished.
  next_ = commands_.size();
  phase_ = 0;
  engine.Quit();
}

std::optional<Vector2> ScriptRunner::PointOf(const std::string& path) {
  std::vector<GameObject*> nodes = FindNodesByPath(path);
  if (nodes.size() != 1) {
    // Only the bare reason is set here; Run hands it to Fail, which puts the script's name and
    // line in front.
    error_ = nodes.empty() ? "no active node matches '" + path + "'"
                           : "'" + path + "' matches " + std::to_string(nodes.size()) + " nodes";
    return std::nullopt;
  }
  // Locators are asked in the order they were added and the first point wins, so an added one
  // serves only objects that the built-in two turn down.
  for (const Locator& locate : locators_)
    if (auto p = locate(nodes[0])) return p;
  error_ = "'" + path + "' has no place on screen";
  return std::nullopt;
}

void ScriptRunner::Step(Engine& engine) {
  // Each call runs commands until one needs more frames.
  while (next_ < commands_.size()) {
    // After a failure or a quit the index already stands at the end, and returning here keeps it
    // from being raised once more.
    if (!Run(engine, commands_[next_])) return;
    ++next_;
    phase_ = 0;
  }
}

int ScriptRunner::FramesToSnapshot(double now, double step, int limit) const {
  using Kind = Command::Kind;
  // Works on copies of the run's state, so the forecast changes nothing. With a click about to
  // start and a snapshot after it, the click ends on frame 4 and the result is 4.
  size_t i = next_;
  int phase = phase_;
  double waitUntil = waitUntil_;
  for (int frame = 1; frame <= limit; ++frame) {
    const double at = now + step * frame;
    for (; i < commands_.size(); ++i, phase = 0) {
      const Command& c = commands_[i];
      if (c.kind == Kind::Snapshot) return frame;
      if (c.kind == Kind::Quit || !StepEnds(c, phase, waitUntil, at)) break;
    }
    if (i >= commands_.size() || commands_[i].kind == Kind::Quit) return 0;
  }
  return 0;
}

// Returns true when the command is done; false when it goes on next frame.
bool ScriptRunner::Run(Engine& engine, const Command& c) {
  using Kind = Command::Kind;
  InputState& input = engine.GetInput();
  switch (c.kind) {
    case Kind::Wait:
      return StepEnds(c, phase_, waitUntil_, engine.TimeData().unscaledTime);
    case Kind::Click:
      if (phase_ == 0) {
        auto p = PointOf(c.args[0]);
        if (!p) {
          std::string why = error_;
          Fail(c, why, engine);
          return false;
        }
        // Press and release both go in on the first frame; the later calls only count frames.
        input.PressPointer(*p);
        input.ReleasePointer(*p);
      }
      return StepEnds(c, phase_, waitUntil_, engine.TimeData().unscaledTime);
    case Kind::Drag:
      if (phase_ == 0) {
        auto a = PointOf(c.args[0]);
        // The second path is looked up only if the first was found, so the first one's error is
        // not overwritten. Both are settled before the press: a bad path leaves no pointer held
        // down, and a node that moves during the drag is not followed.
        auto b = a ? PointOf(c.args[1]) : std::nullopt;
        if (!a || !b) {
          std::string why = error_;
          Fail(c, why, engine);
          return false;
        }
        from_ = *a, to_ = *b;
        input.PressPointer(from_);
      } else if (phase_ <= kDragSteps) {
        // Each phase covers an eighth of the way: from x = 100 to 180, phase 1 moves to 110 and
        // phase 8 to 180.
        input.MovePointer(Lerp(from_, to_, static_cast<float>(phase_) / kDragSteps));
      } else if (phase_ == kDragSteps + 1) {
        input.ReleasePointer(to_);
      }
      return StepEnds(c, phase_, waitUntil_, engine.TimeData().unscaledTime);
    case Kind::Key:
      input.PressKey(c.args[0]);
      return true;
    case Kind::Snapshot: {
      engine.DrawSkippedFrame();
      Renderer* r = engine.GetRenderer();
      if (!r || !r->SaveSnapshot(c.args[0])) {
        Fail(c, "could not save the snapshot '" + c.args[0] + "'", engine);
        return false;
      }
      return true;
    }
    case Kind::Focus:
      engine.SetFocus(c.args[0] == "gained");
      return true;
    case Kind::Quit:
      engine.Quit();
      next_ = commands_.size();  // nothing after it runs
      return false;
  }
  return true;
}

}  // namespace engine
