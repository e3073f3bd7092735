/*
 * Counts time down each frame and shows the rest as an image's fill, from 1 to 0. Hiding the
 * object at the end also readies the next run, because OnEnable refills the time.
 */
#include "framework/circle_work.h"

#include <charconv>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/image.h"

namespace {

std::string ShortestText(float value) {
  char text[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float. It
  // adds no terminator, hence the explicit end.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

}  // namespace

void CircleWork::Start() {
  if (gameObject()->ChildCount() > 0) fillImage = gameObject()->GetChild(0)->GetComponent<engine::Image>();
}

void CircleWork::OnEnable() { remaining = duration; }

void CircleWork::Update() {
  remaining -= engine::Time::DeltaTime();
  engine::Log::Info("qorv :" + ShortestText(remaining));
  if (remaining >= 0) {
    // With a duration of 20, 5 s left give a fill of 0.25.
    if (fillImage) fillImage->SetFillAmount(remaining / duration);
    return;
  }
  if (fillImage) fillImage->SetFillAmount(0);
  gameObject()->SetActive(false);
}
