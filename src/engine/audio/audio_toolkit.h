#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"

namespace engine {

// Sounds by name: items, each a clip in a category ("BGM", "Effect") at a
// volume of its own, and one of them looping as the music. A voice plays at
// item volume × category volume. The engine owns one (Engine::AudioKit), so
// its items and voices live and die with the engine and its device.
class AudioToolkit {
 public:
  explicit AudioToolkit(AudioDevice& device) : device_(device) {}

  // Replaces an item of the same name.
  void AddItem(std::string name, std::shared_ptr<const AudioClip> clip, std::string category,
               float volume = 1);

  // Plays the item once, over whatever plays. kNoVoice for an empty clip,
  // and with a warning for an unknown item.
  VoiceId Play(std::string_view item);
  // Stops every voice of the item, the music too; whether one was playing.
  bool Stop(std::string_view item);
  // Loops the item in place of the music before; the item that already
  // plays as the music goes on undisturbed.
  void PlayMusic(std::string_view item);

  // 1 for a category that was never set; 0 mutes it.
  float GetCategoryVolume(std::string_view category) const;
  // Applies at once to the category's voices that are playing.
  void SetCategoryVolume(std::string_view category, float volume);

 private:
  struct Item {
    std::shared_ptr<const AudioClip> clip;
    std::string category;
    float volume;
  };
  struct Playing {
    VoiceId voice;
    std::string item;
  };
  // Null, with a warning, for an unknown item.
  const Item* Find(std::string_view name) const;
  VoiceId Start(std::string_view name, bool loop);
  float VolumeOf(const Item& item) const { return item.volume * GetCategoryVolume(item.category); }

  AudioDevice& device_;
  std::map<std::string, Item, std::less<>> items_;
  std::map<std::string, float, std::less<>> categories_;
  std::vector<Playing> playing_;
  VoiceId music_ = kNoVoice;
  std::string musicItem_;
};

}  // namespace engine
