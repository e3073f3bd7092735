/*
 * Loads a sprite and its named keyframe animations from JSON, then plays one of them on an
 * interface graphic. SkeletonData::Parse builds the asset through ReadInto and ReadAnimation, each
 * adding its own key to an error on the way out. SetSkeletonData must come before SetAnimation,
 * which looks the name up in that data and keeps a pointer into it. Update then advances the time
 * and turns it into a pose, and PopulateMesh draws the sprite's quad from the latest pose.
 */
#include "engine/effects/skeletal_animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/time.h"

namespace engine {
namespace {

using nlohmann::json;

// Passed to ReadKeyframes because an animation's length is not known beforehand: it is worked out
// from the keys once they are read.
constexpr float kNoEnd = std::numeric_limits<float>::infinity();

SkeletonData::Animation ReadAnimation(const json& j) {
  if (!j.is_object() || j.empty())
    throw FieldError("expected {\"offset\" | \"rotation\" | \"scale\" | \"color\": keys}");
  // Channels left out of the JSON stay as default keyframes, and PoseAt supplies the fallback
  // values for them.
  SkeletonData::Animation a;
  for (const auto& [channel, keys] : j.items()) {
    try {
      if (channel == "offset")
        a.offset = ReadKeyframes<Vector2>(keys, kNoEnd);
      else if (channel == "rotation")
        a.rotation = ReadKeyframes<float>(keys, kNoEnd);
      else if (channel == "scale")
        a.scale = ReadKeyframes<Vector2>(keys, kNoEnd);
      else if (channel == "color")
        a.color = ReadKeyframes<Color>(keys, kNoEnd);
      else
        throw FieldError("unknown channel");
    } catch (const FieldError& e) {
      // The "unknown channel" error is thrown inside the same try, so it gets the channel's name
      // here too. Callers add theirs in front, giving for example 'animations': 'idle': 'spin':
      // unknown channel.
      throw FieldError("'" + channel + "': " + e.what());
    }
  }
  // The longest channel decides the length. With scale ending at 0.4, rotation at 0.7 and offset
  // at 0.25, the animation lasts 0.7 seconds.
  a.duration = std::max({a.offset.EndTime(), a.rotation.EndTime(), a.scale.EndTime(), a.color.EndTime()});
  return a;
}

void ReadInto(SkeletonData& data, const std::string& key, const json& value) {
  if (key == "sprite") {
    std::string path;
    ReadJson(value, path);
    // The cast gives null both for no asset and for an asset of another type, so one check covers
    // the two cases.
    data.sprite = std::dynamic_pointer_cast<Sprite>(ComponentRegistry::LoadAsset(path, typeid(Sprite)));
    if (!data.sprite) throw FieldError("sprite '" + path + "' not found");
  } else if (key == "animations") {
    if (!value.is_object()) throw FieldError("expected {name: animation, ...}");
    for (const auto& [name, animation] : value.items()) {
      try {
        data.animations.emplace(name, ReadAnimation(animation));
      } catch (const FieldError& e) {
        throw FieldError("'" + name + "': " + e.what());
      }
    }
  } else {
    throw FieldError("unknown key");
  }
}

}  // namespace

// The fallbacks equal SkeletonPose's own defaults, so a channel that uses its fallback leaves that
// part of the picture in the setup pose.
SkeletonPose SkeletonData::Animation::PoseAt(float time) const {
  return {offset.Evaluate(time, {}), rotation.Evaluate(time, 0.0f), scale.Evaluate(time, {1, 1}),
          color.Evaluate(time, Color{})};
}

std::shared_ptr<SkeletonData> SkeletonData::Parse(const std::string& path, std::string_view text) {
  const std::string where = "skeleton '" + path + "': ";
  json doc;
  try {
    doc = ReadJson(text);
  } catch (const JsonError& e) {
    throw AssetError(where + "expected a JSON object (" + e.what() + ")");
  }
  if (!doc.is_object()) throw AssetError(where + "expected a JSON object");
  auto data = std::make_shared<SkeletonData>();
  for (const auto& [key, value] : doc.items()) {
    try {
      ReadInto(*data, key, value);
    } catch (const FieldError& e) {
      throw AssetError(where + "'" + key + "': " + e.what());
    }
  }
  // Checked after the loop because the keys may come in any order. Animations may be left out; the
  // sprite may not.
  if (!data->sprite) throw AssetError(where + "'sprite' is missing");
  data->SetPath(path);
  return data;
}

// The pointer goes into the map's own node, so it stays good while the data lives and the entry is
// not erased.
const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view name) const {
  auto it = animations.find(name);
  return it == animations.end() ? nullptr : &it->second;
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<SkeletonData> data) {
  data_ = std::move(data);
  // current_ points into the old data's map, which may just have been freed, so it is dropped and
  // playback stops with it. Nothing plays until the next SetAnimation.
  current_ = nullptr;
  playing_ = false;
  pose_ = {};
}

void SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
  const std::string who = "SkeletonAnimation on '" + gameObject()->name() + "': ";
  if (track != 0) {
    Log::Warning(who + "only track 0 plays, not track " + std::to_string(track));
    return;
  }
  const SkeletonData::Animation* animation = data_ ? data_->FindAnimation(name) : nullptr;
  if (!animation) {
    Log::Warning(who + "no animation '" + std::string(name) + "'");
    return;
  }
  current_ = animation;
  loop_ = loop;
  playing_ = true;
  time_ = 0;
  // Posed at once, so a draw that comes before the next Update shows the first keys and not the
  // previous animation's pose.
  pose_ = current_->PoseAt(0);
}

void SkeletonAnimation::Update() {
  if (!playing_) return;
  time_ += Time::DeltaTime();
  const float length = current_->duration;
  int completions = 0;
  if (time_ >= length) {
    // A looping animation of zero length takes the other branch, which avoids dividing by zero and
    // ends it after one completion.
    if (loop_ && length > 0) {
      // One long frame can pass the end several times. With a length of 0.7 and a time of 1.5 this
      // counts 2 completions and goes on from 0.1.
      completions = int(time_ / length);
      time_ = std::fmod(time_, length);
    } else {
      completions = 1;
      time_ = length;
      playing_ = false;
    }
  }
  pose_ = current_->PoseAt(time_);
  // Handlers run last, when time and pose are settled, so a SetAnimation made by a handler is not
  // overwritten here. The delegate is tested before each call because an earlier call may have
  // changed it.
  for (int i = 0; i < completions && onComplete && onComplete.Alive(); ++i) onComplete();
}

void SkeletonAnimation::PopulateMesh(UiMesh& mesh) {
  if (!data_ || !data_->sprite) return;
  const Sprite& sprite = *data_->sprite;
  const Rect r = rectTransform()->rect(), uv = sprite.uvRect();
  const float turn = pose_.rotation * kDeg2Rad, cs = std::cos(turn), sn = std::sin(turn);
  // Scales, then turns, then shifts, about the origin of the rect's space. With scale 2, a turn of
  // 90 degrees and offset (0, 10), the corner (50, 0) goes to (100, 0), (0, 100) and last (0,
  // 110).
  auto place = [&](float x, float y) {
    x *= pose_.scale.x, y *= pose_.scale.y;
    return Vector2{x * cs - y * sn + pose_.offset.x, x * sn + y * cs + pose_.offset.y};
  };
  const Color g = color(), p = pose_.color;
  const Color c{g.r * p.r, g.g * p.g, g.b * p.b, g.a * p.a};
  // Corner uv as UiMesh::AddRect gives it: textures are stored top row first.
  mesh.UseTexture(sprite.texture().get());
  mesh.AddQuad({place(r.x, r.y), c, {uv.x, 1 - uv.y}}, {place(r.x, r.yMax()), c, {uv.x, 1 - uv.yMax()}},
               {place(r.xMax(), r.yMax()), c, {uv.xMax(), 1 - uv.yMax()}},
               {place(r.xMax(), r.y), c, {uv.xMax(), 1 - uv.y}});
}

}  // namespace engine
