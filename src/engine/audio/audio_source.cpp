/*
 * Keeps one voice for the source's own clip and a list of voices for one-shots, and passes volume,
 * pause and stop on to the engine's audio device. Volume and mute are folded into one effective
 * level, sent when a voice starts and again when either changes. The paused flag also decides
 * whether finished one-shots may be dropped from the list.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {
namespace {
AudioDevice& Device() { return Engine::Get().Audio(); }
}  // namespace

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  Device().SetVolume(voice_, Effective(1));
  for (const Voice& v : oneShots_) Device().SetVolume(v.id, Effective(v.scale));
}

void AudioSource::Play() {
  // A paused source plays again, its one-shots with it.
  if (paused_) UnPause();
  // The old voice is stopped first, because its id is overwritten next and could not be reached
  // afterwards.
  Device().Stop(voice_);
  voice_ = Device().Play(clip, Effective(1), loop);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  Prune();
  const VoiceId id = Device().Play(std::move(oneShot), Effective(volumeScale), false);
  // The scale stays with the voice so that a later volume change can work out its level again:
  // volume 0.5 and scale 0.8 give 0.4.
  if (id != kNoVoice) oneShots_.push_back({id, volumeScale});
}

void AudioSource::Stop() {
  Device().Stop(voice_);
  voice_ = kNoVoice;
  for (const Voice& v : oneShots_) Device().Stop(v.id);
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  paused_ = true;
  Device().Pause(voice_);
  for (const Voice& v : oneShots_) Device().Pause(v.id);
}

void AudioSource::UnPause() {
  paused_ = false;
  Device().Resume(voice_);
  for (const Voice& v : oneShots_) Device().Resume(v.id);
}

bool AudioSource::isPlaying() const {
  return Device().IsPlaying(voice_) || std::any_of(oneShots_.begin(), oneShots_.end(),
                                                   [](const Voice& v) { return Device().IsPlaying(v.id); });
}

void AudioSource::Prune() {
  // A paused one-shot is not playing but has not played out either.
  if (!paused_) std::erase_if(oneShots_, [](const Voice& v) { return !Device().IsPlaying(v.id); });
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
