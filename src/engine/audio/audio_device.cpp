/*
 * Plays clips through SDL_mixer, or keeps a journal of what would have played when no audio device
 * opens. Both devices map a voice id to a Voice that holds the clip, and drop it in Stop or, once
 * played out, in Update. The recording device decides the end from the time passed to Update,
 * while the mixer device asks the mixer and ignores that time. On the mixer side, channels_
 * mirrors voices_: a channel belongs to a voice until Retire clears both.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/log.h"
#include "engine/platform/system_allocations.h"

namespace engine {
namespace {

// Both sides of a frame's clock time can round; a clip ends on the frame
// its length is reached.
constexpr double kTimeSlack = 1e-9;
constexpr int kFirstChannels = 16;

// Scales 0..1 to the mixer's range of 0..128 and clamps what lies outside: 0.5 gives 64, 1.7 gives
// 128.
int MixVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Sound libraries print their own complaints while SDL tries one driver
// after another; the caller reports the outcome in its own words. Holds
// stderr on /dev/null for its lifetime.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Without both descriptors stderr is left alone, and quiet_ stays false so the destructor does
    // not try to restore it.
    if (saved_ < 0 || null < 0) {
      if (null >= 0) close(null);
      return;
    }
    // Text buffered so far belongs on the real stderr, so it is flushed before the switch. The
    // destructor flushes again before switching back, which sends text buffered in between to
    // /dev/null.
    std::fflush(stderr);
    dup2(null, STDERR_FILENO);
    close(null);
    quiet_ = true;
  }
  ~QuietStderr() {
    if (quiet_) {
      std::fflush(stderr);
      dup2(saved_, STDERR_FILENO);
    }
    if (saved_ >= 0) close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
  bool quiet_ = false;
};

void QuitAudio() {
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // The rest of SDL's state goes with the last subsystem.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::OpenSpeakers() {
  std::string error;
  if (auto device = SdlMixerDevice::Open(error)) return device;
  Log::Warning("no audio device (" + error + "); sounds are recorded, not played");
  return std::make_unique<RecordingDevice>();
}

// ---- RecordingDevice

VoiceId RecordingDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  if (!clip || clip->empty()) return kNoVoice;
  const VoiceId id = nextId_++;
  // A clip of 1.5 s started at 2.0 ends at 3.5. For a looping voice Update ignores this time.
  const double endsAt = now_ + clip->length();
  Voice& voice = voices_.emplace(id, Voice{std::move(clip), volume, loop, false, endsAt, 0}).first->second;
  Note(Event::Kind::Play, id, voice);
  return id;
}

void RecordingDevice::Stop(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  Note(Event::Kind::Stop, id, it->second);
  voices_.erase(it);
}

void RecordingDevice::Pause(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end() || it->second.paused) return;
  it->second.paused = true;
  // The end time is turned into time left, so the pause does not count. A voice ending at 3.5 and
  // paused at 3.0 keeps 0.5; resumed at 10.0, it ends at 10.5.
  it->second.remaining = it->second.endsAt - now_;
  Note(Event::Kind::Pause, id, it->second);
}

void RecordingDevice::Resume(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end() || !it->second.paused) return;
  it->second.paused = false;
  it->second.endsAt = now_ + it->second.remaining;
  Note(Event::Kind::Resume, id, it->second);
}

void RecordingDevice::SetVolume(VoiceId id, float volume) {
  auto it = voices_.find(id);
  // Setting the volume it already has adds nothing to the journal.
  if (it == voices_.end() || it->second.volume == volume) return;
  it->second.volume = volume;
  Note(Event::Kind::Volume, id, it->second);
}

bool RecordingDevice::IsPlaying(VoiceId id) const {
  auto it = voices_.find(id);
  return it != voices_.end() && !it->second.paused;
}

void RecordingDevice::Update(double now) {
  // The clock moves only here, so calls made between two updates are journalled with the same
  // time.
  now_ = now;
  std::erase_if(voices_, [now](const auto& entry) {
    const Voice& v = entry.second;
    // Looping and paused voices stay. A voice that plays out is dropped without a journal entry,
    // so a Stop event means that Stop was called on a live voice.
    return !v.loop && !v.paused && v.endsAt <= now + kTimeSlack;
  });
}

void RecordingDevice::Note(Event::Kind kind, VoiceId id, const Voice& voice) {
  journal_.push_back(Event{kind, now_, id, voice.clip->path(), voice.volume, voice.loop});
}

// ---- SdlMixerDevice

std::unique_ptr<SdlMixerDevice> SdlMixerDevice::Open(std::string& error) {
  SystemAllocationScope soundServer;
  QuietStderr quiet;
  // The program handles Ctrl+C itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    // The message is copied before the shutdown below, which could change it.
    error = SDL_GetError();
    QuitAudio();
    return nullptr;
  }
  // No format changes allowed: SDL converts for the card, so the clips'
  // samples play as they are.
  if (Mix_OpenAudioDevice(AudioClip::kRate, AUDIO_S16SYS, AudioClip::kChannels, 1024, nullptr, 0) != 0) {
    error = Mix_GetError();
    QuitAudio();
    return nullptr;
  }
  return std::unique_ptr<SdlMixerDevice>(new SdlMixerDevice());
}

// Sized by the number of channels the mixer reports, since the index into channels_ is the mixer's
// channel number.
SdlMixerDevice::SdlMixerDevice() : channels_(size_t(Mix_AllocateChannels(kFirstChannels)), kNoVoice) {}

SdlMixerDevice::~SdlMixerDevice() {
  while (!voices_.empty()) Retire(voices_.begin());
  // The voices are retired first, because halting channels and freeing chunks need the mixer open;
  // SDL's audio goes last, as the mixer runs on it.
  Mix_CloseAudio();
  QuitAudio();
}

// Returns the lowest free channel. When all 16 are taken the mixer grows to 32 and channel 16 is
// returned. The channel is not reserved here: Play does that by storing the voice id once the
// sound has started.
int SdlMixerDevice::FreeChannel() {
  auto it = std::find(channels_.begin(), channels_.end(), kNoVoice);
  if (it != channels_.end()) return int(it - channels_.begin());
  const int first = int(channels_.size());
  channels_.resize(size_t(Mix_AllocateChannels(first * 2)), kNoVoice);
  return first;
}

VoiceId SdlMixerDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  if (!clip || clip->empty()) return kNoVoice;
  // The mixer only reads the samples; the voice keeps the clip alive.
  auto* samples = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip->samples().data()));
  // The chunk only points at the clip's samples, so freeing it later releases the chunk and leaves
  // the samples to the clip.
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples, Uint32(clip->samples().size() * sizeof(int16_t)));
  const int channel = FreeChannel();
  // Set before playback starts, as the channel may still have the volume of its previous voice.
  Mix_Volume(channel, MixVolume(volume));
  // The last argument counts repeats: -1 loops without end, 0 plays once.
  if (!chunk || Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Log::Warning("Could not play the sound " + clip->path() + ": " + Mix_GetError());
    if (chunk) Mix_FreeChunk(chunk);
    return kNoVoice;
  }
  const VoiceId id = nextId_++;
  channels_[size_t(channel)] = id;
  voices_.emplace(id, Voice{std::move(clip), chunk, channel});
  return id;
}

void SdlMixerDevice::Retire(std::map<VoiceId, Voice>::iterator voice) {
  // Playback stops before the chunk is freed, and the voice is erased last, since that may release
  // the clip whose samples the mixer was reading.
  Mix_HaltChannel(voice->second.channel);
  Mix_FreeChunk(voice->second.chunk);
  channels_[size_t(voice->second.channel)] = kNoVoice;
  voices_.erase(voice);
}

void SdlMixerDevice::Stop(VoiceId id) {
  if (auto it = voices_.find(id); it != voices_.end()) Retire(it);
}

void SdlMixerDevice::Pause(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  Mix_Pause(it->second.channel);
  it->second.paused = true;
}

void SdlMixerDevice::Resume(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  Mix_Resume(it->second.channel);
  it->second.paused = false;
}

void SdlMixerDevice::SetVolume(VoiceId id, float volume) {
  if (auto it = voices_.find(id); it != voices_.end()) Mix_Volume(it->second.channel, MixVolume(volume));
}

bool SdlMixerDevice::IsPlaying(VoiceId id) const {
  auto it = voices_.find(id);
  // The mixer counts a paused channel as playing, so the flag has to be checked as well.
  return it != voices_.end() && !it->second.paused && Mix_Playing(it->second.channel);
}

void SdlMixerDevice::Update(double) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    // Taken before Retire, which erases the voice and makes its iterator invalid.
    auto next = std::next(it);
    // A finished voice holds its channel and clip until this runs or Stop is called, so without
    // regular updates the channels would keep growing.
    if (!it->second.paused && !Mix_Playing(it->second.channel)) Retire(it);
    it = next;
  }
}

}  // namespace engine
