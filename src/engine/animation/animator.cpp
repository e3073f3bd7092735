#include "engine/animation/animator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <exception>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/animation/animation_events.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

// The enabled animators; a slot is emptied when its animator is disabled
// or destroyed, which every destroy does before it frees the animator.
std::vector<Animator*>& Live() {
  static std::vector<Animator*> live;
  return live;
}

// Whether Live() holds emptied slots; most frames it does not, and its
// slots stay as they are.
bool& LiveHasGaps() {
  static bool gaps = false;
  return gaps;
}

bool BeingDestroyed(const GameObject* o) {
  for (; o; o = o->parent())
    if (o->IsDestroyPending()) return true;
  return false;
}

// An interface object moves by its anchored position, which is stored as
// set; its local position is derived and would not read back exactly.
Vector3 ReadPosition(const GameObject& o) {
  if (const RectTransform* r = o.rectTransform()) {
    Vector2 a = r->anchoredPosition();
    return {a.x, a.y, o.localPosition().z};
  }
  return o.localPosition();
}

void WritePosition(GameObject& o, Vector3 p) {
  o.SetLocalPosition(p);
  if (RectTransform* r = o.rectTransform()) r->SetAnchoredPosition({p.x, p.y});
}

// A value that other code changed since the animator wrote it is that
// code's new rest; the comparison is exact because the animator reads back
// what it stored.
void Adopt(float& rest, float now, float written, bool valid) {
  if (!valid || now != written) rest = now;
}
#if defined(__SSE2__)
// The three values side by side, the fourth lane zero.
__m128 Lanes(const Vector3& v) {
  const __m128 xy = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&v.x));
  return _mm_movelh_ps(xy, _mm_load_ss(&v.z));
}
// The values are adopted side by side, each as the single one would be:
// the lanes compare as `!=` does, with NaN unequal and the zeros equal.
void Adopt(Vector3& rest, Vector3 now, Vector3 written, bool valid) {
  if (!valid) {
    rest = now;
    return;
  }
  const __m128 n = Lanes(now), changed = _mm_cmpneq_ps(n, Lanes(written));
  const __m128 r = _mm_or_ps(_mm_and_ps(changed, n), _mm_andnot_ps(changed, Lanes(rest)));
  _mm_storel_pi(reinterpret_cast<__m64*>(&rest.x), r);
  _mm_store_ss(&rest.z, _mm_movehl_ps(r, r));
}
#else
void Adopt(Vector3& rest, Vector3 now, Vector3 written, bool valid) {
  Adopt(rest.x, now.x, written.x, valid);
  Adopt(rest.y, now.y, written.y, valid);
  Adopt(rest.z, now.z, written.z, valid);
}
#endif
void Adopt(Color& rest, Color now, Color written, bool valid) {
  Adopt(rest.r, now.r, written.r, valid);
  Adopt(rest.g, now.g, written.g, valid);
  Adopt(rest.b, now.b, written.b, valid);
  Adopt(rest.a, now.a, written.a, valid);
}

Color Multiply(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }

// One animated value: adopts what other code set, then writes the rest
// with the pose on it, and returns that.
template <class T, class Compose>
T Track(unsigned& writtenParts, unsigned part, T now, T& rest, T& written, Compose compose) {
  Adopt(rest, now, written, (writtenParts & part) != 0);
  written = compose(rest);
  writtenParts |= part;
  return written;
}

bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Equal as numbers and as bits: a value that reads back as written.
#if defined(__SSE2__)
bool Same(const Vector3& a, const Vector3& b) {
  const __m128 p = Lanes(a), q = Lanes(b);
  const __m128i bits = _mm_cmpeq_epi32(_mm_castps_si128(p), _mm_castps_si128(q));
  return _mm_movemask_ps(_mm_and_ps(_mm_cmpeq_ps(p, q), _mm_castsi128_ps(bits))) == 0xF;
}
#else
bool Same(const Vector3& a, const Vector3& b) { return SameBits(a, b) && a == b; }
#endif

