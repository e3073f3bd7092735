/*
 * Turns a controller's JSON text into a checked set of states, and samples those states' curves
 * into poses. Parse hands the text to a Parser, which reads the states first, then the names that
 * refer to them, and throws AnimatorError at the first problem, so a caller gets either a complete
 * controller or none. References between states are stored as indices into the state list, with a
 * negative index for no state. At run time Sample turns a clip time into a pose through a small
 * cache, while FindState, TransitionTarget and HasTrigger answer lookups by name.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <bit>
#include <initializer_list>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/component_registry.h"
#include "engine/json_reader.h"

namespace engine {
namespace {

using Channel = AnimatorState::Channel;
using nlohmann::json;

// Gives the float inside `pose` that a channel drives, so Evaluate can write any track without
// knowing its kind. Evaluate dereferences the result unchecked, so a new channel needs a case here
// as well as in PartOf.
float* Slot(AnimationPose& pose, Channel channel) {
  switch (channel) {
    case Channel::X:
      return &pose.offset.x;
    case Channel::Y:
      return &pose.offset.y;
    case Channel::Z:
      return &pose.offset.z;
    case Channel::RotationX:
      return &pose.rotation.x;
    case Channel::RotationY:
      return &pose.rotation.y;
    case Channel::RotationZ:
      return &pose.rotation.z;
    case Channel::ScaleX:
      return &pose.scale.x;
    case Channel::ScaleY:
      return &pose.scale.y;
    case Channel::ScaleZ:
      return &pose.scale.z;
    case Channel::Alpha:
      return &pose.alpha;
    case Channel::R:
      return &pose.tint.r;
    case Channel::G:
      return &pose.tint.g;
    case Channel::B:
      return &pose.tint.b;
    case Channel::A:
      return &pose.tint.a;
  }
  return nullptr;
}

unsigned PartOf(Channel channel) {
  switch (channel) {
    case Channel::X:
    case Channel::Y:
    case Channel::Z:
      return kAnimatesPosition;
    case Channel::RotationX:
    case Channel::RotationY:
    case Channel::RotationZ:
      return kAnimatesRotation;
    case Channel::ScaleX:
    case Channel::ScaleY:
    case Channel::ScaleZ:
      return kAnimatesScale;
    case Channel::Alpha:
      return kAnimatesAlpha;
    // What is left is the tint's R, G, B and A. A new channel without its own case would be
    // counted as tint too.
    default:
      return kAnimatesTint;
  }
}

// The pose values each curve name drives.
const std::map<std::string, std::vector<Channel>, std::less<>>& CurveNames() {
  // The order within a list matters for "tint": ReadKeys hands out r, g, b, a by position.
  static const std::map<std::string, std::vector<Channel>, std::less<>> names = {
      {"x", {Channel::X}},
      {"y", {Channel::Y}},
      {"z", {Channel::Z}},
      {"rotationX", {Channel::RotationX}},
      {"rotationY", {Channel::RotationY}},
      {"rotationZ", {Channel::RotationZ}},
      {"scale", {Channel::ScaleX, Channel::ScaleY, Channel::ScaleZ}},
      {"scaleX", {Channel::ScaleX}},
      {"scaleY", {Channel::ScaleY}},
      {"scaleZ", {Channel::ScaleZ}},
      {"alpha", {Channel::Alpha}},
      {"tint", {Channel::R, Channel::G, Channel::B, Channel::A}},
  };
  return names;
}

std::string Seconds(double s) {
  // A stream prints 0.5 as "0.5 s", where std::to_string would pad it to "0.500000".
  std::ostringstream out;
  out << s << " s";
  return out.str();
}

// Cursors are indexed by track, and ReadCurves lets a channel be driven only once, so a state has
// at most one track per channel. The check relies on A being the last channel.
static_assert(AnimatorState::kMaxTracks == static_cast<size_t>(Channel::A) + 1);

// The curve's value at `time`. `after` is where the search for the first key
// after `time` begins, and then where it ended: any key not after `time`
// that the last search passed is not after it now either, as keys go by
// time, so the answer is the one a search from the first key finds.
float EvaluateCurve(const CurveKey* keys, uint32_t count, double time, uint32_t& after) {
  uint32_t at = after;
  // Start over when the cursor lies past this curve's end, as one left by a longer curve can, or
  // when time has moved back before the last key passed, as it does when a clip loops.
  if (at > count || (at > 0 && time < keys[at - 1].time)) at = 0;
  while (at != count && !(time < keys[at].time)) ++at;
  after = at;
  // Before the first key the curve holds that key's value, and after the last key it holds the
  // last one's.
  if (at == 0) return keys[0].value;
  if (at == count) return keys[count - 1].value;
  const CurveKey& a = keys[at - 1];
  const CurveKey& b = keys[at];
  // Here a.time <= time < b.time, so the divisor is above zero even though keys may share a time.
  // With keys (0, 0) and (1, 10), time 0.25 gives 2.5. Two keys at the same time make a jump: from
  // that time on the later one counts.
  return Lerp(a.value, b.value, static_cast<float>((time - a.time) / (b.time - a.time)));
}

}  // namespace

// Starts with fresh cursors, so each curve is searched from its first key, and returns a copy that
// later samples cannot change.
AnimationPose AnimatorState::Sample(double time, unsigned parts) const {
  Cursors cursors{};
  return Sample(time, parts, cursors);
}

// Looks the pose up by the exact bits of `time`, and evaluates the curves only when the slot holds
// another time or other parts. The reference points into the cache: a later Sample on this state
// that lands in the same slot overwrites it, so copy the pose to keep it. A hit leaves the cursors
// where they were, which is harmless because EvaluateCurve checks them before use.
const AnimationPose& AnimatorState::Sample(double time, unsigned parts, Cursors& cursors) const {
  const auto bits = std::bit_cast<uint64_t>(time);
  // The multiplication spreads the time's bits and the shift keeps the top ones as the slot
  // number: with 8 slots, the top 3 bits. This needs kRemembered to be a power of two above 1,
  // since a shift by 64 is undefined.
  Remembered& r = remembered_[(bits * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(kRemembered))];
  // A request for no parts is evaluated every time, so a slot whose parts are 0 never counts as a
  // match.
  if (r.time != bits || r.parts != parts || parts == 0) {
    Evaluate(time, parts, cursors, r.pose);
    r.time = bits;
    r.parts = parts;
  }
  return r.pose;
}

void AnimatorState::Evaluate(double time, unsigned parts, Cursors& cursors, AnimationPose& pose) const {
  // Slots are reused, so the old pose must go first: a channel without a track, or outside
  // `parts`, then reads as the pose's default.
  pose = {};
  for (size_t i = 0; i < tracks.size(); ++i) {
    const Track& t = tracks[i];
    if (t.part & parts) *Slot(pose, t.channel) = EvaluateCurve(&keys[t.first], t.count, time, cursors[i]);
  }
}

class AnimatorController::Parser {
 public:
  explicit Parser(const std::string& path) : path_(path) {}

  std::shared_ptr<AnimatorController> Run(std::string_view text) {
    json root;
    try {
      root = ReadJson(text);
    } catch (const JsonError& e) {
      Fail(std::string("malformed JSON: ") + e.what());
    }
    // Also establishes that the root is an object, which the lookups below depend on.
    CheckKeys(root, "the controller", {"target", "defaultState", "states", "transitions"});
    auto out = std::make_shared<AnimatorController>();
    out->SetPath(path_);
    if (root.contains("target")) out->target_ = String(root["target"], "target");
    // The states come before the default state and the transitions, whose names Resolve looks up
    // in the finished list.
    ReadStates(Member(root, "states", "the controller"), *out);
    if (root.contains("defaultState"))
      out->defaultState_ = Resolve(*out, String(root["defaultState"], "defaultState"), "default state");
    if (root.contains("transitions")) ReadTransitions(root["transitions"], *out);
    CheckTimelessLoops(*out);
    std::vector<std::string>& functions = out->eventFunctions_;
    for (AnimatorState& s : out->states_) {
      for (const AnimatorState::Track& t : s.tracks) out->animatedParts_ |= t.part;
      for (ClipEvent& e : s.events) {
        auto found = std::find(functions.begin(), functions.end(), e.function);
        // Numbers the functions by first appearance: events Hit, Step, Hit get 0, 1, 0. For a new
        // name, `found` is the end, which is the index the name is about to take. The index must
        // be worked out before push_back, which may invalidate the iterator.
        e.functionIndex = static_cast<size_t>(found - functions.begin());
        if (found == functions.end()) functions.push_back(e.function);
      }
    }
    return out;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw AnimatorError("animator controller '" + path_ + "': " + what);
  }

  // Rejects unknown keys, so a misspelt optional key such as "lop" is an error instead of being
  // silently ignored.
  void CheckKeys(const json& j, const std::string& where,
                 std::initializer_list<std::string_view> allowed) const {
    if (!j.is_object()) Fail(where + ": expected an object");
    for (const auto& [key, value] : j.items())
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
        Fail(where + ": unknown key '" + key + "'");
  }
  const json& Member(const json& j, const char* key, const std::string& where) const {
    // Reading a missing key from a const json object is undefined, so presence is checked first.
    // The returned reference points into the parsed document and lives only as long as it does.
    if (!j.contains(key)) Fail(where + ": missing '" + key + "'");
    return j[key];
  }
  std::string String(const json& j, const std::string& what) const {
    // Refusing empty names lets ReadStates use an empty string to mean that a state has no `next`.
    if (!j.is_string() || j.get<std::string>().empty()) Fail(what + ": expected a name");
    return j.get<std::string>();
  }
  double Number(const json& j, const std::string& what) const {
    if (!j.is_number()) Fail(what + ": expected a number");
    return j.get<double>();
  }
  int Resolve(const AnimatorController& c, const std::string& name, const std::string& role) const {
    int index = c.FindState(name);
    if (index < 0) Fail(role + " '" + name + "' does not exist");
    return index;
  }

  void ReadStates(const json& list, AnimatorController& out) const {
    if (!list.is_array() || list.empty()) Fail("expected a list of states");
    // Kept parallel to the states and resolved after the loop, because a state may name one that
    // comes later in the list.
    std::vector<std::string> nexts;
    for (const json& j : list) {
      CheckKeys(j, "a state", {"name", "length", "loop", "next", "events", "curves"});
      AnimatorState s;
      s.name = String(Member(j, "name", "a state"), "a state's name");
      const std::string where = "state '" + s.name + "'";
      if (out.FindState(s.name) >= 0) Fail("duplicate " + where);
      // The length is read before events and curves, whose times CheckTime compares with it.
      s.length = Number(Member(j, "length", where), where + ": length");
      if (s.length < 0) Fail(where + ": negative length " + Seconds(s.length));
      if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) Fail(where + ": loop: expected true or false");
        s.loop = j["loop"].get<bool>();
      }
      if (s.loop && s.length == 0) Fail(where + ": a looping clip needs a positive length");
      nexts.push_back(j.contains("next") ? String(j["next"], where + ": next") : "");
      if (s.loop && !nexts.back().empty()) Fail(where + ": a looping state has no next state");
      if (j.contains("events")) ReadEvents(j["events"], where, s);
      if (j.contains("curves")) ReadCurves(j["curves"], where, s);
      out.states_.push_back(std::move(s));
    }
    for (size_t i = 0; i < nexts.size(); ++i)
      if (!nexts[i].empty())
        out.states_[i].next = Resolve(out, nexts[i], "state '" + out.states_[i].name + "': next state");
  }

  void CheckTime(double time, const AnimatorState& s, const std::string& what) const {
    // Both ends are allowed, so a clip of length 0 accepts only time 0.
    if (time < 0 || time > s.length)
      Fail("state '" + s.name + "': " + what + " at " + Seconds(time) + " lies outside the " +
           Seconds(s.length) + " clip");
  }

  void ReadEvents(const json& list, const std::string& where, AnimatorState& s) const {
    if (!list.is_array()) Fail(where + ": events: expected a list");
    for (const json& j : list) {
      CheckKeys(j, where + ": an event", {"time", "function"});
      ClipEvent e{Number(Member(j, "time", where + ": an event"), where + ": event time"),
                  String(Member(j, "function", where + ": an event"), where + ": event function")};
      CheckTime(e.time, s, "event '" + e.function + "'");
      s.events.push_back(std::move(e));
    }
    // Events may be listed in any order; those at the same time keep their order in the document.
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }

  void ReadCurves(const json& curves, const std::string& where, AnimatorState& s) const {
    if (!curves.is_object()) Fail(where + ": curves: expected an object");
    // Catches overlapping names: "scale" already drives ScaleX, so "scaleX" beside it is refused.
    std::map<Channel, std::string> drivenBy;
    for (const auto& [name, keys] : curves.items()) {
      auto it = CurveNames().find(name);
      if (it == CurveNames().end()) Fail(where + ": unknown curve '" + name + "'");
      const std::vector<Channel>& channels = it->second;
      for (Channel c : channels)
        if (auto [at, fresh] = drivenBy.emplace(c, name); !fresh)
          Fail(where + ": curves '" + at->second + "' and '" + name + "' drive the same value");
      std::vector<std::vector<CurveKey>> perChannel(channels.size());
      ReadKeys(keys, name, s, perChannel);
      for (size_t i = 0; i < channels.size(); ++i) {
        // All curves of a state share one key array, and a track holds a start index and a count,
        // which stay valid as the array grows. A curve of 2 keys followed by one of 3 gives (0, 2)
        // and (2, 3). "scale" stores its keys three times, once per axis.
        const auto first = static_cast<uint32_t>(s.keys.size());
        s.keys.insert(s.keys.end(), perChannel[i].begin(), perChannel[i].end());
        s.tracks.push_back(
            {channels[i], PartOf(channels[i]), first, static_cast<uint32_t>(perChannel[i].size())});
      }
    }
  }

  // [[time, value], ...]: numbers, or colours for the tint.
  void ReadKeys(const json& keys, const std::string& name, const AnimatorState& s,
                std::vector<std::vector<CurveKey>>& out) const {
    const std::string what = "state '" + s.name + "': curve '" + name + "'";
    if (!keys.is_array() || keys.empty()) Fail(what + ": expected a list of [time, value] keys");
    double last = 0;
    for (const json& key : keys) {
      if (!key.is_array() || key.size() != 2) Fail(what + ": expected a list of [time, value] keys");
      double time = Number(key[0], what + ": key time");
      CheckTime(time, s, "curve '" + name + "' key");
      // Equal times pass, which is how a curve jumps. EvaluateCurve's search depends on times
      // never decreasing.
      if (!out[0].empty() && time < last) Fail(what + ": key times go backwards at " + Seconds(time));
      last = time;
      if (name != "tint") {
        auto value = static_cast<float>(Number(key[1], what + ": key value"));
        for (auto& channel : out) channel.push_back({time, value});
        continue;
      }
      Color c;
      try {
        ReadJson(key[1], c);
      } catch (const FieldError& e) {
        Fail(what + ": " + e.what());
      }
      const float parts[] = {c.r, c.g, c.b, c.a};
      for (size_t i = 0; i < out.size(); ++i) out[i].push_back({time, parts[i]});
    }
  }

  void ReadTransitions(const json& list, AnimatorController& out) const {
    if (!list.is_array()) Fail("transitions: expected a list");
    for (const json& j : list) {
      CheckKeys(j, "a transition", {"trigger", "from", "to"});
      Transition t;
      t.trigger = String(Member(j, "trigger", "a transition"), "a transition's trigger");
      const std::string where = "trigger '" + t.trigger + "'";
      // Without "from", t.from keeps its default; TransitionTarget takes a negative value as a
      // match for every state.
      if (j.contains("from")) t.from = Resolve(out, String(j["from"], where + ": from"), where + ": state");
      t.to = Resolve(out, String(Member(j, "to", where), where + ": to"), where + ": state");
      out.transitions_.push_back(std::move(t));
    }
  }

  // Clips of no length that lead into each other would never let time pass.
  void CheckTimelessLoops(const AnimatorController& c) const {
    const int count = static_cast<int>(c.states_.size());
    for (int start = 0; start < count; ++start) {
      int at = start;
      for (int hops = 0; at >= 0 && c.state(at).length == 0; ++hops) {
        // After `count` hops the walk has visited count + 1 states, so one must have repeated.
        // With A and B leading to each other, it sees A, B, then A again at hop 2 and fails.
        if (hops == count) Fail("state '" + c.state(start).name + "': next states of no length form a loop");
        at = c.state(at).next;
      }
    }
  }

  // A reference, not a copy: the parser must not outlive the path, which holds in Parse, where it
  // is a temporary.
  const std::string& path_;
};

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& path,
                                                              std::string_view text) {
  return Parser(path).Run(text);
}

// Also used while the list is still being filled, where -1 tells ReadStates that a name is not yet
// taken.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::TransitionTarget(std::string_view trigger, int from) const {
  // The first match in document order wins, so a transition from one particular state must be
  // listed before one for the same trigger that applies to every state.
  for (const Transition& t : transitions_)
    if (t.trigger == trigger && (t.from < 0 || t.from == from)) return t.to;
  return -1;
}

// Tells a trigger the controller does not know from one that has no transition from the current
// state; TransitionTarget returns -1 for both.
bool AnimatorController::HasTrigger(std::string_view trigger) const {
  return std::any_of(transitions_.begin(), transitions_.end(),
                     [trigger](const Transition& t) { return t.trigger == trigger; });
}

}  // namespace engine
