#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

struct Mix_Chunk;

namespace engine {

// One clip playing; ids are never reused by a device.
using VoiceId = uint32_t;
inline constexpr VoiceId kNoVoice = 0;

// Where sound goes. The engine owns one and calls Update at the start of
// every frame with the clock's time. A voice holds its clip while it plays.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // SDL_mixer on the sound card or, when none opens, the recording device
  // with one warning.
  static std::unique_ptr<AudioDevice> OpenSpeakers();

  // Starts the clip from its beginning on a voice of its own; volume in
  // 0..1. kNoVoice for an empty clip, which plays nothing.
  virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
  // These do nothing to a voice that has ended.
  virtual void Stop(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // Started, not stopped, not played out; false while paused.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Retires the voices that have played out.
  virtual void Update(double now) = 0;
};

// Plays nothing and writes down what would have played, with the engine's
// clock time; a voice plays out once its clip's length has passed on that
// clock. Headless runs and tests use it.
class RecordingDevice final : public AudioDevice {
 public:
  struct Event {
    enum class Kind { Play, Stop, Pause, Resume, Volume };
    Kind kind;
    double time;
    VoiceId voice;
    std::string clip;  // its path
    float volume;      // the voice's volume after the event
    bool loop;
  };

  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void Update(double now) override;

  const std::vector<Event>& Journal() const { return journal_; }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float volume;
    bool loop;
    bool paused = false;
    double endsAt;     // while playing
    double remaining;  // while paused
  };
  void Note(Event::Kind kind, VoiceId id, const Voice& voice);

  std::map<VoiceId, Voice> voices_;
  std::vector<Event> journal_;
  double now_ = 0;
  VoiceId nextId_ = 1;
};

// SDL_mixer: each voice on a mixer channel of its own, the channels grown
// as more voices play at once.
class SdlMixerDevice final : public AudioDevice {
 public:
  // Null, with the reason in `error`, when there is no audio device.
  static std::unique_ptr<SdlMixerDevice> Open(std::string& error);
  ~SdlMixerDevice() override;

  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void Update(double now) override;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    Mix_Chunk* chunk;  // the clip's samples, not copied
    int channel;
    bool paused = false;
  };
  SdlMixerDevice();
  int FreeChannel();
  void Retire(std::map<VoiceId, Voice>::iterator voice);

  std::map<VoiceId, Voice> voices_;
  std::vector<VoiceId> channels_;  // the voice on each channel, or kNoVoice
  VoiceId nextId_ = 1;
};

}  // namespace engine
