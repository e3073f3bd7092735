/*
 * Looks sounds up by name, starts them on the audio device and records each started voice with its
 * item's name. That record lets a stop by name or a category volume change reach voices that
 * already play. Music takes the same start path, so it is in the record too.
 */
#include "engine/audio/audio_toolkit.h"

#include "engine/log.h"

namespace engine {

void AudioToolkit::AddItem(std::string name, std::shared_ptr<const AudioClip> clip, std::string category,
                           float volume) {
  items_.insert_or_assign(std::move(name), Item{std::move(clip), std::move(category), volume});
}

const AudioToolkit::Item* AudioToolkit::Find(std::string_view name) const {
  auto it = items_.find(name);
  if (it != items_.end()) return &it->second;
  Log::Warning("The audio toolkit has no item " + std::string(name));
  return nullptr;
}

VoiceId AudioToolkit::Start(std::string_view name, bool loop) {
  const Item* item = Find(name);
  if (!item) return kNoVoice;
  // Voices that ended by themselves are dropped here, so the list does not grow with every sound
  // played.
  std::erase_if(playing_, [this](const Playing& p) { return !device_.IsPlaying(p.voice); });
  const VoiceId voice = device_.Play(item->clip, VolumeOf(*item), loop);
  if (voice != kNoVoice) playing_.push_back({voice, std::string(name)});
  return voice;
}

VoiceId AudioToolkit::Play(std::string_view item) { return Start(item, false); }

bool AudioToolkit::Stop(std::string_view item) {
  bool wasPlaying = false;
  std::erase_if(playing_, [&](const Playing& p) {
    if (p.item != item) return false;
    // The voice is asked before it is stopped; one that had already ended leaves the result as it
    // was.
    wasPlaying |= device_.IsPlaying(p.voice);
    device_.Stop(p.voice);
    return true;
  });
  return wasPlaying;
}

void AudioToolkit::PlayMusic(std::string_view item) {
  // The name alone is not enough: music that was stopped under this name has to start again.
  if (item == musicItem_ && device_.IsPlaying(music_)) return;
  device_.Stop(music_);
  music_ = Start(item, true);
  musicItem_ = item;
}

float AudioToolkit::GetCategoryVolume(std::string_view category) const {
  auto it = categories_.find(category);
  return it == categories_.end() ? 1.0f : it->second;
}

void AudioToolkit::SetCategoryVolume(std::string_view category, float volume) {
  categories_.insert_or_assign(std::string(category), volume);
  for (const Playing& p : playing_) {
    auto item = items_.find(p.item);
    if (item != items_.end() && item->second.category == category)
      device_.SetVolume(p.voice, VolumeOf(item->second));
  }
}

}  // namespace engine