// fmod(time, length), a library call, without the call in a loop's
// usual step: the remainder is exact, and for a time from 0 up to two
// lengths it is the time or the time less one length, which subtracts
// exactly (the two are within a factor of two).
double Wrap(double time, double length) {
  if (!(time >= 0) || time >= 2 * length) return std::fmod(time, length);
  return time < length ? time : time - length;
}

bool PositiveZero(float f) { return std::bit_cast<uint32_t>(f) == 0; }
// Neither zero nor infinite nor NaN: the magnitude's bits lie between the
// smallest subnormal and the largest finite value.
bool NonZero(float f) { return (std::bit_cast<uint32_t>(f) & 0x7FFFFFFFu) - 1u < 0x7F7FFFFFu; }

// The facing turns every step's offset, and a facing is nearly always a
// turn about y with an offset along y (walks, bobs) or along z (lunges).
// For those the general rotation reduces to a few of its own products,
// the others being zeros that change no bit of the sum; any zero or
// non-finite value on the way takes the general rotation.
bool AboutY(const Quaternion& facing) {
  return facing.x == 0 && facing.z == 0 && std::isfinite(facing.y) && std::isfinite(facing.w);
}
Vector3 Turn(const Quaternion& facing, bool aboutY, Vector3 offset) {
  if (!aboutY || !PositiveZero(offset.x)) return facing.Rotate(offset);
  if (PositiveZero(offset.z) && std::isfinite(offset.y) && std::bit_cast<uint32_t>(offset.y) != 0x80000000u)
    return offset;
  if (PositiveZero(offset.y) && NonZero(offset.z)) {
    const float a = facing.y * offset.z;
    const float t = a * 2.0f;
    const float b = t * facing.w, c = facing.y * t;
    if (NonZero(a) && NonZero(t) && NonZero(b) && NonZero(c)) return {b, 0, offset.z - c};
  }
  return facing.Rotate(offset);
}

}  // namespace

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  controller_ = std::move(controller);
  triggers_.clear();
  warned_.clear();
  reported_.clear();
  checkedReceivers_ = false;
  receiversKnown_ = false;
  pose_ = {};
  posedState_ = -1;
  posePending_ = false;
  // The new controller's target is looked up again.
  poseTarget_.Reset();
  targetReported_ = false;
  ++generation_;
  if (controller_)
    Enter(controller_->defaultState());
  else
    state_ = -1;
}

void Animator::Play(std::string_view stateName) {
  int state = controller_ ? controller_->FindState(stateName) : -1;
  if (state < 0) {
    Log::Error(Describe() + ": no state '" + std::string(stateName) + "' to play");
    return;
  }
  Enter(state);
  ++generation_;
}

void Animator::SetTrigger(std::string_view name) {
  if (!controller_ || !controller_->HasTrigger(name)) {
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.emplace_back(name);
    Log::Warning(Describe() + ": unknown trigger '" + std::string(name) + "'");
    return;
  }
  if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end()) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) { std::erase(triggers_, name); }

const std::string& Animator::GetCurrentStateName() const {
  static const std::string none;
  return controller_ ? controller_->state(state_).name : none;
}

float Animator::GetCurrentClipLength() const {
  return controller_ ? static_cast<float>(controller_->state(state_).length) : 0;
}

float Animator::GetCurrentStateNormalizedTime() const {
  if (!controller_) return 0;
  const double length = controller_->state(state_).length;
  return length > 0 ? static_cast<float>(loops_ + time_ / length) : 1;
}

bool Animator::IsInState(std::string_view name) const { return controller_ && GetCurrentStateName() == name; }

Color Animator::CurrentTint() const {
  if (posedState_ < 0 || (posedParts_ & kAnimatesTint)) return pose_.tint;
  return controller_->state(posedState_).Sample(posedTime_, kAnimatesTint).tint;
}

Animator::~Animator() { AnimatorSystem::Remove(this); }

