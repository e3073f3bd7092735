/*
 * Open picks a driver and a size and returns a Window that holds one use of SDL's video subsystem
 * until it is destroyed. PumpEvents passes waiting events through Dispatch, where mouse and finger
 * positions go through ToScreen to become pixels counted from the lower left. Shake only notes a
 * deadline and a resting place. The moving is done by StepShake at the end of PumpEvents, so a
 * shake neither starts nor ends unless events are pumped.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/platform/system_allocations.h"

namespace engine {
namespace {

// Room left on the display for the window's title bar and frame.
constexpr int kFrameAllowance = 48;
constexpr int kShakePixels = 6;

void QuitVideo() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The rest of SDL's state goes with the last subsystem.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// The drivers of the desktops this environment names. Left to itself, SDL
// would go on to drivers that show nothing when no display answers.
std::string DesktopDrivers() {
  std::string drivers;
  for (auto [variable, driver] : {std::pair{"DISPLAY", "x11"}, std::pair{"WAYLAND_DISPLAY", "wayland"}}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset. With both set the result is "x11,wayland", which SDL
    // tries from left to right.
    if (value && *value) drivers += drivers.empty() ? driver : std::string(",") + driver;
  }
  return drivers;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const Options& options, std::string& error) {
  SystemAllocationScope systemLibraries;
  // The program handles Ctrl+C itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // SDL_GetHint also sees an environment variable of the hint's name, so a driver chosen there
  // wins over the ones found here.
  if (!SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
    std::string drivers = DesktopDrivers();
    if (drivers.empty()) {
      error = "cannot open a window: DISPLAY and WAYLAND_DISPLAY are unset";
      return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // Copied before QuitVideo, whose SDL calls may replace the message.
    error = std::string("cannot open a window: ") + SDL_GetError();
    QuitVideo();
    return nullptr;
  }
  int w = options.referenceWidth, h = options.referenceHeight;
  SDL_Rect usable;
  // One dimension alone is ignored. If the display's bounds cannot be had either, the reference
  // size stands.
  if (options.width && options.height) {
    w = *options.width, h = *options.height;
  } else if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    // For 720 x 1280 on a usable 1920 x 1040 the factors are 1, 2.67 and (1040 - 48) / 1280 =
    // 0.775, so the window opens at 558 x 992. The 1 keeps a large display from enlarging it.
    double scale = std::min(
        {1.0, static_cast<double>(usable.w) / w, static_cast<double>(usable.h - kFrameAllowance) / h});
    w = std::max(1, static_cast<int>(std::lround(w * scale)));
    h = std::max(1, static_cast<int>(std::lround(h * scale)));
  }
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    QuitVideo();
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<Window>(new Window(window));
}

Window::~Window() {
  SDL_DestroyWindow(window_);
  QuitVideo();
}

Vector2 Window::ToScreen(float x, float y) const {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  // In a window of 400 x 300 points and 800 x 600 pixels, (10.5, 20.5) becomes (21, 559). A zero
  // size leaves the scale at 1 instead of being divided by.
  float sx = w > 0 ? static_cast<float>(pw) / w : 1, sy = h > 0 ? static_cast<float>(ph) / h : 1;
  return {x * sx, ph - y * sy};
}

void Window::PumpEvents(Engine& engine) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Dispatch(event, engine);
  StepShake();
}

void Window::Dispatch(const SDL_Event& event, Engine& engine) {
  InputState& input = engine.GetInput();
  // The mouse reports whole points: the pointer is at the centre of the
  // pixel under it.
  auto mousePoint = [&](int x, int y) { return ToScreen(x + 0.5f, y + 0.5f); };
  auto fingerPoint = [&](const SDL_TouchFingerEvent& f) {
    // SDL gives finger positions as fractions of the window, so they are scaled to window points
    // first.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return ToScreen(f.x * w, f.y * h);
  };
  switch (event.type) {
    case SDL_QUIT:
      engine.Quit();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.SetFocus(false);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SetFocus(true);
      break;
    case SDL_KEYDOWN:
      if (event.key.repeat) break;
      if (event.key.keysym.sym == SDLK_q && (event.key.keysym.mod & KMOD_CTRL))
        engine.Quit();
      else
        input.PressKey(SDL_GetKeyName(event.key.keysym.sym));
      break;
    // Touches also arrive as mouse events marked as such; the touch events
    // themselves are taken instead.
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        input.MovePointer(mousePoint(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      if (event.type == SDL_MOUSEBUTTONDOWN)
        input.PressPointer(mousePoint(event.button.x, event.button.y));
      else
        input.ReleasePointer(mousePoint(event.button.x, event.button.y));
      break;
    case SDL_MOUSEWHEEL: {
      const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input.Scroll({sign * static_cast<float>(event.wheel.x), sign * static_cast<float>(event.wheel.y)});
      break;
    }
    // One pointer: the first finger down drives it until it lifts.
    case SDL_FINGERDOWN:
      if (finger_) break;
      finger_ = event.tfinger.fingerId;
      input.PressPointer(fingerPoint(event.tfinger));
      break;
    case SDL_FINGERMOTION:
      // An empty finger_ equals no id, so motion without a driving finger is dropped too.
      if (finger_ == event.tfinger.fingerId) input.MovePointer(fingerPoint(event.tfinger));
      break;
    case SDL_FINGERUP:
      if (finger_ != event.tfinger.fingerId) break;
      finger_.reset();
      input.ReleasePointer(fingerPoint(event.tfinger));
      break;
    default:
      break;
  }
}

void Window::Shake(int milliseconds) {
  if (milliseconds <= 0) return;
  // Noted only when no shake runs: during one, the window stands off its place and would come to
  // rest there. A further call can lengthen a shake but not shorten it: with the end at tick 1300,
  // asking for 100 ms at tick 1100 changes nothing.
  if (shakeUntil_ == 0) SDL_GetWindowPosition(window_, &shakeX_, &shakeY_);
  shakeUntil_ = std::max(shakeUntil_, SDL_GetTicks64() + static_cast<uint64_t>(milliseconds));
}

void Window::StepShake() {
  if (shakeUntil_ == 0) return;
  if (SDL_GetTicks64() >= shakeUntil_) {
    shakeUntil_ = 0;
    SDL_SetWindowPosition(window_, shakeX_, shakeY_);
    return;
  }
  // Offsets count from the resting place, so they do not add up: from x = 100 the window goes to
  // 106, 94, 106.
  int offset = (shakeStep_++ % 2) ? -kShakePixels : kShakePixels;
  SDL_SetWindowPosition(window_, shakeX_ + offset, shakeY_);
}

}  // namespace engine
