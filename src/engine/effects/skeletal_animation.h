#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets.h"
#include "engine/delegate.h"
#include "engine/effects/keyframes.h"
#include "engine/math.h"
#include "engine/ui/graphic.h"

namespace engine {

class Sprite;

// Where an animation puts the picture, relative to its setup pose (the
// rect as laid out, in the graphic's colour): the bone's offset in canvas
// units, turn in degrees (counter-clockwise), scale, and the slot's colour.
struct SkeletonPose {
  Vector2 offset{};
  float rotation = 0;
  Vector2 scale{1, 1};
  Color color{};
  friend bool operator==(const SkeletonPose&, const SkeletonPose&) = default;
};

// A picture and a few named motions of it, standing in for a skeletal rig.
// Built-in resources load it from a ".skeleton" file holding JSON:
//
//   {"sprite": "Art/goldPile",
//    "animations": {
//      "animation": {"scale": [[0, [0.2, 0.2]], [0.25, [1.2, 1.2]], [0.4, [1, 1]]],
//                    "rotation": [[0.4, 0], [0.5, 8], [0.6, -8], [0.7, 0]],
//                    "offset": [[0, [0, -20]], [0.25, [0, 0]]],
//                    "color": [[0, "#ffffff00"], [0.15, "#ffffffff"]]}}}
//
// Keys are [seconds, value]; an animation lasts until its last key.
class SkeletonData : public Asset {
 public:
  struct Animation {
    Keyframes<Vector2> offset, scale;
    Keyframes<float> rotation;
    Keyframes<Color> color;
    float duration = 0;
    SkeletonPose PoseAt(float time) const;
  };

  std::shared_ptr<Sprite> sprite;
  std::map<std::string, Animation, std::less<>> animations;

  // Throws AssetError naming the asset and the key at fault.
  static std::shared_ptr<SkeletonData> Parse(const std::string& path, std::string_view text);
  // Null when there is none of that name.
  const Animation* FindAnimation(std::string_view name) const;
};

// An interface graphic that draws its skeleton's picture over the rect and
// plays one animation at a time on track 0, on game time. An animation
// played once holds its last pose when it ends.
class SkeletonAnimation : public Graphic {
 public:
  const std::shared_ptr<SkeletonData>& skeletonData() const { return data_; }
  void SetSkeletonData(std::shared_ptr<SkeletonData> data);

  // Starts `name` from its beginning. Only track 0 exists; another track or
  // an unknown name logs a warning and changes nothing.
  void SetAnimation(int track, std::string_view name, bool loop);
  // Puts bones and slots back to the setup pose; a playing animation poses
  // them again on its next step.
  void SetToSetupPose() { pose_ = {}; }
  bool isPlaying() const { return playing_; }
  const SkeletonPose& pose() const { return pose_; }

  // Each time the animation reaches its end: once when played once, at
  // every loop when looping.
  Delegate<> onComplete;

  void Update() override;
  void PopulateMesh(UiMesh& mesh) override;

 private:
  std::shared_ptr<SkeletonData> data_;
  const SkeletonData::Animation* current_ = nullptr;
  bool loop_ = false, playing_ = false;
  float time_ = 0;
  SkeletonPose pose_;
};

}  // namespace engine