void Animator::OnEnable() { AnimatorSystem::Add(this); }
void Animator::OnDisable() { AnimatorSystem::Remove(this); }

bool Animator::Running() const {
  const GameObject* o = gameObject();
  return enabled() && o && o->activeInHierarchy() && !BeingDestroyed(o);
}

void Animator::Enter(int state) {
  state_ = state;
  time_ = 0;
  loops_ = 0;
  passBegun_ = false;
}

void Animator::Step(double delta, bool shown) {
  if (!controller_ || !Running()) return;
  if (!checkedReceivers_) CheckReceivers();
  if (!triggers_.empty()) ConsumeTrigger();
  StepHold hold;
  Advance(delta * std::max(0.0f, speed), hold, generation_);
  // Only a clip event's handler can have stopped or switched the animator.
  if (hold.life.IsBound() && !(hold.life.Alive() && controller_ && Running())) return;
  posePending_ = !shown;
  if (shown) {
    ApplyPose(state_, time_);
  } else {
    pendingState_ = state_;
    pendingTime_ = time_;
  }
}

void Animator::ConsumeTrigger() {
  for (auto it = triggers_.begin(); it != triggers_.end(); ++it) {
    int to = controller_->TransitionTarget(*it, state_);
    if (to < 0) continue;
    triggers_.erase(it);
    Enter(to);
    return;
  }
}

void Animator::Advance(double seconds, StepHold& hold, uint64_t generation) {
  for (;;) {
    const AnimatorState& s = controller_->state(state_);
    if (s.loop && s.events.empty()) {
      // Nothing to fire, so many passes may go at once.
      time_ += seconds;
      loops_ += static_cast<int>(time_ / s.length);
      time_ = Wrap(time_, s.length);
      return;
    }
    const double end = time_ + seconds;
    const bool passEnds = end >= s.length;
    if (!FireEvents(s, time_, passEnds ? s.length : end, hold, generation)) return;
    if (!passEnds) {
      time_ = end;
      return;
    }
    seconds = end - s.length;
    if (s.loop) {
      ++loops_;
      time_ = 0;
      passBegun_ = false;
    } else if (s.next >= 0) {
      Enter(s.next);
    } else {
      time_ = s.length;  // holds its end
      return;
    }
  }
}

bool Animator::FireEvents(const AnimatorState& state, double from, double to, StepHold& hold,
                          uint64_t generation) {
  const bool fromStart = !passBegun_;
  passBegun_ = true;
  for (const ClipEvent& e : state.events) {
    if (e.time > to) break;
    if (!fromStart && e.time <= from) continue;
    time_ = e.time;  // where the clip stays if the handler stops it
    if (!hold.life.IsBound()) hold = {controller_, GetLifeline()};
    // The handler finds the object as a shown step would have left it.
    if (posePending_) {
      posePending_ = false;
      ApplyPose(pendingState_, pendingTime_);
    }
    Send(e);
    if (!hold.life.Alive() || generation_ != generation || !Running()) return false;
  }
  return true;
}

void Animator::Send(const ClipEvent& event) {
  FindReceivers();
  // Handlers run with this list as it is now; a change they make to the
  // components is seen by the next event.
  const std::vector<AnimationEvents::Call>& calls = receivers_[event.functionIndex];
  if (calls.empty()) Report(event.function);
  const Lifeline life = GetLifeline();
  for (const AnimationEvents::Call& call : calls) {
    if (!life.Alive() || !Running()) return;
    Component* receiver = call.receiver.Get();
    if (!receiver) continue;
    try {
      call.invoke(*receiver);
    } catch (const std::exception& e) {
      Log::Exception(e.what());
    }
  }
}

