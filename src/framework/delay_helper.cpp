/*
 * Drives repeating timers with the engine's tweens and hands addresses to the engine's application
 * to open. Repeat tweens a dummy value, and each finished loop of that tween stands for one tick.
 * The state shared by the ticks sits in a context that the tween's lambdas keep alive, so nothing
 * here has to store it. The other methods all end in OpenUrl and differ in the address they build
 * and in what happens on failure.
 */
#include "framework/delay_helper.h"

#include <memory>
#include <utility>

#include "engine/application.h"
#include "engine/engine.h"
#include "framework/toast.h"

namespace {

// One Repeat call's state; the tween's callbacks own it.
struct RepeatContext {
  std::function<void()> repeatAction;
  std::function<void()> endAction;
  int32_t repeatCount = 0;
  float a = 0;  // the tweened value, only there to give the tween its length
};

}  // namespace

engine::Tween DelayHelper::Repeat(bool invokeNow, int32_t repeatCount, float interval,
                                  std::function<void()> repeatAction, std::function<void()> endAction) {
  auto context = std::make_shared<RepeatContext>();
  context->repeatAction = std::move(repeatAction);
  context->endAction = std::move(endAction);
  context->repeatCount = repeatCount;
  if (invokeNow && context->repeatAction) context->repeatAction();

  // The end value equals the start value, 0, so the tween moves nothing; only its duration and
  // loop completions matter.
  engine::Tween tween = engine::Tweens::To([context] { return context->a; },
                                           [context](float v) { context->a = v; }, context->a, interval);
  tween.SetLoops(repeatCount).OnStepComplete([context] {
    if (context->repeatAction) context->repeatAction();
    // With repeatCount 3 the counter goes 2, 1, 0 and endAction follows the third repeatAction.
    // The immediate call of invokeNow is not counted, so repeatAction then runs four times.
    --context->repeatCount;
    if (context->repeatCount <= 0 && context->endAction) context->endAction();
  });
  return tween;
}

void DelayHelper::OpenUrl(const std::string& url, std::function<void()> onFailure) {
  engine::Engine::Get().App().OpenURL(url, std::move(onFailure));
}

void DelayHelper::OpenUrlOrShowIt(const std::string& url) {
  // The lambda holds its own copy of url, because it may run in a later frame, after the caller's
  // string is gone.
  OpenUrl(url, [url] { Toast::Instance()->Show(std::string(kNoBrowserText) + url); });
}

void DelayHelper::OpenStorePage(const std::string& /*unused*/) {
  OpenUrl("market://details?id=" + engine::Engine::Get().App().Identifier());
}
