#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

// The fight world's sound and vibration: effect clips by asset path under
// the effect setting, its music source, vibration under the vibrate
// setting, and the player's played-time counter. Placed in a scene; every
// user reaches it through `instance`.
class AlwaysAdHere : public engine::Component {
 public:
  static constexpr const char* kPlayedTimeKey = "PLAYED_TIME";
  static constexpr float kDefaultSaveInterval = 5;

  // What the fight world vibrates for, in milliseconds.
  static constexpr int64_t kHitVibrationMs = 20;  // a living hero hit, a dragged hero over another
  static constexpr int64_t kDeathVibrationMs = 100;
  static constexpr int64_t kThankVibrationMs = 200;  // the fight result's thank button

  // The last one created; empty once it is destroyed.
  static inline engine::Weak<AlwaysAdHere> instance;
  static AlwaysAdHere* GetInstance() { return instance.Get(); }

  engine::Weak<engine::AudioSource> audioSource;  // effects, as overlapping one-shots
  engine::Weak<engine::AudioSource> musicSource;  // its clip and autoplay are the scene's

  // In seconds. The played time grows in whole steps of the interval, each
  // stored at once; time without frames does not count.
  float vibrateCooldown = 0;  // before doVibratorSingle vibrates again
  float playedTime = 0;
  float saveInterval = kDefaultSaveInterval;  // above 0; the scene may set it
  float saveTimer = 0;                        // towards the next step

  // Plays the clip once over whatever plays; nothing while effects are off.
  void PlayEffect(std::string_view path);
  // As PlayEffect, but not while an effect still plays.
  void PlayEffectSingle(std::string_view path);
  // Clips by path without a final ".wav" or ".mp3", looked up once per key;
  // null for a path with no clip.
  std::shared_ptr<engine::AudioClip> LoadAudio(std::string_view path);
  // Preloads into the cache under the path without a final ".wav" (".mp3"
  // stays); run it on this component.
  engine::Routine LoadAudioAsync(std::string path);
  // Keys are taken as they are; an existing key keeps its clip.
  void AddAudio(const std::string& path, std::shared_ptr<engine::AudioClip> clip);
  bool IsHaveAudio(const std::string& path) const;
  void StopEffect();

  void PauseMusic();
  void StopMusic();
  // The music is the scene's, so these take a path and do nothing.
  void ResumeMusic(std::string_view /*path*/) {}
  void PlayMusic(std::string_view /*path*/) {}

  // Vibrates unless vibration is off, and holds back doVibratorSingle for
  // that long either way.
  void doVibrator(int64_t milliseconds);
  void doVibratorSingle(int64_t milliseconds);
  void cancelVibrator() {}

  // Desktops have no gyroscope.
  static void EnableGyroscope();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // The effect source, or null with an error: the scene must give one.
  engine::AudioSource* EffectSource() const;
  void CountPlayedTime(float deltaTime);

  std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> clipCache_;
};
