#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_events.h"
#include "engine/animation/animator_controller.h"
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class CanvasGroup;
class Graphic;

// Plays a controller's states on its object: one layer, one state at a time.
//
// Timing:
// - Play switches at once: the state restarts at time 0 and is what the
//   getters report from then on. An unknown name logs an error and changes
//   nothing.
// - SetTrigger takes effect in the animator's next step (the Animate phase
//   that follows the call: set in Update, the state has changed by
//   LateUpdate of the same frame; set in LateUpdate or in one of its own
//   clip events, the next frame). The step takes the earliest set trigger that has a
//   transition from the current state, enters its state at time 0 (also
//   when it is the state playing) and plays the step's time in it. A
//   trigger without a transition from the current state stays set until
//   one applies or ResetTrigger clears it; a trigger the controller does
//   not know is dropped, with one warning per name.
// - A step plays delta x speed seconds of the clip (delta scaled or
//   unscaled by updateMode). Every clip event whose time it passes fires
//   once per pass of the clip, in time order, however many passes one long
//   frame holds; an event at the clip's start fires when the pass begins,
//   one at its end when the pass ends. A clip that does not loop ends in
//   its `next` state, played on within the same step, or holds its end.
// - A clip event calls the methods registered with AnimationEvents on the
//   object's components. When an event finds no receiver, one error names
//   the controller, the event and the object; the animator also checks
//   every event name in its first step, so a missing method shows before
//   the clip gets there. Either way each name is reported once.
// - After an event, the step goes on only while the animator is alive,
//   enabled, on an object not being destroyed, and not switched by Play.
// - Then the state's curves move the object, or the controller's target
//   below it (a model). Only the parts the controller animates are
//   written. Each is kept as rest + pose: the rest is what the
//   object had when the animator first moved it, and a value other code
//   sets between two steps becomes that value's new rest (so the game may
//   still place an object that bobs). A state without a curve for a value
//   puts it back to rest. A target the object does not hold logs one
//   error, and the clip then moves nothing while its events still fire.
// - Disabled (or on an inactive object), the animator does not step: its
//   time and the object's pose stay where they are until it is enabled.
class Animator : public Component {
 public:
  enum class UpdateMode { Normal, UnscaledTime };

  float speed = 1;  // below 0 counts as 0
  UpdateMode updateMode = UpdateMode::Normal;

  const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
  // Enters the controller's default state and forgets pending triggers.
  void SetController(std::shared_ptr<AnimatorController> controller);

  void Play(std::string_view stateName);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Empty, 0 and false without a controller.
  const std::string& GetCurrentStateName() const;
  float GetCurrentClipLength() const;
  // Passes of the clip played so far: 2.25 is a quarter into the third
  // loop; a clip that holds its end reads 1.
  float GetCurrentStateNormalizedTime() const;
  bool IsInState(std::string_view name) const;
  // The tint the clip gives now (white when it gives none), for drawables
  // that are not interface graphics.
  Color CurrentTint() const;

  ~Animator() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimatorSystem;
  // The rest of each animated value, and what the animator last wrote, to
  // tell its own writes from those of other code: where the object is and
  // how it is drawn.
  struct Placed {
    Vector3 position{}, rotation{}, scale = Vector3::One();
  };
  struct Drawn {
    float alpha = 1;
    Color tint{};
  };

  // What a step holds once it calls its first handler, which may replace
  // the controller or destroy the object; most steps call none.
  struct StepHold {
    std::shared_ptr<AnimatorController> controller;
    Lifeline life;
  };

