/*
 * Plays effect clips, vibrates and counts played time behind one shared instance, which Awake
 * sets. An effect call checks the player's setting, takes the clip from a cache that loads on a
 * miss, and plays it on the effect source. Update drives two timers: the cooldown that holds back
 * single vibrations and the save timer that turns frame time into stored steps of played time.
 */
#include "framework/always_ad_here.h"

#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include "content/game_data_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/time.h"
#include "framework/sound_clips.h"
#include "services/activity_bridge.h"

namespace {

bool EffectsOn() { return GameDataManager::GetSetting(SettingKind::Effect) != 0; }

// The path without the first of the extensions it ends in.
std::string_view Without(std::string_view path, std::initializer_list<std::string_view> extensions) {
  // Returns at the first match, so at most one extension is cut: with .wav and .mp3 given,
  // "a.mp3.wav" becomes "a.mp3".
  for (std::string_view extension : extensions)
    if (path.ends_with(extension)) return path.substr(0, path.size() - extension.size());
  return path;
}

void ReportMissing(std::string_view path) { engine::Log::Error("can't find " + std::string(path)); }

}  // namespace

void AlwaysAdHere::Awake() {
  instance = this;
  // Written as a negation so that NaN is caught along with zero and negative values. With an
  // interval of 0, CountPlayedTime would add nothing and still save the preferences on each frame
  // that takes time.
  if (!(saveInterval > 0)) {
    std::ostringstream message;
    message << "AlwaysAdHere on '" << gameObject()->name() << "': saveInterval " << saveInterval
            << " is not above 0; " << kDefaultSaveInterval << " is used";
    engine::Log::Error(message.str());
    saveInterval = kDefaultSaveInterval;
  }
  playedTime = float(engine::Engine::Get().Prefs().GetInt(kPlayedTimeKey, 0));
}

void AlwaysAdHere::Start() { EnableGyroscope(); }

void AlwaysAdHere::Update() {
  const float deltaTime = engine::Time::DeltaTime();
  if (vibrateCooldown > 0) vibrateCooldown -= deltaTime;
  CountPlayedTime(deltaTime);
}

void AlwaysAdHere::CountPlayedTime(float deltaTime) {
  saveTimer += deltaTime;
  if (saveTimer <= saveInterval) return;
  // Subtracting instead of resetting keeps the remainder: at an interval of 5, a timer of 5.01
  // adds 5 s and carries 0.01 s on. One call adds one step at most; what a very long frame leaves
  // over is counted on the next frames.
  saveTimer -= saveInterval;
  playedTime += saveInterval;
  engine::Preferences& prefs = engine::Engine::Get().Prefs();
  // The preference holds whole seconds; the cast drops a fraction that playedTime itself keeps.
  prefs.SetInt(kPlayedTimeKey, int32_t(playedTime));
  prefs.Save();
}

engine::AudioSource* AlwaysAdHere::EffectSource() const {
  engine::AudioSource* source = audioSource.Get();
  if (!source) engine::Log::Error("AlwaysAdHere on '" + gameObject()->name() + "' has no audioSource");
  return source;
}

void AlwaysAdHere::PlayEffect(std::string_view path) {
  // Checked before the clip is looked up, so muted effects load nothing and report nothing
  // missing.
  if (!EffectsOn()) return;
  std::shared_ptr<engine::AudioClip> clip = LoadAudio(path);
  if (!clip) return ReportMissing(path);
  if (engine::AudioSource* source = EffectSource()) source->PlayOneShot(std::move(clip));
}

void AlwaysAdHere::PlayEffectSingle(std::string_view path) {
  if (!EffectsOn()) return;
  std::shared_ptr<engine::AudioClip> clip = LoadAudio(path);
  engine::Log::Info("qorv come paly effect");
  if (!clip) return ReportMissing(path);
  engine::AudioSource* source = EffectSource();
  if (!source) return;
  // The source is asked, not the path, so a different effect that is still playing holds this one
  // back too.
  if (source->isPlaying()) {
    engine::Log::Info("qorv don't paly same");
    return;
  }
  source->PlayOneShot(std::move(clip));
}

std::shared_ptr<engine::AudioClip> AlwaysAdHere::LoadAudio(std::string_view path) {
  const std::string_view key = Without(path, {".wav", ".mp3"});
  auto cached = clipCache_.find(key);
  if (cached != clipCache_.end()) return cached->second;
  // A null result is stored as well, so a path without a clip is looked up once and AddAudio
  // cannot fill that key later. "Audio/get_diamond.mp3" is kept under "Audio/get_diamond".
  return clipCache_.emplace(key, LoadBuiltInClip(key)).first->second;
}

engine::Routine AlwaysAdHere::LoadAudioAsync(std::string path) {
  const std::string key(Without(path, {".wav"}));
  if (!clipCache_.contains(key)) {
    auto request = LoadBuiltInClipAsync(key);
    co_await engine::WaitFor(*request);
    // If the key was filled during the wait, emplace keeps the clip already there.
    clipCache_.emplace(key, request->asset());
  }
  // Reached on a cache hit too, so the routine always takes at least one frame.
  co_await engine::NextFrame();
}

void AlwaysAdHere::AddAudio(const std::string& path, std::shared_ptr<engine::AudioClip> clip) {
  clipCache_.emplace(path, std::move(clip));
}

bool AlwaysAdHere::IsHaveAudio(const std::string& path) const { return clipCache_.contains(path); }

void AlwaysAdHere::StopEffect() {
  if (engine::AudioSource* source = EffectSource()) source->Stop();
}

void AlwaysAdHere::PauseMusic() {
  engine::AudioSource* music = musicSource.Get();
  if (music && music->isPlaying()) music->Pause();
}

void AlwaysAdHere::StopMusic() {
  engine::AudioSource* music = musicSource.Get();
  if (music && music->isPlaying()) music->Stop();
}

void AlwaysAdHere::doVibrator(int64_t milliseconds) {
  // Milliseconds become seconds, 200 giving 0.2, which Update counts down. A direct call vibrates
  // even during a cooldown and replaces what was left of it.
  vibrateCooldown = float(milliseconds) / 1000;
  if (GameDataManager::GetSetting(SettingKind::Vibrate) != 0) ActivityBridge::Vibrate(milliseconds);
}

void AlwaysAdHere::doVibratorSingle(int64_t milliseconds) {
  if (vibrateCooldown > 0) return;
  doVibrator(milliseconds);
}

void AlwaysAdHere::EnableGyroscope() { engine::Log::Info("not support gravity"); }
