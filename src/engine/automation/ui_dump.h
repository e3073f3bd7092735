#pragma once

#include <string>

namespace engine {

class Engine;

// Writes what the interface shows, as JSON, each time it changes, so that a
// script outside the game can find and press a node in a real window:
//
//   [{"path": "CanvasRoot/Canvas/MainPanel/bg/setBtn",
//     "rect": [x, y, w, h], "text": "...", "interactable": true}, ...]
//
// One object per drawn interface node, in drawing order, rects cut to the
// masks above the node and to the screen (a node nothing of which shows is
// left out); then one per world object that presses and ray casts can hit
// (board cells, a flying plane) where the main camera shows it (which may
// lie off the screen). Rects are in screen pixels from the top left. The
// file is written under a temporary name and renamed, so
// a reader never sees half of it.
class UiDump {
 public:
  explicit UiDump(std::string path) : path_(std::move(path)) {}

  // Adds the dump to the engine's late step.
  void Attach(Engine& engine);
  // What the dump holds now.
  static std::string Describe(Engine& engine);
  void WriteIfChanged(Engine& engine);

 private:
  std::string path_;
  std::string last_;
};

}  // namespace engine
