#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/ease.h"
#include "engine/math.h"

namespace engine {

class GameObject;
class Object;
struct TweenNode;

enum class LoopType { Restart, Yoyo, Incremental };

// A handle on a running tween. It is a small value that may outlive the
// tween: once the tween has finished or was killed, every call on it does
// nothing. Options return the handle, so they chain after creation.
//
// Timing rules:
// - A tween created during a frame makes its first step in the NEXT frame's
//   tweens step; it then advances by each frame's delta (scaled, or
//   unscaled after SetUpdate(true)). A 0.2 s tween reaches its end in the
//   step where 0.2 s have passed since the frame it was created in. Once
//   started, a step in which no time passes (time scale 0) does nothing.
// - The start value is read when the delay is over. The delay runs before
//   the first loop only.
// - The last step sets the end value exactly. A tween of zero duration
//   finishes on its first step, whatever its loops.
// - In one step: values are set, then OnUpdate, then OnStepComplete for each
//   loop that ended, then OnComplete.
// - A tween linked to an object (SetLink; the GameObject helpers link to
//   their object) dies silently with it: no setter and no callback runs
//   once the object is destroyed.
// - SetDelay, SetLoops and SetRelative apply only before the tween starts.
//   A tween appended to a sequence is driven by the sequence; calls on its
//   own handle are then ignored, and IsActive/IsPlaying report the
//   sequence's state.
class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // `count` -1 loops forever. Incremental adds the change once per loop.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // True: real frame time, which time scale 0 does not stop.
  Tween& SetUpdate(bool unscaled);
  // The end value counts from the start value (end = start + end).
  Tween& SetRelative(bool relative = true);
  Tween& SetLink(const Object* target);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnStepComplete(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);

  // With `complete`, first jumps to the end as Complete() does.
  void Kill(bool complete = false);
  // Runs the rest of the timeline at once: end values, the callbacks that
  // time would have fired, OnComplete. An endless tween ends with its
  // current loop.
  void Complete();
  void Pause();
  void Play();
  bool IsActive() const;
  bool IsPlaying() const;

 protected:
  friend class Tweens;
  friend class Sequence;
  explicit Tween(std::weak_ptr<TweenNode> node) : node_(std::move(node)) {}
  // The node while it is alive and controlled by its own handle.
  std::shared_ptr<TweenNode> Own() const;

  std::weak_ptr<TweenNode> node_;
};

// Tweens laid out on one timeline. Items are added before the sequence
// starts and only to a sequence that is not itself nested; later additions,
// and tweens that have started or already belong to a sequence, are
// ignored. A nested endless tween plays one loop. A sequence ignores its
// ease; its loops replay the whole timeline (Yoyo plays it backwards), and
// its callbacks fire only while it plays forwards.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the current end of the timeline.
  Sequence& Append(const Tween& tween);
  // At the start time of the tween added last.
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float at, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float at, std::function<void()> callback);

 private:
  friend class Tweens;
  explicit Sequence(std::weak_ptr<TweenNode> node) : Tween(std::move(node)) {}
  Sequence& Add(double at, const Tween& tween);
};

// Creating tweens, and acting on all tweens of a target.
class Tweens {
 public:
  // A tween from the getter's value when it starts to `end`, for float,
  // int, Vector3 and Color getter and setter pairs.
  template <class Getter, class Setter>
  static Tween To(Getter getter, Setter setter, std::decay_t<std::invoke_result_t<Getter&>> end,
                  float duration) {
    using T = std::decay_t<std::invoke_result_t<Getter&>>;
    return Make(std::function<T()>(std::move(getter)), std::function<void(T)>(std::move(setter)), end,
                duration);
  }
  // From an explicit start value, set when the tween starts, instead of a
  // getter's.
  static Tween FromTo(std::function<void(float)> setter, float start, float end, float duration);
  static Tween FromTo(std::function<void(Vector3)> setter, Vector3 start, Vector3 end, float duration);
  static Tween FromTo(std::function<void(Color)> setter, Color start, Color end, float duration);
  static Tween VirtualFloat(float from, float to, float duration, std::function<void(float)> onUpdate);
  // Calls `callback` once `delay` seconds have passed.
  static Tween DelayedCall(float delay, std::function<void()> callback, bool unscaled = false);
  static Sequence NewSequence();

  // On a GameObject, linked to it.
  static Tween Scale(GameObject* target, float uniform, float duration);
  static Tween Scale(GameObject* target, Vector3 scale, float duration);
  static Tween ScaleY(GameObject* target, float y, float duration);
  static Tween Move(GameObject* target, Vector3 worldPosition, float duration);
  static Tween LocalMove(GameObject* target, Vector3 localPosition, float duration);
  static Tween LocalMoveX(GameObject* target, float x, float duration);
  // Tweens the Euler angles as numbers, so a turn may run past 360 degrees.
  static Tween LocalRotate(GameObject* target, Vector3 eulerAngles, float duration);

  // The running tweens linked to `target` (nested ones go with their
  // sequence).
  static void KillTweensOf(const Object* target, bool complete = false);
  // Puts them back to their start values, with their delay to run again,
  // and pauses them; Play() resumes one from there.
  static void RewindTweensOf(const Object* target);

 private:
  static Tween Make(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
  static Tween Make(std::function<int()> getter, std::function<void(int)> setter, int end, float duration);
  static Tween Make(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                    float duration);
  static Tween Make(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                    float duration);
  static Tween Register(std::shared_ptr<TweenNode> node);
};

// Owns the running tweens and steps them once per frame, in the tweens step
// of the frame loop.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  void Step();
  void KillTweensOf(const Object* target, bool complete);
  void RewindTweensOf(const Object* target);

 private:
  friend class Tweens;
  void Add(std::shared_ptr<TweenNode> node);
  template <class F>
  void ForEachOf(const Object* target, F&& act);

  // Finished and killed tweens leave at the end of Step(), never during it.
  std::vector<std::shared_ptr<TweenNode>> nodes_;
};

}  // namespace engine
