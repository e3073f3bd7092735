#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/math.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Engine;

// The desktop window: opens it, turns its events into the engine's input,
// focus and quit, and shakes it for the host's vibration.
class Window {
 public:
  struct Options {
    std::string title;
    // The size the layout is made for; the window keeps its aspect and
    // shrinks to fit the display.
    int referenceWidth = 720, referenceHeight = 1280;
    // Exactly this size in screen points instead, when given.
    std::optional<int> width, height;
  };

  // Null, with the reason in `error`, when SDL cannot open a window.
  static std::unique_ptr<Window> Open(const Options& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* Handle() const { return window_; }

  // Once per frame: every waiting event goes to the engine.
  void PumpEvents(Engine& engine);
  // Moves the window back and forth for about this long.
  void Shake(int milliseconds);

 private:
  explicit Window(SDL_Window* window) : window_(window) {}
  void Dispatch(const SDL_Event& event, Engine& engine);
  // A point in window coordinates as screen pixels from the lower left.
  // The mouse reports whole points, so it is given as the centre of the
  // pixel under it.
  Vector2 ToScreen(float x, float y) const;
  void StepShake();

  SDL_Window* window_;
  std::optional<int64_t> finger_;  // the touch that drives the pointer
  uint64_t shakeUntil_ = 0;        // SDL ticks
  int shakeX_ = 0, shakeY_ = 0;    // where the window stands when still
  int shakeStep_ = 0;
};

}  // namespace engine
