/*
 * Turns queued pointer, key and wheel reports into one steady state per frame, which the static
 * Input calls then read. BeginFrame must run once a frame before those reads, as pressed and
 * released compare this frame's button with the last one's.
 */
#include "engine/input.h"

#include "engine/engine.h"

namespace engine {

void InputState::BeginFrame() {
  wasDown_ = down_;
  // Stops at the first button change and leaves the rest queued. Press at A, move to B, release at
  // C: one frame ends down at A, the next up at C.
  while (!pending_.empty()) {
    Report r = pending_.front();
    pending_.pop_front();
    position_ = r.position;
    if (r.down != down_) {
      down_ = r.down;
      break;
    }
  }
  keys_ = std::move(pendingKeys_);
  // A moved-from set has unspecified contents, so it is cleared explicitly.
  pendingKeys_.clear();
  scroll_ = pendingScroll_;
  pendingScroll_ = {};
}

namespace {
InputState& State() { return Engine::Get().GetInput(); }
}  // namespace

bool Input::GetMouseButton(int button) { return button == 0 && State().down(); }
bool Input::GetMouseButtonDown(int button) { return button == 0 && State().pressedThisFrame(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && State().releasedThisFrame(); }
Vector2 Input::mousePosition() { return State().position(); }
// The release frame still counts as a touch, so that GetTouch can report Ended.
int Input::touchCount() { return State().down() || State().releasedThisFrame() ? 1 : 0; }

Input::Touch Input::GetTouch(int) {
  const InputState& s = State();
  TouchPhase phase = s.pressedThisFrame()    ? TouchPhase::Began
                     : s.releasedThisFrame() ? TouchPhase::Ended
                                             : TouchPhase::Moved;
  return {0, s.position(), phase};
}

bool Input::multiTouchEnabled() { return State().multiTouchEnabled; }
void Input::SetMultiTouchEnabled(bool on) { State().multiTouchEnabled = on; }
bool Input::GetKeyDown(std::string_view key) { return State().KeyDown(key); }

int Screen::width() { return Engine::Get().ScreenWidth(); }
int Screen::height() { return Engine::Get().ScreenHeight(); }

}  // namespace engine
