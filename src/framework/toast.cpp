/*
 * Runs one message at a time through a timed fade. Show stores the text and rewinds the clock, and
 * Update advances it and derives the opacity from it. WatchSaves connects failed store writes to
 * the same display.
 */
#include "framework/toast.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/store_file.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace {

// The visibility `t` seconds into the cycle.
float AlphaAt(float t) {
  // At 0.25 s this gives 0.5; in the fade-out, 1.75 s gives 0.5 again.
  if (t < Toast::kFadeInEnd) return t / Toast::kFadeInEnd;
  if (t < Toast::kHoldEnd) return 1;
  if (t < Toast::kFadeOutEnd) return (Toast::kFadeOutEnd - t) / (Toast::kFadeOutEnd - Toast::kHoldEnd);
  return 0;
}

}  // namespace

void Toast::WatchSaves() {
  // The flag lives inside the listener between writes: for fail, fail, success, fail, the first
  // and the last show the message.
  engine::SetStoreWriteListener([failing = false](bool written) mutable {
    // Without a running engine (a store written at shut-down) there is no one to tell.
    if (!written && !failing && engine::Engine::HasCurrent()) Instance()->Show(kSaveFailedText);
    failing = !written;
  });
}

void Toast::Show(const std::string& message) {
  if (engine::Text* label = text.Get()) label->SetText(message);
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0;
  isShowing = true;
  showingTime = 0;
}

void Toast::Awake() {
  canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
  text = gameObject()->GetComponentInChildren<engine::Text>(true);
}

void Toast::Update() {
  gameObject()->SetAsLastSibling();
  if (!isShowing) return;
  showingTime += engine::Time::DeltaTime();
  // The alpha is still written after the flag drops, so the final frame sets it to exactly 0.
  if (showingTime >= kFadeOutEnd) isShowing = false;
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = AlphaAt(showingTime);
}
