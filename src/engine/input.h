#pragma once

#include <deque>
#include <set>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace engine {

// Pointer and keys as the window (or a script) reports them. Screen points
// are in pixels from the lower left. The mouse stands for touch 0.
class InputState {
 public:
  void MovePointer(Vector2 screenPoint) { pending_.push_back({screenPoint, pendingDown()}); }
  void PressPointer(Vector2 screenPoint) { pending_.push_back({screenPoint, true}); }
  void ReleasePointer(Vector2 screenPoint) { pending_.push_back({screenPoint, false}); }
  void PressKey(std::string key) { pendingKeys_.insert(std::move(key)); }
  // Wheel notches: y > 0 away from the user, x > 0 to the right.
  void Scroll(Vector2 notches) { pendingScroll_ = pendingScroll_ + notches; }

  // The input step of a frame: what was reported since the last frame
  // becomes this frame's state. A press and its release reported within one
  // frame take a frame each, so no click is lost.
  void BeginFrame();

  Vector2 position() const { return position_; }
  bool down() const { return down_; }
  bool pressedThisFrame() const { return down_ && !wasDown_; }
  bool releasedThisFrame() const { return !down_ && wasDown_; }
  bool KeyDown(std::string_view key) const { return keys_.find(std::string(key)) != keys_.end(); }
  // The wheel notches of this frame.
  Vector2 scrollDelta() const { return scroll_; }

  bool multiTouchEnabled = true;

 private:
  struct Report {
    Vector2 position;
    bool down;
  };
  bool pendingDown() const { return pending_.empty() ? down_ : pending_.back().down; }

  std::deque<Report> pending_;
  Vector2 position_{};
  bool down_ = false, wasDown_ = false;
  std::set<std::string> pendingKeys_, keys_;
  Vector2 pendingScroll_{}, scroll_{};
};

// The game's view of input, as the frame saw it.
class Input {
 public:
  enum class TouchPhase { Began, Moved, Stationary, Ended };
  struct Touch {
    int fingerId = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
  };

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool on);
  static bool GetKeyDown(std::string_view key);
};

// The size of the screen (the window's drawing area, or the off-screen
// surface) in pixels.
class Screen {
 public:
  static int width();
  static int height();
};

}  // namespace engine
