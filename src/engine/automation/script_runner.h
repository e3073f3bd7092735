#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

class Engine;
class GameObject;

// Plays a script of input lines on the frame loop, for tests and for
// people showing the game:
//
//   wait SECONDS         let that much (unscaled) game time pass
//   click PATH           press and release on a node
//   drag PATH PATH       press on one node, move to the other, release
//   key NAME             press a key
//   snapshot FILE        save the last drawn frame as a PNG
//   focus lost|gained    the application loses or regains focus
//   quit                 end the run
//
// PATH is a node's full path from its scene root or a suffix of it after a
// '/', naming exactly one active node. Blank lines and lines starting with
// '#' are skipped. A line that cannot run ends the run with an error that
// names the line.
class ScriptRunner {
 public:
  struct Command {
    enum class Kind { Wait, Click, Drag, Key, Snapshot, Focus, Quit } kind;
    std::vector<std::string> args;
    double seconds = 0;
    int line = 0;
  };

  // Parses a script; on a bad line returns nothing with `error` set.
  static std::optional<std::vector<Command>> Parse(const std::string& text, const std::string& name,
                                                   std::string& error);
  static std::optional<ScriptRunner> Load(const std::string& path, std::string& error);

  ScriptRunner(std::vector<Command> commands, std::string name);

  // Adds the runner to the engine's input step.
  void Attach(Engine& engine);
  // One frame of the script.
  void Step(Engine& engine);

  bool Finished() const { return next_ >= commands_.size() && phase_ == 0; }
  // In how many frames a step saves a snapshot (1: the next frame's), the
  // frames coming `step` apart after unscaled time `now`; 0 when none does
  // within `limit` frames. A snapshot shows the last frame drawn. A line
  // that will fail (a path that names no node) is taken to run.
  int FramesToSnapshot(double now, double step, int limit) const;

  // Set when a line failed; the run then ends.
  const std::string& Error() const { return error_; }

  // Where on screen a node is pressed: the centre of its interface rect, or
  // for a world object where the main camera shows it. Others can be added.
  using Locator = std::function<std::optional<Vector2>(GameObject*)>;
  void AddLocator(Locator locator) { locators_.push_back(std::move(locator)); }

 private:
  bool Run(Engine& engine, const Command& c);
  std::optional<Vector2> PointOf(const std::string& path);
  void Fail(const Command& c, const std::string& message, Engine& engine);

  std::vector<Command> commands_;
  std::string name_;
  std::vector<Locator> locators_;
  size_t next_ = 0;
  int phase_ = 0;  // frames into a multi-frame command
  double waitUntil_ = 0;
  Vector2 from_{}, to_{};
  std::string error_;
};

}  // namespace engine