void Animator::FindReceivers() {
  const GameObject& o = *gameObject();
  if (receiversKnown_ && receiversVersion_ == o.componentsVersion() &&
      receiversRegistry_ == AnimationEvents::Version())
    return;
  const std::vector<std::string>& functions = controller_->eventFunctions();
  receivers_.resize(functions.size());
  for (size_t i = 0; i < functions.size(); ++i) receivers_[i] = AnimationEvents::CallsOn(o, functions[i]);
  receiversVersion_ = o.componentsVersion();
  receiversRegistry_ = AnimationEvents::Version();
  receiversKnown_ = true;
}

void Animator::CheckReceivers() {
  checkedReceivers_ = true;
  FindReceivers();
  const std::vector<std::string>& functions = controller_->eventFunctions();
  for (size_t i = 0; i < functions.size(); ++i)
    if (receivers_[i].empty()) Report(functions[i]);
}

void Animator::Report(const std::string& function) {
  if (std::find(reported_.begin(), reported_.end(), function) != reported_.end()) return;
  reported_.push_back(function);
  Log::Error(Describe() + ": no component takes the clip event '" + function + "'");
}

// Whether the object still holds, to the bit, what the last pose wrote,
// and its facing is the one that pose was turned by: then the same pose
// would write the same values again.
bool Animator::Untouched(const GameObject& o, unsigned parts) const {
  const unsigned moved = parts & (kAnimatesPosition | kAnimatesRotation | kAnimatesScale);
  if (o.rectTransform() || (writtenParts_ & moved) != moved) return false;
  if ((parts & kAnimatesRotation) && !Same(o.localEulerAngles(), written_.rotation)) return false;
  if ((parts & kAnimatesScale) && !Same(o.localScale(), written_.scale)) return false;
  if (!(parts & kAnimatesPosition)) return true;
  const bool facingStays =
      (parts & kAnimatesRotation) || (facingKnown_ && Same(o.localEulerAngles(), facing_));
  return facingStays && Same(o.localPosition(), written_.position);
}

GameObject* Animator::PoseTarget() {
  const std::string& path = controller_->target();
  if (path.empty()) return gameObject();
  if (GameObject* found = poseTarget_.Get()) return found;
  GameObject* found = gameObject()->Find(path);
  if (!found) {
    if (!targetReported_) Log::Error(Describe() + ": no object '" + path + "' to move");
    targetReported_ = true;
  }
  poseTarget_ = found;
  return found;
}

void Animator::FindPoseTargets(GameObject& o) {
  group_ = o.GetComponent<CanvasGroup>();
  graphic_ = o.GetComponent<Graphic>();
  targetsVersion_ = o.componentsVersion();
  targetsKnown_ = true;
}

void Animator::ApplyPose(int state, double time) {
  const unsigned parts = controller_->animatedParts();
  GameObject* target = PoseTarget();
  if (!target) return;
  if (posedObject_.Get() != target) {
    // What was written went to another object (a new target, or another
    // controller's): this one starts from its own rest.
    posedObject_ = target;
    writtenParts_ = 0;
    targetsKnown_ = false;
    facingKnown_ = false;
  }
  GameObject& o = *target;
  unsigned drawn = 0;
  if (parts & (kAnimatesAlpha | kAnimatesTint)) {
    if (!targetsKnown_ || targetsVersion_ != o.componentsVersion()) FindPoseTargets(o);
    // Alpha goes through the object's canvas group, else its graphic's colour.
    if ((parts & kAnimatesAlpha) && (group_ || graphic_)) drawn |= kAnimatesAlpha;
    if ((parts & kAnimatesTint) && graphic_) drawn |= kAnimatesTint;
  }
  const unsigned posed = parts & (kAnimatesPosition | kAnimatesRotation | kAnimatesScale | drawn);
  // A clip that holds its end (a fallen hero) poses the same in every step.
  const bool samePose = state == posedState_ && time == posedTime_ && posed == posedParts_;
  if (samePose && !drawn && Untouched(o, parts)) return;
  // A new pose is composed from the state's own copy: the one just stored
  // would be read back across the pieces it was stored in.
  const AnimationPose* pose = &pose_;
  if (!samePose) {
    pose = &controller_->state(state).Sample(time, posed, cursors_);
    pose_ = *pose;
    posedState_ = state;
    posedTime_ = time;
    posedParts_ = posed;
  }
  if (parts & kAnimatesRotation)
    o.SetLocalEulerAngles(Track(writtenParts_, kAnimatesRotation, o.localEulerAngles(), rest_.rotation,
                                written_.rotation, [&](Vector3 rest) { return rest + pose->rotation; }));
  if (parts & kAnimatesPosition) {
    const Vector3 facing = (parts & kAnimatesRotation) ? rest_.rotation : o.localEulerAngles();
    if (!facingKnown_ || !SameBits(facing, facing_)) {
      facing_ = facing;
      facingRotation_ = Quaternion::Euler(facing);
      facingAboutY_ = AboutY(facingRotation_);
      facingKnown_ = true;
    }
    WritePosition(
        o, Track(writtenParts_, kAnimatesPosition, ReadPosition(o), rest_.position, written_.position,
                 [&](Vector3 rest) { return rest + Turn(facingRotation_, facingAboutY_, pose->offset); }));
  }
  if (parts & kAnimatesScale)
    o.SetLocalScale(Track(writtenParts_, kAnimatesScale, o.localScale(), rest_.scale, written_.scale,
                          [&](Vector3 rest) { return Vector3::Scale(rest, pose->scale); }));
  if (drawn) ApplyDrawnPose(drawn);
}

