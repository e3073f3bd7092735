/*
 * Registers one toolkit item per sound, then forwards play, stop and volume calls to the toolkit
 * by name. The class holds no state of its own: the toolkit has the items and volumes, the
 * player's settings have the mute choice. AddToolkitItems must run before these names can be
 * played.
 */
#include "framework/sound_manager.h"

#include <memory>
#include <string>

#include "content/game_data_manager.h"
#include "engine/audio/audio_toolkit.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "framework/sound_clips.h"

namespace {
engine::AudioToolkit& Kit() { return engine::Engine::Get().AudioKit(); }

// The merge world's music shares the fight world's music setting, and its
// effects the effect setting, so one choice holds in both worlds.
SettingKind SettingOf(std::string_view category) {
  // A category other than music, even an unknown one, falls to the effect setting.
  return category == SoundManager::kMusicCategory ? SettingKind::Sound : SettingKind::Effect;
}
}  // namespace

void SoundManager::AddToolkitItems() {
  for (SoundId id : kAllSoundIds) {
    const std::string name = SoundName(id);
    const std::string path = "Sound/" + name;
    std::shared_ptr<const engine::AudioClip> clip = LoadBuiltInClip(path);
    if (!clip) {
      engine::Log::Error("sound item '" + name + "' plays nothing: no clip '" + path +
                         "' among the built-in resources in '" + engine::Resources::Root() + "'");
      // An empty clip takes the place of the missing one, so the item is still registered under
      // its name.
      clip = std::make_shared<engine::AudioClip>();
    }
    Kit().AddItem(name, std::move(clip), std::string(id == SoundId::BGM ? kMusicCategory : kEffectCategory));
  }
}

// Only a setting of 0 mutes; another value gives full volume, so a level of 0.4 becomes 0 or 1
// here.
void SoundManager::RestoreMutes() {
  for (std::string_view category : {kMusicCategory, kEffectCategory})
    Kit().SetCategoryVolume(category, GameDataManager::GetSetting(SettingOf(category)) == 0 ? 0.0f : 1.0f);
}

void SoundManager::SetMuted(std::string_view category, bool muted) {
  Kit().SetCategoryVolume(category, muted ? 0.0f : 1.0f);
  GameDataManager::SetSetting(SettingOf(category), muted ? 0 : 1);
}

void SoundManager::PlaySound(SoundId id) { PlaySound(SoundName(id)); }

engine::VoiceId SoundManager::PlaySound(std::string_view audioId) { return Kit().Play(audioId); }

void SoundManager::StopSound(SoundId id) { StopSound(SoundName(id)); }

bool SoundManager::StopSound(std::string_view audioId) { return Kit().Stop(audioId); }

void SoundManager::PlayMusic(SoundId id) { Kit().PlayMusic(SoundName(id)); }

float SoundManager::GetCategoryVolume(std::string_view category) { return Kit().GetCategoryVolume(category); }

// Changes the toolkit alone: no setting is written, so the next RestoreMutes replaces this level.
void SoundManager::SetCategoryVolume(std::string_view category, float volume) {
  Kit().SetCategoryVolume(category, volume);
}
