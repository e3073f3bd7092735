/*
 * Runs animators frame by frame on a virtual clock and checks the state they are in, the clip
 * events they fire and the pose they leave on objects. A test builds an object from controller
 * JSON with Make, may attach a Listener that writes each event to the shared journal_, and moves
 * time on with Step; the journal is then compared as a whole, so order counts as much as content.
 * Tests with several phases clear the journal in between. Parsing of controllers is tested without
 * an engine, and the asset tests add a temporary resource folder.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/animation_events.h"
#include "engine/animation/animator_controller.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::AnimationEvents;
using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorError;
using engine::Color;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vector3;

// Heroes' shape: looping idle and move, an attack with its hit and end
// events that returns to idle, a die clip that holds its end.
constexpr const char* kHero = R"({
  "defaultState": "idle",
  "states": [
    {"name": "move", "length": 0.5, "loop": true},
    {"name": "idle", "length": 1, "loop": true},
    {"name": "attack", "length": 0.6, "next": "idle",
     "events": [{"time": 0.4, "function": "Over"}, {"time": 0.2, "function": "Hit"}]},
    {"name": "die", "length": 0.5}
  ],
  "transitions": [
    {"trigger": "attack", "to": "attack"},
    {"trigger": "move", "to": "move"},
    {"trigger": "idle", "to": "idle"},
    {"trigger": "die", "to": "die"},
    {"trigger": "revive", "from": "die", "to": "idle"}
  ]
})";

// The path is fixed because the expected error and log messages contain it.
std::shared_ptr<AnimatorController> Parse(const std::string& json) {
  return AnimatorController::Parse("Anim/Test", json);
}

// Three significant digits hide the rounding of floating-point time: 0.2 / 0.6 prints as 0.333,
// and a whole 1 prints as "1".
std::string Fmt(double v) {
  std::ostringstream out;
  out << std::setprecision(3) << v;
  return out.str();
}

// Takes the clip events "Hit" and "Over" and writes "<tag>.<event>@<time>"
// (the animator's normalized time at the call) into a journal.
class Listener : public engine::Component {
 public:
  // The journal is borrowed, so it must outlive the component; Listen passes the fixture's own.
  Listener(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  void Hit() { Note("Hit", onHit); }
  void Over() { Note("Over", onOver); }
  // Optional extra work for a handler. Either may stay empty, since Note tests it before the call.
  std::function<void()> onHit, onOver;

 private:
  // The line is written before the callback runs, so a callback that switches the state or
  // destroys the object cannot change the time recorded. The object must also carry an Animator,
  // which is used without a null check.
  void Note(const char* event, const std::function<void()>& then) {
    auto* animator = gameObject()->GetComponent<Animator>();
    journal_->push_back(tag_ + "." + event + "@" + Fmt(animator->GetCurrentStateNormalizedTime()));
    if (then) then();
  }
  std::vector<std::string>* journal_;
  std::string tag_;
};

// Lets a test run code before and after the animate step of a frame. Both functions must be set
// before the first frame, because calling an empty std::function throws; tests that need only one
// give the other an empty lambda.
struct Hooks : engine::Component {
  std::function<void()> update, lateUpdate;
  void Update() override { update(); }
  void LateUpdate() override { lateUpdate(); }
};

class AnimatorTest : public EngineTest {
 protected:
  AnimatorTest() {
    // Ties the function names used in the clips to methods of Listener. This runs for each test,
    // so registering the same name again has to be harmless.
    AnimationEvents::Register<Listener>("Hit", &Listener::Hit);
    AnimationEvents::Register<Listener>("Over", &Listener::Over);
  }

  // The default name "hero" appears in expected log messages. Neither parsing nor SetController
  // advances time, so a test can still place the object before the first step.
  Animator* Make(const std::string& json, GameObject* parent = nullptr, const std::string& name = "hero") {
    auto* animator = GameObject::Create(name, parent)->AddComponent<Animator>();
    animator->SetController(Parse(json));
    return animator;
  }
  Listener* Listen(Animator* animator, const std::string& tag = "hero") {
    return animator->gameObject()->AddComponent<Listener>(&journal_, tag);
  }
  // One frame that lasts `seconds`.
  void Step(double seconds) {
    // The length has to be set before the frame runs, because the frame takes its time from this
    // clock.
    engine_.GetVirtualClock()->SetNextStep(seconds);
    engine_.Frame();
  }
};

// AnimatorController ----------------------------------------------------------

TEST(AnimatorController, ReadsStatesTransitionsAndEventsInTimeOrder) {
  auto c = Parse(kHero);
  ASSERT_EQ(c->states().size(), 4u);
  EXPECT_EQ(c->state(c->defaultState()).name, "idle");
  const auto& attack = c->state(c->FindState("attack"));
  EXPECT_DOUBLE_EQ(attack.length, 0.6);
  EXPECT_FALSE(attack.loop);
  EXPECT_EQ(attack.next, c->FindState("idle"));
  // The JSON lists "Over" at 0.4 before "Hit" at 0.2, so finding "Hit" at index 0 shows that
  // parsing sorts events by time.
  ASSERT_EQ(attack.events.size(), 2u);
  EXPECT_EQ(attack.events[0].function, "Hit");
  EXPECT_EQ(attack.events[1].function, "Over");
  EXPECT_EQ(c->eventFunctions(), (std::vector<std::string>{"Hit", "Over"}));
  // -1 stands for no state, here and as the result of TransitionTarget.
  EXPECT_EQ(c->state(c->FindState("die")).next, -1);

  // A transition without "from" applies in any state, even in "die", while "revive" is found only
  // when asked for from "die".
  EXPECT_EQ(c->TransitionTarget("attack", c->FindState("die")), c->FindState("attack"));
  EXPECT_EQ(c->TransitionTarget("revive", c->FindState("die")), c->FindState("idle"));
  EXPECT_EQ(c->TransitionTarget("revive", c->FindState("idle")), -1);
  EXPECT_TRUE(c->HasTrigger("revive"));
  EXPECT_FALSE(c->HasTrigger("jump"));
  EXPECT_EQ(c->animatedParts(), 0u);

  // Without a "defaultState" the first state listed is taken, not the first by name.
  auto plain = Parse(R"({"states": [{"name": "b", "length": 1}, {"name": "a", "length": 1}]})");
  EXPECT_EQ(plain->state(plain->defaultState()).name, "b");
}

TEST(AnimatorController, CurvesAreLinearBetweenKeysAndHeldBeyondThem) {
  // The two y keys at 0.6 make a jump. At 0.4 the value is halfway from 0 to 1, at exactly 0.6 the
  // later key's 3 holds, and at 0.8 it is halfway from 3 to 1, so 2. Before 0.2 and after 1 the
  // nearest key's value is held.
  auto c = Parse(R"({"states": [{"name": "s", "length": 1, "curves": {
      "y": [[0.2, 0], [0.6, 1], [0.6, 3], [1, 1]],
      "scale": [[0, 1], [1, 3]],
      "tint": [[0, "#ffffff"], [1, [0, 0.5, 1, 0]]]}}]})");
  EXPECT_EQ(c->animatedParts(), engine::kAnimatesPosition | engine::kAnimatesScale | engine::kAnimatesTint);
  const auto& s = c->state(0);
  const std::pair<double, float> ys[] = {{0, 0}, {0.2, 0}, {0.4, 0.5}, {0.6, 3}, {0.8, 2}, {1, 1}, {1.5, 1}};
  for (auto [t, y] : ys) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(s.Sample(t).offset.y, y, 1e-5);
    EXPECT_EQ(s.Sample(t).offset.x, 0);
  }
  // Halfway from white to (0, 0.5, 1, 0) the tint is (0.5, 0.75, 1, 0.5). The tint's own alpha is
  // separate from the alpha part, which has no curve here and stays at 1.
  auto mid = s.Sample(0.5);
  EXPECT_NEAR(mid.scale.x, 2, 1e-6);
  EXPECT_NEAR(mid.scale.z, 2, 1e-6);
  EXPECT_NEAR(mid.tint.r, 0.5, 1e-6);
  EXPECT_NEAR(mid.tint.g, 0.75, 1e-6);
  EXPECT_NEAR(mid.tint.b, 1, 1e-6);
  EXPECT_NEAR(mid.tint.a, 0.5, 1e-6);
  EXPECT_EQ(mid.alpha, 1);
}

TEST(AnimatorController, BadControllersFailWholeNamingThePath) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Each message is a fragment of the full text; the tint case stops after the colon and leaves
  // the colour parser's wording open. Two cases concern time that would not pass: a looping clip
  // of length 0, and states of length 0 that lead to each other, could take up no part of a step,
  // so both are refused at load. Unknown keys are refused too, so a misspelt "length" is reported
  // by the name it was given.
  const Case cases[] = {
      {"{oops", "malformed JSON"},
      {R"({"states": []})", "expected a list of states"},
      {R"({"states": [{"name": "a"}]})", "state 'a': missing 'length'"},
      {R"({"states": [{"name": "a", "length": 1}, {"name": "a", "length": 2}]})", "duplicate state 'a'"},
      {R"({"states": [{"name": "a", "length": -1}]})", "state 'a': negative length -1 s"},
      {R"({"states": [{"name": "a", "length": 1, "next": "b"}]})",
       "state 'a': next state 'b' does not exist"},
      {R"({"defaultState": "b", "states": [{"name": "a", "length": 1}]})",
       "default state 'b' does not exist"},
      {R"({"states": [{"name": "a", "length": 1}], "transitions": [{"trigger": "t", "to": "b"}]})",
       "trigger 't': state 'b' does not exist"},
      {R"({"states": [{"name": "a", "length": 1}],
           "transitions": [{"trigger": "t", "from": "c", "to": "a"}]})",
       "trigger 't': state 'c' does not exist"},
      {R"({"states": [{"name": "a", "length": 1, "events": [{"time": 1.5, "function": "Hit"}]}]})",
       "state 'a': event 'Hit' at 1.5 s lies outside the 1 s clip"},
      {R"({"states": [{"name": "a", "length": 1, "events": [{"time": -0.1, "function": "Hit"}]}]})",
       "state 'a': event 'Hit' at -0.1 s lies outside the 1 s clip"},
      {R"({"states": [{"name": "a", "length": 0, "loop": true}]})",
       "state 'a': a looping clip needs a positive length"},
      {R"({"states": [{"name": "a", "length": 1, "loop": true, "next": "a"}]})",
       "state 'a': a looping state has no next state"},
      {R"({"states": [{"name": "a", "length": 0, "next": "b"}, {"name": "b", "length": 0, "next": "a"}]})",
       "state 'a': next states of no length form a loop"},
      {R"({"states": [{"name": "a", "lenght": 1}]})", "a state: unknown key 'lenght'"},
      {R"({"target": "", "states": [{"name": "a", "length": 1}]})", "target: expected a name"},
      {R"({"states": [{"name": "a", "length": 1, "curves": {"height": [[0, 1]]}}]})",
       "state 'a': unknown curve 'height'"},
      {R"({"states": [{"name": "a", "length": 1, "curves": {"y": [[0.5, 1], [0.2, 0]]}}]})",
       "state 'a': curve 'y': key times go backwards at 0.2 s"},
      {R"({"states": [{"name": "a", "length": 1, "curves": {"y": [[2, 1]]}}]})",
       "state 'a': curve 'y' key at 2 s lies outside the 1 s clip"},
      {R"({"states": [{"name": "a", "length": 1, "curves": {"scale": [[0, 1]], "scaleX": [[0, 1]]}}]})",
       "state 'a': curves 'scale' and 'scaleX' drive the same value"},
      {R"({"states": [{"name": "a", "length": 1, "curves": {"tint": [[0, "red"]]}}]})",
       "state 'a': curve 'tint': "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      Parse(c.json);
      ADD_FAILURE() << "loaded";
    } catch (const AnimatorError& e) {
      std::string what = e.what();
      // rfind from position 0 can match only at the start, so this is a test for the prefix.
      EXPECT_EQ(what.rfind("animator controller 'Anim/Test': ", 0), 0u) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

// AnimatorTrigger -------------------------------------------------------------

TEST_F(AnimatorTest, TriggerTakesEffectInTheAnimateStepAfterTheCall) {
  // In the first frame Update still sees "idle" and sets the trigger, and the animate step that
  // follows enters the attack and plays 0.3 of its 0.6 s. LateUpdate comes after that step, so its
  // "move" has to wait: the second Update still sees "attack".
  Animator* a = Make(kHero);
  auto* hooks = a->gameObject()->AddComponent<Hooks>();
  int frame = 0;
  hooks->update = [&] {
    journal_.push_back("update " + a->GetCurrentStateName());
    if (++frame == 1) a->SetTrigger("attack");
  };
  hooks->lateUpdate = [&] {
    journal_.push_back("late " + a->GetCurrentStateName() + "@" + Fmt(a->GetCurrentStateNormalizedTime()));
    if (frame == 1) a->SetTrigger("move");
  };
  Step(0.3);
  Step(0.1);
  // The entered state plays the whole step: 0.3 s of the 0.6 s attack, 0.1 s of the 0.5 s move.
  EXPECT_EQ(journal_,
            (std::vector<std::string>{"update idle", "late attack@0.5", "update attack", "late move@0.2"}));
}

TEST_F(AnimatorTest, RepeatedTriggerRestartsTheStatePlaying) {
  Animator* a = Make(kHero);
  Listen(a);
  a->SetTrigger("attack");
  Step(0.3);
  // The second trigger starts the attack again from 0, so "Hit" at 0.2 fires a second time. Had
  // the clip played on, it would have fired "Over" and reached its end instead.
  a->SetTrigger("attack");
  Step(0.3);
  EXPECT_EQ(journal_, (std::vector<std::string>{"hero.Hit@0.333", "hero.Hit@0.333"}));
  EXPECT_TRUE(a->IsInState("attack"));
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 0.5, 1e-6);
}

TEST_F(AnimatorTest, TriggerWaitsForATransitionFromTheCurrentState) {
  Animator* a = Make(kHero);
  a->SetTrigger("revive");  // only from "die"
  engine_.RunFrames(3);
  EXPECT_TRUE(a->IsInState("idle"));
  // The trigger set three frames ago is still pending. Once the state is "die" it finds its
  // transition, and the next step uses it.
  a->Play("die");
  engine_.RunFrames(1);
  EXPECT_TRUE(a->IsInState("idle"));

  a->Play("die");
  a->SetTrigger("revive");
  // ResetTrigger withdraws the pending trigger, so "die" stays although the transition would now
  // apply.
  a->ResetTrigger("revive");
  engine_.RunFrames(2);
  EXPECT_TRUE(a->IsInState("die"));

  // One transition per step, the earliest trigger first.
  a->SetTrigger("move");
  a->SetTrigger("attack");
  // Setting a trigger that is already pending does not queue it twice: the steps go to "move",
  // then to "attack", and the third has nothing left to do.
  a->SetTrigger("move");
  engine_.RunFrames(1);
  EXPECT_TRUE(a->IsInState("move"));
  engine_.RunFrames(1);
  EXPECT_TRUE(a->IsInState("attack"));
  engine_.RunFrames(1);
  EXPECT_TRUE(a->IsInState("attack"));
}

TEST_F(AnimatorTest, UnknownTriggerIsDroppedWithOneWarning) {
  Animator* a = Make(kHero);
  LogCapture log;
  a->SetTrigger("jump");
  a->SetTrigger("jump");
  engine_.RunFrames(2);
  EXPECT_TRUE(a->IsInState("idle"));
  // The second call with the same unknown name adds no warning.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning, "animator on 'hero' (controller 'Anim/Test'): unknown trigger 'jump'"));
}

// AnimatorPlay ----------------------------------------------------------------

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndRestarts) {
  Animator* a = Make(kHero);
  Step(0.25);
  a->Play("attack");
  // Unlike a trigger, Play changes the state without waiting for a frame, and the time starts
  // again from 0 even when that state is already playing.
  EXPECT_EQ(a->GetCurrentStateName(), "attack");
  EXPECT_FLOAT_EQ(a->GetCurrentClipLength(), 0.6f);
  EXPECT_EQ(a->GetCurrentStateNormalizedTime(), 0);
  Step(0.3);
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 0.5, 1e-6);
  a->Play("attack");
  EXPECT_EQ(a->GetCurrentStateNormalizedTime(), 0);

  LogCapture log;
  a->Play("fly");
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "animator on 'hero' (controller 'Anim/Test'): no state 'fly' to play"));
  // A failed Play leaves the running state alone.
  EXPECT_TRUE(a->IsInState("attack"));
}

TEST_F(AnimatorTest, ClipsLoopEndInTheirNextStateOrHoldTheirEnd) {
  Animator* a = Make(kHero);
  Step(2.25);
  EXPECT_TRUE(a->IsInState("idle"));
  // For a looping clip the normalized time keeps counting passes and is not wrapped to below 1.
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 2.25, 1e-6);

  a->Play("attack");
  Step(0.5);
  EXPECT_TRUE(a->IsInState("attack"));
  // The attack has 0.1 s left. The other 0.15 s of this step is carried into "idle", whose length
  // is 1.
  Step(0.25);
  EXPECT_TRUE(a->IsInState("idle"));
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 0.15, 1e-6);

  a->Play("die");
  // With neither a loop nor a next state the clip stays at its end: the time is held at 1,
  // although 3 s would be six lengths of 0.5.
  Step(2);
  Step(1);
  EXPECT_TRUE(a->IsInState("die"));
  EXPECT_EQ(a->GetCurrentStateNormalizedTime(), 1);
}

// AnimatorEvents --------------------------------------------------------------

constexpr const char* kLoop = R"({"states": [{"name": "loop", "length": 1, "loop": true,
  "events": [{"time": 0.3, "function": "Hit"}, {"time": 0.7, "function": "Over"}]}]})";

TEST_F(AnimatorTest, LongFrameFiresEveryEventItCrossesOncePerPassInOrder) {
  struct Case {
    double before;  // a first frame, to start the long one there
    std::vector<std::string> fired;
  };
  // The first case runs from 0 to 2.5. The second starts the long frame at 0.6 and ends at 3.1, so
  // the "Hit" of the first pass is behind it and the "Over" at 2.7 is its last event.
  const Case cases[] = {
      {0, {"Hit@0.3", "Over@0.7", "Hit@1.3", "Over@1.7", "Hit@2.3"}},
      {0.6, {"Over@0.7", "Hit@1.3", "Over@1.7", "Hit@2.3", "Over@2.7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Animator* a = Make(kLoop);
    Listen(a, "");
    if (c.before > 0) Step(c.before);
    // Drops the "Hit" that the first frame of the second case has already fired.
    journal_.clear();
    Step(2.5);
    std::vector<std::string> fired;
    // The tag is empty, so each line starts with the dot, which is cut off.
    for (const auto& line : journal_) fired.push_back(line.substr(1));
    EXPECT_EQ(fired, c.fired);
    // Removes this animator so that it adds no lines to the journal of the next case.
    GameObject::Destroy(a->gameObject());
  }
}

TEST_F(AnimatorTest, EventsAtTheClipsEdgesAndInTheNextState) {
  // The loop has an event on each edge. At the seam between passes the one at the end comes before
  // the one at the start, and both are noted at normalized time 1.
  Animator* edges = Make(R"({"states": [{"name": "loop", "length": 1, "loop": true,
      "events": [{"time": 0, "function": "Hit"}, {"time": 1, "function": "Over"}]}]})");
  Listen(edges, "edges");
  Step(0.5);
  Step(0.5);
  Step(0.5);
  EXPECT_EQ(journal_, (std::vector<std::string>{"edges.Hit@0", "edges.Over@1", "edges.Hit@1"}));

  GameObject::Destroy(edges->gameObject());
  journal_.clear();
  Animator* a = Make(kHero);
  Listen(a);
  a->Play("attack");
  // The attack returns to "idle" inside this one step. Both of its events fire first, and neither
  // fires again in the 0.6 s of "idle".
  Step(1.2);  // the attack and 0.6 s into idle
  EXPECT_EQ(journal_, (std::vector<std::string>{"hero.Hit@0.333", "hero.Over@0.667"}));
  EXPECT_TRUE(a->IsInState("idle"));
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 0.6, 1e-6);
}

TEST_F(AnimatorTest, EventThatDestroysItsObjectStopsEveryFurtherEvent) {
  Animator* a = Make(kLoop);
  // The handler destroys the object at the first event of a step that would otherwise cross five.
  // The child runs the same clip, and its events are stopped along with the parent's.
  Listen(a, "parent")->onHit = [a] { GameObject::Destroy(a->gameObject()); };
  Animator* child = Make(kLoop, a->gameObject(), "child");
  Listen(child, "child");
  Step(2.5);
  EXPECT_EQ(journal_, (std::vector<std::string>{"parent.Hit@0.3"}));
  // The lookup by name is made only after one more frame.
  engine_.RunFrames(1);
  EXPECT_EQ(engine_.GetWorld().Find("hero"), nullptr);
}

TEST_F(AnimatorTest, EventHandlerMayPlayOrSetATrigger) {
  Animator* a = Make(kHero);
  Listen(a)->onHit = [a] { a->Play("die"); };
  a->Play("attack");
  Step(1);
  // Play ends the step: no "Over", and die starts from 0 in the next step.
  EXPECT_EQ(journal_, (std::vector<std::string>{"hero.Hit@0.333"}));
  EXPECT_TRUE(a->IsInState("die"));
  EXPECT_EQ(a->GetCurrentStateNormalizedTime(), 0);

  journal_.clear();
  Animator* b = Make(kHero, nullptr, "other");
  // A trigger set by a handler does not cut the step short. "Over" at 0.4 still fires, the step
  // ends in the attack at 0.45, and the next step takes the transition.
  Listen(b, "other")->onHit = [b] { b->SetTrigger("move"); };
  b->Play("attack");
  Step(0.45);
  EXPECT_EQ(journal_, (std::vector<std::string>{"other.Hit@0.333", "other.Over@0.667"}));
  EXPECT_TRUE(b->IsInState("attack"));
  Step(0.1);
  EXPECT_TRUE(b->IsInState("move"));
}

TEST_F(AnimatorTest, MissingReceiverIsReportedOnceFromTheFirstStep) {
  LogCapture log;
  Make(kLoop, nullptr, "mute");
  // Both event names are reported on the first step, though the earlier event is due only at 0.3.
  // The 3 s that follow cross them several times without a further report.
  Step(0.1);  // before the clip reaches its events
  const std::string prefix =
      "animator on 'mute' (controller 'Anim/Test'): no component takes the clip event ";
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, prefix + "'Hit'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, prefix + "'Over'"));
  Step(3);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);

  // A receiver there at the start but gone by the event.
  log.Clear();
  // The "mute" animator keeps running beside this one. Its two events were reported before the log
  // was cleared, so the counts below belong to "heard" alone.
  Animator* b = Make(kLoop, nullptr, "heard");
  Listener* listener = Listen(b, "heard");
  Step(0.1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  // The first step found a receiver and reported nothing. With the listener gone, the error comes
  // when the event falls due, so after 0.6 s only "Hit" is reported.
  GameObject::Destroy(listener);
  Step(0.5);  // past "Hit" only
  const std::string heard =
      "animator on 'heard' (controller 'Anim/Test'): no component takes the clip event ";
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, heard + "'Hit'"));
  // Crosses both events again, but the count rises by one: "Hit" has had its report and only
  // "Over" is new.
  Step(2);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, heard + "'Over'"));
  EXPECT_EQ(journal_, (std::vector<std::string>{}));
}

// AnimatorMotion --------------------------------------------------------------

constexpr const char* kBob = R"({"states": [
  {"name": "bob", "length": 1, "next": "rest",
   "events": [{"time": 0.5, "function": "Hit"}],
   "curves": {"y": [[0, 0], [0.5, 2], [1, 0]], "scale": [[0, 1], [0.5, 2], [1, 1]],
              "rotationZ": [[0, 0], [1, 90]], "alpha": [[0, 0], [1, 1]]}},
  {"name": "rest", "length": 1, "loop": true}],
  "transitions": [{"trigger": "bob", "to": "bob"}]})";

TEST_F(AnimatorTest, CurvesMoveScaleTurnAndFadeAroundTheRestAndReturnToIt) {
  Animator* a = Make(kBob);
  GameObject* o = a->gameObject();
  o->SetLocalPosition({1, 1, 0});
  o->SetLocalScale({2, 2, 2});
  o->SetLocalEulerAngles({0, 10, 0});  // a yaw leaves the y offset upright
  auto* group = o->AddComponent<engine::CanvasGroup>();
  group->alpha = 0.8f;

  // Offsets and angles are added to the rest values, while scale and alpha multiply them. At 0.25
  // the y offset is 1, giving 2; the scale is 2 × 1.5 = 3; the alpha is 0.8 × 0.25 = 0.2.
  Step(0.25);
  EXPECT_NEAR(o->localPosition().y, 2, 1e-5);
  EXPECT_NEAR(o->localScale().x, 3, 1e-5);
  EXPECT_EQ(o->localPosition().x, 1);
  EXPECT_NEAR(o->localEulerAngles().z, 22.5, 1e-4);
  EXPECT_NEAR(group->alpha, 0.2, 1e-6);
  Step(0.25);
  EXPECT_NEAR(o->localPosition().y, 3, 1e-5);
  EXPECT_NEAR(o->localScale().y, 4, 1e-5);
  EXPECT_NEAR(group->alpha, 0.4, 1e-6);
  Step(0.5);
  // "rest" has no curves, so the object gets its own values back. They are compared exactly,
  // because a remainder left by each pass would add up.
  EXPECT_TRUE(a->IsInState("rest"));
  EXPECT_EQ(o->localPosition(), (Vector3{1, 1, 0}));
  EXPECT_EQ(o->localScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(o->localEulerAngles(), (Vector3{0, 10, 0}));
  EXPECT_EQ(group->alpha, 0.8f);
}

TEST_F(AnimatorTest, OffsetsFollowTheWayTheObjectFaces) {
  Animator* a = Make(R"({"states": [{"name": "lunge", "length": 1, "curves": {"z": [[0, 0], [1, 2]]}}]})");
  GameObject* o = a->gameObject();
  o->SetLocalEulerAngles({0, 90, 0});
  // Halfway through, the offset is 1 along the object's own z axis, and a yaw of 90 degrees turns
  // that axis to x.
  Step(0.5);
  EXPECT_NEAR(o->localPosition().x, 1, 1e-5);
  EXPECT_NEAR(o->localPosition().z, 0, 1e-5);
}

// A lunge that moves the model: the hero stays where the game puts it, and
// the hit is still the hero's.
constexpr const char* kModelLunge = R"({"target": "model", "states": [
  {"name": "lunge", "length": 1, "loop": true,
   "events": [{"time": 0.5, "function": "Hit"}],
   "curves": {"z": [[0, 0], [1, 1]], "scaleY": [[0, 1], [1, 2]]}}]})";

TEST_F(AnimatorTest, ATargetChildMovesAndTheObjectStaysWhereTheGamePutsIt) {
  Animator* a = Make(kModelLunge);
  Listen(a);
  GameObject* hero = a->gameObject();
  // The child is created after the controller was set, so the target has to be looked up no
  // earlier than the first step.
  GameObject* model = GameObject::Create("model", hero);
  hero->SetLocalPosition({3, 0, 0});
  hero->SetLocalEulerAngles({0, 90, 0});
  Step(0.25);
  EXPECT_EQ(hero->localPosition(), (Vector3{3, 0, 0}));
  EXPECT_EQ(hero->localScale(), Vector3::One());
  // In the hero's own axes: its facing turns the model with it.
  EXPECT_NEAR(model->localPosition().z, 0.25, 1e-6);
  EXPECT_NEAR(model->localScale().y, 1.25, 1e-6);
  // The model's 0.25 along its parent's z becomes x in the world, because the hero is turned by 90
  // degrees, and is added to the hero's own 3.
  EXPECT_NEAR(model->position().x, 3.25, 1e-5);
  Step(0.5);
  EXPECT_EQ(journal_, (std::vector<std::string>{"hero.Hit@0.5"}));

  // A hero without the model: one error, and the clip's events go on.
  LogCapture log;
  // The missing target costs a single error over both steps, and the object itself is not moved in
  // its place.
  Animator* bare = Make(kModelLunge, nullptr, "bare");
  Listen(bare, "bare");
  Step(0.6);
  Step(1);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "animator on 'bare' (controller 'Anim/Test'): no object 'model' to move"));
  EXPECT_EQ(bare->gameObject()->localPosition(), (Vector3{0, 0, 0}));
  // The two steps reach 1.6, so "Hit" fires at 0.5 and again at 1.5. The second is written as
  // "@1.5" and does not count here.
  EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "bare.Hit@0.5"), 1);
}

// Nobody sees the steps, so the model is posed only for the handler of an
// event, and as a shown step would have left it.
TEST_F(AnimatorTest, AnUnseenStepPosesOnlyBeforeItsOwnEvents) {
  Animator* a = Make(kModelLunge);
  GameObject* model = GameObject::Create("model", a->gameObject());
  Listener* listener = Listen(a);
  std::vector<float> seenAtHit;
  listener->onHit = [&] { seenAtHit.push_back(model->localPosition().z); };
  // Advances time by hand the way a frame needs it: set the length, let the clock begin its frame,
  // pass the new time to TimeData, and only then step the animators. No component's Update or
  // LateUpdate is called by this lambda.
  auto unseen = [&](double seconds) {
    engine_.GetVirtualClock()->SetNextStep(seconds);
    engine_.GetClock().BeginFrame();
    engine_.TimeData().Advance(engine_.GetClock().Now());
    engine::AnimatorSystem::StepUnseen();
  };
  unseen(0.2);
  unseen(0.2);
  EXPECT_EQ(model->localPosition(), (Vector3{0, 0, 0}));
  EXPECT_EQ(model->localScale(), Vector3::One());
  unseen(0.2);  // past the hit, at 0.5
  // The third step spans 0.4 to 0.6. The handler sees the model at 0.4, where the step before
  // ended, and not at the event's 0.5 or at the step's end.
  ASSERT_EQ(seenAtHit.size(), 1u);
  EXPECT_NEAR(seenAtHit[0], 0.4, 1e-6);
  EXPECT_NEAR(model->localScale().y, 1.4, 1e-6);
  EXPECT_NEAR(model->localPosition().z, 0.4, 1e-6) << "nothing posed after the event";
  // An ordinary frame poses again, at the full 0.8 s. The unseen steps advanced the clip time
  // although they left the model alone.
  Step(0.2);
  EXPECT_NEAR(model->localPosition().z, 0.8, 1e-6);
  EXPECT_NEAR(model->localScale().y, 1.8, 1e-6);
}

// The fight reads every hero's position to the bit, so the posed offset is
// exactly the facing's rotation of it, whatever way it is computed.
TEST_F(AnimatorTest, OffsetsTurnToTheBitAsTheFacingsRotationGivesThem) {
  struct Case {
    Vector3 facing, offset;
  };
  // Besides plain turns, the cases mix in tilted facings, zero and negative-zero offsets, and
  // values near both ends of the float range, where a shortcut for the rotation could differ in
  // its last bits.
  const Case cases[] = {
      {{0, 37, 0}, {0, 0.3f, 0}},       {{0, 180, 0}, {0, 0, 1.3f}}, {{0, -123.4f, 0}, {0, 0, -0.4f}},
      {{0, 90, 0}, {0, 0, 0}},          {{0, 0, 0}, {0, 0, 0.7f}},   {{0, 270.5f, 0}, {0, 0.45f, -0.7f}},
      {{10, 45, 0}, {0, 0.3f, 0}},      {{0, 45, 5}, {0, 0, 1.1f}},  {{0, 33, 0}, {0.2f, 0, 0.5f}},
      {{0, 1e-30f, 0}, {0, 0, 1e-30f}}, {{0, 60, 0}, {0, -0.0f, 0}}, {{0, 200, 0}, {0, 0, 3e38f}},
  };
  for (const Case& c : cases) {
    // Nine significant digits are enough to read a float back exactly. Negative zero is written as
    // "-0.0", because without a fraction it would be a whole number in JSON, where the sign can be
    // lost.
    const auto num = [](float v) {
      std::ostringstream out;
      out << std::setprecision(9) << v;
      return std::signbit(v) && v == 0 ? std::string("-0.0") : out.str();
    };
    Animator* a =
        Make(R"({"states": [{"name": "pose", "length": 1, "curves": {"x": [[0, )" + num(c.offset.x) +
             R"(]], "y": [[0, )" + num(c.offset.y) + R"(]], "z": [[0, )" + num(c.offset.z) + "]]}}]}");
    GameObject* o = a->gameObject();
    const Vector3 rest{1.5f, 0.25f, -7};
    o->SetLocalPosition(rest);
    o->SetLocalEulerAngles(c.facing);
    Step(0.5);
    // Sends the expected offset through the same text as the controller's curve, so both sides
    // start from the same number.
    const auto read = [&](float v) { return static_cast<float>(std::stod(num(v))); };
    const Vector3 offset{read(c.offset.x), read(c.offset.y), read(c.offset.z)};
    const Vector3 want = rest + engine::Quaternion::Euler(c.facing).Rotate(offset);
    const Vector3 got = o->localPosition();
    // Comparing bytes tells -0 from +0, which a comparison of numbers would treat as equal.
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
        << "facing " << c.facing.x << "," << c.facing.y << "," << c.facing.z << " offset " << offset.x << ","
        << offset.y << "," << offset.z << ": got " << got.x << "," << got.y << "," << got.z;
    GameObject::Destroy(o);
  }
}

TEST_F(AnimatorTest, AHeldEndFollowsTheObjectWhenOtherCodeMovesOrTurnsIt) {
  // The clip ends 2 ahead and holds there; its pose is the same in every
  // step, but the object's rest and facing are not.
  Animator* a = Make(R"({"states": [{"name": "lunge", "length": 1, "curves": {"z": [[0, 0], [1, 2]]}}]})");
  GameObject* o = a->gameObject();
  // Goes past the end of the 1 s clip, so from here on the sampled offset stays at 2.
  Step(1.5);
  Step(0.25);
  EXPECT_EQ(o->localPosition(), (Vector3{0, 0, 2}));
  // Only the facing changes. The held offset must be turned again around the same rest, from z to
  // x.
  o->SetLocalEulerAngles({0, 90, 0});
  Step(0.25);
  EXPECT_NEAR(o->localPosition().x, 2, 1e-5) << "turned with its facing";
  EXPECT_NEAR(o->localPosition().z, 0, 1e-5);
  // This differs from what the animator last wrote, so it is taken as the new rest, and the offset
  // of 2 brings it to 7.
  o->SetLocalPosition({5, 0, 0});
  Step(0.25);
  EXPECT_NEAR(o->localPosition().x, 7, 1e-5) << "a new rest, with the held offset on it";
  // Nothing else has moved the object, so the 7 must be recognised as the animator's own. Taken
  // for a new rest, it would become 9.
  Step(0.25);
  EXPECT_NEAR(o->localPosition().x, 7, 1e-5) << "and no further";
}

TEST_F(AnimatorTest, OtherCodeMayStillPlaceAnAnimatedObject) {
  Animator* a = Make(kBob);
  GameObject* o = a->gameObject();
  o->SetLocalPosition({0, 1, 0});
  auto* hooks = o->AddComponent<Hooks>();
  // Reads back the animated position and adds to x only. The y it writes is the animator's own
  // value, so the rest of 1 survives there while x walks on by 0.5 a frame.
  hooks->update = [o] { o->SetLocalPosition(o->localPosition() + Vector3{0.5f, 0, 0}); };
  hooks->lateUpdate = [] {};
  Step(0.25);
  Step(0.25);
  EXPECT_NEAR(o->localPosition().x, 1, 1e-6);  // walked on
  EXPECT_NEAR(o->localPosition().y, 3, 1e-5);  // bobbed from its rest
  // An absolute y of 5 does replace the rest. At 0.75 s the curve is back down to 1, which gives
  // 6.
  hooks->update = [o] { o->SetLocalPosition({1, 5, 0}); };
  Step(0.25);
  EXPECT_NEAR(o->localPosition().y, 6, 1e-5);  // a new rest, with the clip's 1 on it
  hooks->update = [] {};
  // Brings the clip to its end and into the state without curves, so the position last placed by
  // the hook is what remains.
  Step(0.25);
  EXPECT_EQ(o->localPosition(), (Vector3{1, 5, 0}));
}

// Other code's value is a new rest when it differs from the animator's own
// as a number: -0 where the animator wrote +0 is no change, and the scale
// it multiplies shows which rest was kept.
TEST_F(AnimatorTest, AValueEqualAsANumberToTheAnimatorsOwnIsNoNewRest) {
  Animator* a = Make(R"({"states": [{"name": "big", "length": 1, "loop": true,
      "curves": {"scale": [[0, 2], [1, 2]]}}]})");
  GameObject* o = a->gameObject();
  o->SetLocalScale({0, 1, 1});
  Step(0.25);
  ASSERT_EQ(o->localScale(), (Vector3{0, 2, 2}));
  // The sign is checked before the hook writes -0, so a minus found later can come only from a
  // changed rest.
  ASSERT_FALSE(std::signbit(o->localScale().x));
  auto* hooks = o->AddComponent<Hooks>();
  // One axis for each outcome: x equals the animator's 0 as a number, y repeats the 2 it wrote,
  // and z is really new. Doubling then gives 0, 2 and 6.
  hooks->update = [o] { o->SetLocalScale({-0.0f, 2, 3}); };
  hooks->lateUpdate = [] {};
  Step(0.25);
  EXPECT_FALSE(std::signbit(o->localScale().x)) << "the rest stays +0";
  EXPECT_EQ(o->localScale().y, 2) << "as the animator wrote it: the rest stays 1";
  EXPECT_EQ(o->localScale().z, 6) << "a new rest of 3";
}

TEST_F(AnimatorTest, InterfaceObjectMovesByAnchorsFadesItsColourAndTakesTheTint) {
  Animator* a = Make(R"({"states": [{"name": "flash", "length": 1, "next": "rest", "curves": {
      "x": [[0, 0], [1, 40]], "alpha": [[0, 1], [1, 0]], "tint": [[0, "#ffffff"], [1, [1, 0, 0, 1]]]}},
      {"name": "rest", "length": 1, "loop": true}]})");
  GameObject* o = a->gameObject();
  o->AddRectTransform();
  auto* image = o->AddComponent<engine::Image>();
  o->rectTransform()->SetAnchors({0.25f, 0.5f}, {0.25f, 0.5f});
  o->rectTransform()->SetAnchoredPosition({7, 9});
  image->SetColor({1, 1, 1, 0.5f});
  image->SetTint({0.5f, 1, 1, 1});
  // At half time x is 7 + 20 = 27 and the alpha is 0.5 × 0.5 = 0.25. The clip's tint (1, 0.5, 0.5)
  // multiplies the image's own (0.5, 1, 1) to give (0.5, 0.5, 0.5), while CurrentTint reports the
  // clip's part alone.
  Step(0.5);
  EXPECT_NEAR(o->rectTransform()->anchoredPosition().x, 27, 1e-5);
  EXPECT_EQ(o->rectTransform()->anchoredPosition().y, 9);
  EXPECT_NEAR(image->color().a, 0.25, 1e-6);
  EXPECT_NEAR(image->tint().r, 0.5, 1e-6);
  EXPECT_NEAR(image->tint().g, 0.5, 1e-6);
  EXPECT_NEAR(a->CurrentTint().g, 0.5, 1e-6);
  Step(0.5);
  EXPECT_EQ(o->rectTransform()->anchoredPosition(), (engine::Vector2{7, 9}));
  EXPECT_EQ(image->color(), (Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(image->tint(), (Color{0.5f, 1, 1, 1}));
  EXPECT_EQ(a->CurrentTint(), (Color{1, 1, 1, 1}));
}

TEST_F(AnimatorTest, TheTintFollowsTheClipWithOrWithoutAGraphicThatComesAndGoes) {
  // A hero's tint reaches its picture through CurrentTint; an interface
  // object's goes to its graphic, which may be added or removed mid-clip.
  Animator* a = Make(R"({"states": [{"name": "flash", "length": 1, "loop": true, "curves": {
      "alpha": [[0, 1], [1, 0]], "tint": [[0, "#ffffff"], [1, [1, 0, 0, 1]]]}}]})");
  GameObject* o = a->gameObject();
  // There is no graphic yet, and the tint is available all the same.
  Step(0.25);
  EXPECT_EQ(a->CurrentTint(), (Color{1, 0.75f, 0.75f, 1}));
  a->Play("flash");
  EXPECT_EQ(a->CurrentTint(), (Color{1, 0.75f, 0.75f, 1})) << "the pose of the last step until the next";
  auto* image = o->AddComponent<engine::Image>();
  // Play restarted the clip, so this is 0.5 s from its beginning. The image added in between is
  // picked up by this step.
  Step(0.5);
  EXPECT_EQ(image->tint(), (Color{1, 0.5f, 0.5f, 1}));
  EXPECT_EQ(image->color().a, 0.5f);
  EXPECT_EQ(a->CurrentTint(), image->tint());
  GameObject::Destroy(image);
  // The clip goes on to 0.75 after its graphic is destroyed, so the animator must not keep using
  // the old image.
  Step(0.25);
  EXPECT_EQ(a->CurrentTint(), (Color{1, 0.25f, 0.25f, 1}));
  auto* group = o->AddComponent<engine::CanvasGroup>();
  // At 0.875 the curve's alpha is 0.125, which reaches the newly added group unchanged.
  Step(0.125);
  EXPECT_EQ(group->alpha, 0.125f);
  // Without a controller the tint goes back to white at once, with no step in between.
  a->SetController(nullptr);
  EXPECT_EQ(a->CurrentTint(), (Color{1, 1, 1, 1}));
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesAndGoesOnWhenEnabled) {
  Animator* a = Make(kBob);
  Listen(a);
  GameObject* o = a->gameObject();
  Step(0.25);
  a->SetEnabled(false);
  // While disabled, the animator neither advances nor returns the object to its rest; the pose of
  // 0.25 s stays.
  Step(0.5);
  o->SetActive(false);
  // Enabling the component is not enough while its object is inactive, so the next step has no
  // effect either.
  a->SetEnabled(true);
  Step(0.5);
  EXPECT_NEAR(o->localPosition().y, 1, 1e-5);
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 0.25, 1e-6);
  EXPECT_EQ(journal_, (std::vector<std::string>{}));
  o->SetActive(true);
  // Goes on from 0.25 and reaches 0.5, where y is 2 and "Hit" is due. The second spent frozen is
  // not made up.
  Step(0.25);
  EXPECT_NEAR(o->localPosition().y, 2, 1e-5);
  EXPECT_EQ(journal_, (std::vector<std::string>{"hero.Hit@0.5"}));
}

TEST_F(AnimatorTest, SpeedAndUnscaledTime) {
  struct Case {
    Animator::UpdateMode mode;
    float speed, timeScale, expected;
  };
  // The step is 0.5 s and "idle" lasts 1 s, so the expected value is 0.5 × speed, also × time
  // scale in Normal mode. A negative speed does not play backwards but stays at 0.
  const Case cases[] = {
      {Animator::UpdateMode::Normal, 1, 0, 0},
      {Animator::UpdateMode::UnscaledTime, 1, 0, 0.5f},
      {Animator::UpdateMode::Normal, 1, 0.5f, 0.25f},
      {Animator::UpdateMode::Normal, 2, 1, 1},
      {Animator::UpdateMode::UnscaledTime, 0.5f, 0, 0.25f},
      {Animator::UpdateMode::Normal, -1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " at time scale " << c.timeScale);
    Animator* a = Make(kHero);
    a->updateMode = c.mode;
    a->speed = c.speed;
    // The time scale is global and carries over, so each case sets its own; the last one leaves it
    // at 1.
    engine::Time::SetTimeScale(c.timeScale);
    Step(0.5);
    EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), c.expected, 1e-6);
    GameObject::Destroy(a->gameObject());
  }
}

// AnimatorAsset ---------------------------------------------------------------

class AnimatorAssetTest : public AnimatorTest {
 protected:
  AnimatorAssetTest() {
    // The process id keeps test processes that run at once out of each other's folder, and
    // remove_all clears what an earlier run with the same id may have left.
    root_ = fs::temp_directory_path() / ("animator-test-" + std::to_string(getpid()));
    fs::remove_all(root_);
    Write("Anim/Hero.controller", kHero);
    Write("Anim/Bad.controller", R"({"states": [{"name": "a", "length": 1, "next": "b"}]})");
    Write("Prefab/Hero.json", R"({"name": "Hero", "components": [
        {"type": "Animator", "controller": "Anim/Hero", "speed": 2, "updateMode": "UnscaledTime"}]})");
    engine::Resources::SetRoot(root_.string());
  }
  ~AnimatorAssetTest() override {
    // The root is global, so it is reset before the folder it points to is deleted.
    engine::Resources::SetRoot("");
    fs::remove_all(root_);
  }
  void Write(const std::string& relative, const std::string& bytes) {
    // An ofstream does not create folders. The stream below is a temporary, closed at the end of
    // its statement, so the bytes are in the file before anything loads it.
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << bytes;
  }
  fs::path root_;
};

TEST_F(AnimatorAssetTest, TemplateLoadsItsControllerFromTheResources) {
  // The prefab names its controller as "Anim/Hero", without the file's extension, and that short
  // form is also what path() returns.
  GameObject* hero = engine::Resources::Load<engine::Template>("Prefab/Hero")->Instantiate();
  auto* a = hero->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->controller(), nullptr);
  EXPECT_EQ(a->controller()->path(), "Anim/Hero");
  EXPECT_EQ(a->speed, 2);
  EXPECT_EQ(a->updateMode, Animator::UpdateMode::UnscaledTime);
  EXPECT_TRUE(a->IsInState("idle"));
  a->SetTrigger("attack");
  // At speed 2 this plays 0.3 s of the 0.6 s attack.
  Step(0.15);
  EXPECT_TRUE(a->IsInState("attack"));
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 0.5, 1e-6);

  for (int i = 0; i < 2; ++i)  // the failed load is not kept
    EXPECT_THROW(engine::Resources::Load<AnimatorController>("Anim/Bad"), AnimatorError);
}

}  // namespace