  // `shown`: the pose is applied now; otherwise it waits for the next
  // shown step, or for the animator's next event, whose handler may read it.
  void Step(double delta, bool shown);
  bool Running() const;
  void Enter(int state);
  void ConsumeTrigger();
  // Plays `seconds` of the clip, until an event handler stops the step.
  void Advance(double seconds, StepHold& hold, uint64_t generation);
  // Fires the state's events in (from, to], or [from, to] as the pass begins;
  // false when a handler stopped the step.
  bool FireEvents(const AnimatorState& state, double from, double to, StepHold& hold, uint64_t generation);
  void Send(const ClipEvent& event);
  // Who takes each of the controller's event functions, looked up again
  // only when the object's components or the registrations changed: an
  // attack clip fires in every swing.
  void FindReceivers();
  void CheckReceivers();
  void Report(const std::string& function);
  // The object the curves move; null when the target is missing.
  GameObject* PoseTarget();
  void ApplyPose(int state, double time);
  // The alpha and tint, on the parts of `drawn` the object has targets for.
  void ApplyDrawnPose(unsigned drawn);
  bool Untouched(const GameObject& o, unsigned parts) const;
  // Looks up the moved object's canvas group and graphic; ApplyPose calls it
  // again only when the components changed, as the pose is applied in
  // every step.
  void FindPoseTargets(GameObject& o);
  std::string Describe() const;

  // What every step reads comes first, side by side: a fight steps dozens
  // of animators in every frame.
  std::shared_ptr<AnimatorController> controller_;
  int state_ = -1;
  int loops_ = 0;            // passes completed
  double time_ = 0;          // into the current pass
  uint64_t generation_ = 0;  // bumped by Play and SetController
  bool passBegun_ = false;   // events at the pass's start have fired
  bool checkedReceivers_ = false;
  bool targetsKnown_ = false;
  bool facingKnown_ = false;
  bool facingAboutY_ = false;  // a turn about y alone, where the offset turns by a shorter sum
  unsigned writtenParts_ = 0;  // AnimatedPart bits with a valid written value
  // The pose an unseen step left to apply.
  bool posePending_ = false;
  int pendingState_ = -1;
  double pendingTime_ = 0;
  Weak<GameObject> poseTarget_;   // the controller's target, once found
  Weak<GameObject> posedObject_;  // what the written values went to
  // What the last pose was sampled for.
  int posedState_ = -1;
  unsigned posedParts_ = 0;
  double posedTime_ = 0;
  uint64_t targetsVersion_ = 0;
  std::vector<std::string> triggers_;  // set, not yet taken, in order
  // The pose of the last step, sampled only for the parts it was applied
  // to; the tint of an object without a graphic is sampled when drawn.
  AnimationPose pose_;
  Placed rest_, written_;
  // The rotation of the facing that turns the offset, kept while the facing
  // stays the same to the bit: the pose is composed in every step.
  Vector3 facing_{};
  Quaternion facingRotation_{};

  // What only some steps read: a drawn pose, a new sample, events, warnings.
  Drawn restDrawn_, writtenDrawn_;
  CanvasGroup* group_ = nullptr;
  Graphic* graphic_ = nullptr;
  // What alpha and tint went to last; a new target starts a new rest.
  const void* alphaTarget_ = nullptr;
  const void* tintTarget_ = nullptr;
  AnimatorState::Cursors cursors_{};
  size_t slot_ = 0;  // place in AnimatorSystem's list
  std::vector<std::string> warned_, reported_;
  std::vector<std::vector<AnimationEvents::Call>> receivers_;  // by event function index
  uint64_t receiversVersion_ = 0, receiversRegistry_ = 0;
  bool receiversKnown_ = false;
  bool targetReported_ = false;
};

// Steps the enabled animators once per frame, in the Animate phase, in the
// order they were enabled. The engine adds the step.
class AnimatorSystem {
 public:
  static void Step();
  // The same step for a world nobody sees: the clocks run and the events
  // fire as in Step, and each animator applies its pose only before its own
  // events, whose handlers may read it (a shot leaves the posed muzzle).
  static void StepUnseen();

 private:
  friend class Animator;
  static void Add(Animator* animator);
  static void Remove(Animator* animator);
  static void StepAll(bool shown);
};

}  // namespace engine