void Animator::ApplyDrawnPose(unsigned drawn) {
  if (drawn & kAnimatesAlpha) {
    const void* target = group_ ? static_cast<const void*>(group_) : graphic_;
    if (target != alphaTarget_) writtenParts_ &= ~kAnimatesAlpha;
    alphaTarget_ = target;
    auto scaled = [&](float rest) { return rest * pose_.alpha; };
    if (group_) {
      group_->alpha =
          Track(writtenParts_, kAnimatesAlpha, group_->alpha, restDrawn_.alpha, writtenDrawn_.alpha, scaled);
    } else {
      Color c = graphic_->color();
      c.a = Track(writtenParts_, kAnimatesAlpha, c.a, restDrawn_.alpha, writtenDrawn_.alpha, scaled);
      graphic_->SetColor(c);
    }
  }
  if (drawn & kAnimatesTint) {
    if (graphic_ != tintTarget_) writtenParts_ &= ~kAnimatesTint;
    tintTarget_ = graphic_;
    graphic_->SetTint(Track(writtenParts_, kAnimatesTint, graphic_->tint(), restDrawn_.tint,
                            writtenDrawn_.tint, [&](Color rest) { return Multiply(rest, pose_.tint); }));
  }
}

std::string Animator::Describe() const {
  std::string where = "animator on '" + gameObject()->name() + "'";
  return where + (controller_ ? " (controller '" + controller_->path() + "')" : " (no controller)");
}

void AnimatorSystem::Add(Animator* animator) {
  animator->slot_ = Live().size();
  Live().push_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) {
  auto& live = Live();
  if (animator->slot_ < live.size() && live[animator->slot_] == animator) {
    live[animator->slot_] = nullptr;
    LiveHasGaps() = true;
  }
}

void AnimatorSystem::Step() { StepAll(true); }

void AnimatorSystem::StepUnseen() { StepAll(false); }

void AnimatorSystem::StepAll(bool shown) {
  auto& live = Live();
  const TimeState& time = Engine::Get().TimeData();
  // Animators enabled during the step join from the next frame.
  const size_t count = live.size();
  for (size_t i = 0; i < count; ++i) {
    if (Animator* a = live[i])
      a->Step(a->updateMode == Animator::UpdateMode::UnscaledTime ? time.unscaledDelta : time.delta, shown);
  }
  if (!LiveHasGaps()) return;
  std::erase(live, nullptr);
  for (size_t i = 0; i < live.size(); ++i) live[i]->slot_ = i;
  LiveHasGaps() = false;
}

}  // namespace engine
