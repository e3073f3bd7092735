#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"
#include "engine/math.h"

namespace engine {

// A controller that does not load; the message names the asset's path:
//   animator controller 'Anim/Hero': state 'attack': next state 'idel' does not exist
class AnimatorError : public AssetError {
 public:
  using AssetError::AssetError;
};

// A curve's keyframe [time, value]. A curve's keys are joined by straight
// lines and held flat before the first key and after the last.
struct CurveKey {
  double time;
  float value;
};

// What a clip does to its object at one moment, relative to the object's
// rest: an offset in the object's own axes (turned with its rest rotation,
// so a lunge along z goes the way the object faces), Euler degrees added to
// the rest rotation, and factors on the rest scale, alpha and tint.
struct AnimationPose {
  Vector3 offset{};
  Vector3 rotation{};
  Vector3 scale = Vector3::One();
  float alpha = 1;
  Color tint{};
};

// The parts of an object a controller moves; a bit set.
enum AnimatedPart : unsigned {
  kAnimatesPosition = 1,
  kAnimatesRotation = 2,
  kAnimatesScale = 4,
  kAnimatesAlpha = 8,
  kAnimatesTint = 16,
};

struct ClipEvent {
  double time;
  std::string function;
  size_t functionIndex = 0;  // into the controller's eventFunctions()
};

struct AnimatorState {
  // One pose value a curve drives.
  enum class Channel { X, Y, Z, RotationX, RotationY, RotationZ, ScaleX, ScaleY, ScaleZ, Alpha, R, G, B, A };

  std::string name;
  double length = 0;
  bool loop = false;
  int next = -1;                  // state index, or -1: the clip holds its last frame
  std::vector<ClipEvent> events;  // by time; equal times in file order

  // One curve: keys [first, first + count) of the state's keys, by time.
  struct Track {
    Channel channel;
    unsigned part;  // the AnimatedPart bit of the channel
    uint32_t first, count;
  };
  // A value is driven by one curve at most, so a state has this many at most.
  static constexpr size_t kMaxTracks = 14;
  std::vector<Track> tracks;
  std::vector<CurveKey> keys;  // every track's keys together, track after track

  // Where each track's last search ended; any values are a valid start.
  using Cursors = std::array<uint32_t, kMaxTracks>;

  // The pose at `time` from the curves of the AnimatedPart bits in `parts`;
  // the other values stay at rest.
  AnimationPose Sample(double time, unsigned parts = ~0u) const;
  // The same pose, kept by the state until its next sample. An animator's
  // time mostly moves forward a little, so each search starts where the
  // last one ended.
  const AnimationPose& Sample(double time, unsigned parts, Cursors& cursors) const;

 private:
  // Heroes of one kind walk, strike and cheer in step, so many animators
  // ask for the same moment of a state in one frame: answers are kept by
  // the exact bits of the time, in the one place those bits pick.
  static constexpr size_t kRemembered = 32;
  // Out of line: the look-up that finds a kept pose stays small.
  [[gnu::noinline]] void Evaluate(double time, unsigned parts, Cursors& cursors, AnimationPose& pose) const;
  struct Remembered {
    uint64_t time = 0;
    unsigned parts = 0;  // 0: nothing kept here yet
    AnimationPose pose;
  };
  mutable std::array<Remembered, kRemembered> remembered_{};
};

// The data behind an animator: states with their clips, trigger
// transitions and a default state. A controller file (".controller") is
// JSON:
//
//   {"target": "model",                       optional; the object itself otherwise
//    "defaultState": "idle",                  optional; the first state otherwise
//    "states": [
//      {"name": "idle", "length": 1, "loop": true,
//       "curves": {"y": [[0, 0], [0.5, 0.2], [1, 0]]}},
//      {"name": "attack", "length": 0.6,      seconds, not negative
//       "next": "idle",                       not looping only; without it the clip holds its end
//       "events": [{"time": 0.3, "function": "AttackEvent"},
//                  {"time": 0.6, "function": "AttackAnimationOver"}],
//       "curves": {"z": [[0, 0], [0.3, 0.8], [0.6, 0]],
//                  "tint": [[0, "#ffffff"], [0.3, [1, 0.6, 0.6, 1]], [0.6, "#ffffff"]]}}],
//    "transitions": [
//      {"trigger": "attack", "to": "attack"},              from any state
//      {"trigger": "idle", "from": "attack", "to": "idle"}]}
//
// The target is the path, below the animator's object, of the child the
// curves move, as a skeleton's clips move its model and leave the object
// where the game puts it. The events still go to the animator's object.
//
// Curves: "x", "y", "z" (offset), "rotationX", "rotationY", "rotationZ"
// (degrees), "scale" (uniform) or "scaleX", "scaleY", "scaleZ", "alpha"
// (factors) with number values, and "tint" with colour values. Key and
// event times lie within the clip. A looping clip has a positive length.
// Unknown keys are errors, as everywhere in our formats.
class AnimatorController : public Asset {
 public:
  struct Transition {
    std::string trigger;
    int from = -1;  // state index, or -1: any state
    int to = 0;
  };

  // Checks everything before anything is kept; throws AnimatorError.
  static std::shared_ptr<AnimatorController> Parse(const std::string& path, std::string_view text);

  const std::vector<AnimatorState>& states() const { return states_; }
  const AnimatorState& state(int index) const { return states_[static_cast<size_t>(index)]; }
  int defaultState() const { return defaultState_; }
  // Empty when the curves move the animator's own object.
  const std::string& target() const { return target_; }
  // -1 when there is none.
  int FindState(std::string_view name) const;
  // Where `trigger` leads from state `from`: the first transition of that
  // trigger from that state or from any state, or -1.
  int TransitionTarget(std::string_view trigger, int from) const;
  bool HasTrigger(std::string_view trigger) const;
  // AnimatedPart bits of every state's curves.
  unsigned animatedParts() const { return animatedParts_; }
  // The distinct event function names, in first-use order.
  const std::vector<std::string>& eventFunctions() const { return eventFunctions_; }

 private:
  class Parser;

  std::vector<AnimatorState> states_;
  std::vector<Transition> transitions_;
  std::string target_;
  int defaultState_ = 0;
  unsigned animatedParts_ = 0;
  std::vector<std::string> eventFunctions_;
};

}  // namespace engine
