/*
 * Animates values over time. The Tweens factories build nodes, Register gives them to the
 * TweenManager, and callers get weak handles that configure or stop them. Step moves each running
 * outermost node by the frame's delta through Goto, which shows the new value first and fires
 * callbacks after; a sequence moves its children through the same Goto. Killing or finishing only
 * sets flags, and nodes leave the list at the end of Step, so callbacks may kill or add tweens
 * during the pass. Delay, loops and relative mode must be set before a node starts.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace engine {
namespace {

// Durations arrive as floats and time as a sum of double deltas; a step this
// close to a loop's end counts as reaching it, so 9 frames of 1/45 s make
// 0.2 s.
constexpr double kEpsilon = 1e-6;

}  // namespace

// One tween's timeline: an optional delay, then `loops` loops of `duration`
// seconds. Derived nodes say what a point of a loop looks like.
struct TweenNode {
  virtual ~TweenNode() = default;

  double delay = 0;
  double duration = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool relative = false;
  Lifeline link;
  const void* target = nullptr;
  std::function<void()> onComplete, onStepComplete, onUpdate;

  // Goes on counting during the delay, so an unstarted node can have a position above 0.
  double position = 0;    // seconds since the start, delay included
  int64_t completed = 0;  // loops ended
  // Bumped by every move, so a callback that moves or kills the tween ends
  // the move that called it.
  uint64_t generation = 0;
  int64_t createdFrame = 0;
  const TweenNode* parent = nullptr;  // the sequence that drives it
  // started and killed are never cleared. finished is cleared by moving back, which lets a
  // sequence play a child again.
  bool started = false, finished = false, killed = false, paused = false;

  // Running or paused: not finished, not killed, its target alive.
  bool Active() const { return !killed && !finished && link.Alive(); }
  // Meaningful only for a finite loop count: with -1 it would come out below the delay, so
  // Complete and Insert make the count finite before using it.
  double FullDuration() const { return delay + duration * loops; }

  void Advance(double dt) {
    // At time scale 0 a started tween stays put and fires no onUpdate. An unstarted one still goes
    // through Goto, so without a delay it shows its first value even while time stands still.
    if (dt <= 0 && started) return;
    Goto(position + dt);
  }
  void Goto(double to);
  void Rewind();
  void Complete() {
    // An endless tween completes at the end of its current loop: with 4 loops ended, loops becomes
    // 5.
    if (loops < 0) loops = static_cast<int>(completed + 1);
    Goto(FullDuration());
  }

 protected:
  // Reads start values once the delay is over.
  virtual void Start() {}
  // Shows the point `local` seconds into loop `loop`.
  virtual void Render(int64_t loop, double local) = 0;
  // Back to how things were before the first loop.
  virtual void Reset() {}
  // Called between two loops, after the ended one was shown and counted; not called after the
  // last.
  virtual void NextLoop() {}
  bool Interrupted(uint64_t gen) const { return killed || generation != gen || !link.Alive(); }

 private:
  bool LoopEndReached(double to) const {
    if (loops >= 0 && completed >= loops) return false;
    // Computed from the loop count instead of a running sum, so no error builds up. With delay
    // 0.5, duration 0.2 and one loop ended, the next end is at 0.9.
    return to + kEpsilon >= delay + static_cast<double>(completed + 1) * duration;
  }
  // Moves backwards: sets values, fires nothing.
  void Seek(double to);
  // Returns false when the callback killed or moved this tween, or its target died; the caller
  // must then stop, because its local state is out of date.
  bool Fire(const std::function<void()>& callback, uint64_t gen) {
    if (callback) callback();
    return !Interrupted(gen);
  }
};

// Forward moves show values and fire callbacks; backward ones go to Seek. One step may end several
// loops: going from 0 to 0.5 with three loops of 0.2 shows the ends of loops 0 and 1, then loop 2
// at 0.1, and fires onUpdate once and onStepComplete twice.
void TweenNode::Goto(double to) {
  // Checked before anything is shown, because getters and setters may hold a raw pointer to the
  // target.
  if (!link.Alive()) {
    killed = true;
    return;
  }
  if (to < position) return Seek(to);
  const uint64_t gen = ++generation;
  position = to;
  if (finished || to + kEpsilon < delay) return;
  if (!started) {
    started = true;
    // With no duration every loop end is reached at once, so an endless count would never leave
    // the while loop below.
    if (duration <= 0) loops = 1;
    Start();
  }
  int64_t ended = 0;
  while (LoopEndReached(to)) {
    Render(completed, duration);
    if (Interrupted(gen)) return;
    ++ended;
    if (++completed == loops) {
      finished = true;
      break;
    }
    NextLoop();
  }
  if (!finished) {
    // A loop may be counted as ended up to kEpsilon early, which makes the remainder slightly
    // negative; the clamp turns that into 0.
    Render(completed, std::clamp(to - delay - static_cast<double>(completed) * duration, 0.0, duration));
    if (Interrupted(gen)) return;
  }
  // Callbacks run after the final value is set. On the last move finished is already true, so a
  // handle used inside them finds no active tween and its calls do nothing.
  if (!Fire(onUpdate, gen)) return;
  for (; ended > 0; --ended)
    if (!Fire(onStepComplete, gen)) return;
  if (finished) Fire(onComplete, gen);
}

void TweenNode::Seek(double to) {
  // Within the delay nothing of a loop is visible, so the start values come back, while position
  // keeps the exact point.
  if (to <= delay) {
    Rewind();
    position = to;
    return;
  }
  ++generation;
  position = to;
  finished = false;
  if (!started) return;
  int64_t loop = duration > 0 ? static_cast<int64_t>((to - delay) / duration) : 0;
  // The very end belongs to the last loop: three loops of 2 s at 6 s give 3, clamped to loop 2,
  // shown at its full 2 s.
  if (loops >= 0) loop = std::min<int64_t>(loop, loops - 1);
  // Lowering the count means that loops passed again on the way forward fire onStepComplete again.
  completed = loop;
  Render(loop, std::min(to - delay - static_cast<double>(loop) * duration, duration));
}

void TweenNode::Rewind() {
  if (!link.Alive()) {
    killed = true;
    return;
  }
  ++generation;
  position = 0;
  completed = 0;
  finished = false;
  // started stays true, so a replay keeps the start values first read and does not call Start
  // again. A node that never started has changed nothing and needs no reset.
  if (started) Reset();
}

namespace {

// The end value is returned as given, not recomputed, so it lands exactly.
template <class T>
T Mix(T a, T b, float eased) {
  // Integers round to the nearest value, halves away from zero: from 0 to 10 at 0.25 gives 3.
  if (eased == 1) return b;
  if constexpr (std::is_integral_v<T>)
    return a + static_cast<T>(std::lround(static_cast<double>(b - a) * eased));
  else
    return a + (b - a) * eased;
}

template <class T>
T Times(T value, int64_t n) {
  if constexpr (std::is_integral_v<T>)
    return value * static_cast<T>(n);
  else
    return value * static_cast<float>(n);
}

template <class T>
class Tweener final : public TweenNode {
 public:
  Tweener(std::function<T()> getter, std::function<void(T)> setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), to_(end) {}
  // Must be called before the tween starts when there is no getter, as in NewFromTo.
  void SetStart(T start) {
    from_ = start;
    hasStart_ = true;
  }

 private:
  void Start() override {
    // Read on start, not on creation, so a tween appended in a sequence begins where the one
    // before it left the value. A relative move by 3 after a move to 5 ends at 8.
    if (!hasStart_) from_ = getter_();
    // Turns the offset into an absolute end. This may happen only once, which holds because Start
    // runs once per node.
    if (relative) to_ = from_ + to_;
  }
  void Render(int64_t loop, double local) override {
    float t = duration > 0 ? static_cast<float>(local / duration) : 1;
    // Time is mirrored before easing, so odd loops retrace the same curve backwards.
    if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    T a = from_, b = to_;
    if (loopType == LoopType::Incremental && loop > 0) {
      // Each loop begins where the last one ended: from 0 to 10, loop 2 runs from 20 to 30.
      a = from_ + Times(to_ - from_, loop);
      b = a + (to_ - from_);
    }
    setter_(Mix(a, b, EaseValue(ease, t)));
  }
  void Reset() override { setter_(from_); }

  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T from_{}, to_;
  bool hasStart_ = false;
};

// Calls its function at the end of each loop: a delayed call, or a
// sequence's callback (of zero duration).
class CallNode final : public TweenNode {
 public:
  explicit CallNode(std::function<void()> call) : call_(std::move(call)) {}

 private:
  void Render(int64_t, double local) override {
    // Goto passes exactly the duration at a loop's end and less within a loop, so there is one
    // call per loop end.
    if (local >= duration && call_) call_();
  }
  std::function<void()> call_;
};

// A tween whose loop content is other tweens placed at start times. It owns them, and its duration
// grows to cover the latest end. Children are moved by position relative to their start, never by
// the manager.
class SequenceNode final : public TweenNode {
 public:
  // Only while neither side has started, and never into a nested sequence,
  // which also rules out cycles.
  bool Accepts(const TweenNode& node) const {
    // The position test also refuses a tween that has already spent part of its delay.
    return IsEditable() && &node != this && !node.parent && node.Active() && !node.started &&
           node.position == 0;
  }
  bool IsEditable() const { return !started && !parent && Active(); }

  void Insert(double at, std::shared_ptr<TweenNode> node) {
    node->parent = this;
    // A sequence needs a finite length, so an endless child plays once.
    if (node->loops < 0) node->loops = 1;
    // A child at 0.5 with delay 0.1 and three loops of 0.2 ends at 1.2, and the sequence lasts at
    // least that long.
    duration = std::max(duration, at + node->FullDuration());
    items_.push_back({at, std::move(node)});
  }

  double lastStart = 0;  // where Join puts the next tween

 private:
  struct Item {
    double start;
    std::shared_ptr<TweenNode> node;
  };

  // Forwards in start order so a later tween of the same value wins.
  void Start() override {
    // The sort is stable, so tweens with equal starts keep the order in which they were added.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
  }
  void Render(int64_t loop, double local) override {
    MoveTo(loopType == LoopType::Yoyo && loop % 2 == 1 ? duration - local : local);
  }
  void NextLoop() override {
    // A yoyo loop goes on from where the children stand and plays them the other way. For the
    // other loop types they rewind, so Incremental acts like Restart here.
    if (loopType != LoopType::Yoyo) Reset();
  }
  // Backwards, so the earliest tween of a value restores it last.
  void Reset() override {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) it->node->Rewind();
    // Makes the next MoveTo count as forward.
    cursor_ = 0;
  }
  void MoveTo(double at);

  std::vector<Item> items_;
  double cursor_ = 0;  // where the children were last moved to
};

// Moves the children to point `at`, in the direction given by the last cursor. A child's callback
// may kill or move this sequence, which the generation check notices before the next child is
// touched.
void SequenceNode::MoveTo(double at) {
  const uint64_t gen = generation;
  const bool forward = at >= cursor_;
  cursor_ = at;
  auto drive = [&](Item& item) {
    TweenNode& child = *item.node;
    // A dead child is skipped and the others play on.
    if (child.killed) return true;
    if (forward) {
      // The clamp makes a long step land on the child's end: a 0.5 s child starting at 1 goes to
      // 0.5 when the sequence reaches 2. Finished children are left alone.
      if (!child.finished && at + kEpsilon >= item.start)
        child.Goto(std::clamp(at - item.start, 0.0, child.FullDuration()));
    } else if (at <= item.start) {
      child.Rewind();
    } else if (at - item.start < child.position) {
      // Going back, a child that ended earlier waits until the sequence re-enters its span, since
      // its position is no greater than its own length.
      child.Goto(at - item.start);
    }
    return !Interrupted(gen);
  };
  if (forward) {
    for (Item& item : items_)
      if (!drive(item)) return;
  } else {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (!drive(*it)) return;
  }
}

// What time drives: the tween itself, or the outermost sequence holding it.
const TweenNode& Outermost(const TweenNode& node) {
  const TweenNode* n = &node;
  while (n->parent) n = n->parent;
  return *n;
}

// An unchecked cast: pass only nodes known to be a SequenceNode, such as the one behind a Sequence
// handle.
SequenceNode* AsSequence(const std::shared_ptr<TweenNode>& node) {
  return static_cast<SequenceNode*>(node.get());
}

template <class T>
std::shared_ptr<Tweener<T>> NewTweener(std::function<T()> getter, std::function<void(T)> setter, T end,
                                       float duration) {
  auto node = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), end);
  node->duration = std::max(0.0f, duration);
  return node;
}

template <class T>
std::shared_ptr<Tweener<T>> NewFromTo(std::function<void(T)> setter, T start, T end, float duration) {
  auto node = NewTweener<T>(nullptr, std::move(setter), end, duration);
  node->SetStart(start);
  return node;
}

}  // namespace

// Tween ---------------------------------------------------------------------

std::shared_ptr<TweenNode> Tween::Own() const {
  // Null once the tween has finished, was killed, lost its target or joined a sequence. The
  // setters then silently do nothing, so configure a tween before adding it to a sequence.
  auto node = node_.lock();
  return node && !node->parent && node->Active() ? node : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto n = Own()) n->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto n = Own(); n && !n->started) n->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto n = Own(); n && !n->started) {
    // Any negative count means endless, and 0 becomes 1.
    n->loops = count < 0 ? -1 : std::max(count, 1);
    n->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
  if (auto n = Own()) n->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (auto n = Own(); n && !n->started) n->relative = relative;
  return *this;
}

Tween& Tween::SetLink(const Object* target) {
  if (auto n = Own()) {
    n->link = target ? target->GetLifeline() : Lifeline();
    // Kept only to be compared in ForEachOf; the lifeline tells whether the object still exists.
    n->target = target;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto n = Own()) n->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (auto n = Own()) n->onStepComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto n = Own()) n->onUpdate = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  auto n = Own();
  if (!n) return;
  // Completing comes first, while the tween is active, so its callbacks still fire. Without it the
  // value stays where it is.
  if (complete) n->Complete();
  n->killed = true;
}

void Tween::Complete() {
  if (auto n = Own()) n->Complete();
}

void Tween::Pause() {
  if (auto n = Own()) n->paused = true;
}

void Tween::Play() {
  if (auto n = Own()) n->paused = false;
}

bool Tween::IsActive() const {
  auto n = node_.lock();
  // A child that has finished still counts as active while its sequence is, since a later loop can
  // play it again.
  return n && !n->killed && n->link.Alive() && Outermost(*n).Active();
}

bool Tween::IsPlaying() const { return IsActive() && !Outermost(*node_.lock()).paused; }

// Sequence ------------------------------------------------------------------

Sequence& Sequence::Add(double at, const Tween& tween) {
  at = std::max(at, 0.0);
  auto self = Own();
  auto node = tween.Own();
  // A refused tween is not lost: it stays with the manager and runs on its own.
  if (!self || !node || !AsSequence(self)->Accepts(*node)) return *this;
  AsSequence(self)->Insert(at, std::move(node));
  AsSequence(self)->lastStart = at;
  return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
  auto self = Own();
  // Starts at the end of the whole sequence, not of the last tween: after a 1 s tween joined by a
  // 0.4 s one, the next starts at 1.
  return Add(self ? self->duration : 0, tween);
}

Sequence& Sequence::Join(const Tween& tween) {
  auto self = Own();
  return Add(self ? AsSequence(self)->lastStart : 0, tween);
}

Sequence& Sequence::Insert(float at, const Tween& tween) { return Add(at, tween); }

Sequence& Sequence::AppendInterval(float seconds) {
  // Only the length grows, so the next Append starts later while Join still uses the last tween's
  // start.
  if (auto self = Own(); self && AsSequence(self)->IsEditable()) self->duration += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  auto self = Own();
  return InsertCallback(self ? static_cast<float>(self->duration) : 0, std::move(callback));
}

// Leaves lastStart alone, so a Join after a callback lines up with the last tween. The CallNode is
// held by the sequence alone and never registered.
Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
  if (auto self = Own(); self && AsSequence(self)->IsEditable())
    AsSequence(self)->Insert(std::max(at, 0.0f), std::make_shared<CallNode>(std::move(callback)));
  return *this;
}

// Tweens --------------------------------------------------------------------

Tween Tweens::Register(std::shared_ptr<TweenNode> node) {
  // The handle is weak: the manager, or later a sequence, keeps the node alive.
  Tween handle{std::weak_ptr<TweenNode>(node)};
  Engine::Get().Tweens().Add(std::move(node));
  return handle;
}

Tween Tweens::Make(std::function<float()> getter, std::function<void(float)> setter, float end,
                   float duration) {
  return Register(NewTweener(std::move(getter), std::move(setter), end, duration));
}

Tween Tweens::Make(std::function<int()> getter, std::function<void(int)> setter, int end, float duration) {
  return Register(NewTweener(std::move(getter), std::move(setter), end, duration));
}

Tween Tweens::Make(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                   float duration) {
  return Register(NewTweener(std::move(getter), std::move(setter), end, duration));
}

Tween Tweens::Make(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                   float duration) {
  return Register(NewTweener(std::move(getter), std::move(setter), end, duration));
}

Tween Tweens::FromTo(std::function<void(float)> setter, float start, float end, float duration) {
  return Register(NewFromTo(std::move(setter), start, end, duration));
}

Tween Tweens::FromTo(std::function<void(Vector3)> setter, Vector3 start, Vector3 end, float duration) {
  return Register(NewFromTo(std::move(setter), start, end, duration));
}

Tween Tweens::FromTo(std::function<void(Color)> setter, Color start, Color end, float duration) {
  return Register(NewFromTo(std::move(setter), start, end, duration));
}

Tween Tweens::VirtualFloat(float from, float to, float duration, std::function<void(float)> onUpdate) {
  return FromTo(std::move(onUpdate), from, to, duration);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool unscaled) {
  auto node = std::make_shared<CallNode>(std::move(callback));
  // The wait is the loop's duration, not a delay, so SetLoops repeats the call at that interval.
  node->duration = std::max(0.0f, delay);
  node->unscaled = unscaled;
  return Register(std::move(node));
}

// Fill it in the frame that creates it: an empty sequence has no duration and finishes on its
// first step.
Sequence Tweens::NewSequence() { return Sequence(Register(std::make_shared<SequenceNode>()).node_); }

Tween Tweens::Scale(GameObject* target, float uniform, float duration) {
  return Scale(target, Vector3{uniform, uniform, uniform}, duration);
}

Tween Tweens::Scale(GameObject* target, Vector3 scale, float duration) {
  return To([target] { return target->localScale(); }, [target](Vector3 s) { target->SetLocalScale(s); },
            scale, duration)
      .SetLink(target);
}

Tween Tweens::ScaleY(GameObject* target, float y, float duration) {
  auto set = [target](float v) {
    // Reads the whole vector again on each step, so changes made to x and z meanwhile survive.
    Vector3 s = target->localScale();
    s.y = v;
    target->SetLocalScale(s);
  };
  return To([target] { return target->localScale().y; }, set, y, duration).SetLink(target);
}

Tween Tweens::Move(GameObject* target, Vector3 worldPosition, float duration) {
  return To([target] { return target->position(); }, [target](Vector3 p) { target->SetPosition(p); },
            worldPosition, duration)
      .SetLink(target);
}

Tween Tweens::LocalMove(GameObject* target, Vector3 localPosition, float duration) {
  return To([target] { return target->localPosition(); },
            [target](Vector3 p) { target->SetLocalPosition(p); }, localPosition, duration)
      .SetLink(target);
}

Tween Tweens::LocalMoveX(GameObject* target, float x, float duration) {
  auto set = [target](float v) {
    Vector3 p = target->localPosition();
    p.x = v;
    target->SetLocalPosition(p);
  };
  return To([target] { return target->localPosition().x; }, set, x, duration).SetLink(target);
}

// Blends each angle as a plain number and does not look for the shorter way round: from 350 to 10
// passes through 180.
Tween Tweens::LocalRotate(GameObject* target, Vector3 eulerAngles, float duration) {
  return To([target] { return target->localEulerAngles(); },
            [target](Vector3 e) { target->SetLocalEulerAngles(e); }, eulerAngles, duration)
      .SetLink(target);
}

void Tweens::KillTweensOf(const Object* target, bool complete) {
  Engine::Get().Tweens().KillTweensOf(target, complete);
}

void Tweens::RewindTweensOf(const Object* target) { Engine::Get().Tweens().RewindTweensOf(target); }

// TweenManager --------------------------------------------------------------

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

void TweenManager::Add(std::shared_ptr<TweenNode> node) {
  // Step skips a tween in the frame that made it, which leaves the caller time to configure it or
  // put it in a sequence.
  node->createdFrame = Engine::Get().TimeData().frameCount;
  nodes_.push_back(std::move(node));
}

void TweenManager::Step() {
  const TimeState& time = Engine::Get().TimeData();
  // By index: callbacks may add tweens, which wait for the next frame anyway.
  for (size_t i = 0; i < nodes_.size(); ++i) {
    TweenNode& node = *nodes_[i];
    if (node.parent || !node.Active() || node.paused || node.createdFrame == time.frameCount) continue;
    node.Advance(node.unscaled ? time.unscaledDelta : time.delta);
  }
  // Drops finished and dead tweens, and those a sequence now owns. Paused ones count as active and
  // stay.
  std::erase_if(nodes_, [](const std::shared_ptr<TweenNode>& n) { return n->parent || !n->Active(); });
}

template <class F>
void TweenManager::ForEachOf(const Object* target, F&& act) {
  // Only the tweens there were when asked, not those their callbacks start.
  for (size_t i = 0, count = nodes_.size(); i < count; ++i) {
    // Refers to the node, not to its slot in the vector, so it stays valid when a callback adds
    // tweens and nodes_ reallocates.
    TweenNode& node = *nodes_[i];
    // Tweens inside a sequence are passed over; the sequence itself is found only if it was linked
    // to the target.
    if (node.target == target && !node.parent && node.Active()) act(node);
  }
}

void TweenManager::KillTweensOf(const Object* target, bool complete) {
  ForEachOf(target, [complete](TweenNode& node) {
    if (complete) node.Complete();
    node.killed = true;
  });
}

void TweenManager::RewindTweensOf(const Object* target) {
  ForEachOf(target, [](TweenNode& node) {
    node.Rewind();
    // Without the pause the next Step would play it again from the start; Play resumes it, delay
    // included.
    node.paused = true;
  });
}

}  // namespace engine
