#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/component.h"

namespace engine {

// Plays clips on the engine's audio device for its object: its own clip
// (one voice, restarted by Play) and any number of overlapping one-shots.
// Its voices stop when it is disabled or destroyed.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;  // read when the clip starts
  // Plays the clip whenever the source becomes enabled.
  bool playOnAwake = true;

  float volume() const { return volume_; }
  void SetVolume(float volume);
  bool mute() const { return mute_; }
  // A muted source goes on playing, silently.
  void SetMute(bool mute);

  // Starts the clip from its beginning; nothing without a clip.
  void Play();
  // Plays a clip once at volume × volumeScale, over whatever plays.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  // These act on the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // The clip or a one-shot is playing (not paused).
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Voice {
    VoiceId id;
    float scale;
  };
  float Effective(float scale) const { return mute_ ? 0 : volume_ * scale; }
  void ApplyVolume();
  // Forgets one-shots that have played out.
  void Prune();

  float volume_ = 1;
  bool mute_ = false;
  bool paused_ = false;
  VoiceId voice_ = kNoVoice;
  std::vector<Voice> oneShots_;
};

}  // namespace engine
