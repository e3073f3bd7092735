#pragma once

#include <string_view>

#include "engine/audio/audio_device.h"
#include "framework/singleton.h"
#include "framework/sound_id.h"

// The merge world's sounds: items of the engine's audio toolkit, played by
// SoundId. The toolkit's own answers (an unknown item, a category never set)
// pass through unchanged.
class SoundManager : public Singleton<SoundManager> {
 public:
  static constexpr std::string_view kMusicCategory = "BGM";
  static constexpr std::string_view kEffectCategory = "Effect";

  // One toolkit item per SoundId name, its clip the built-in resource
  // "Sound/<name>", in the music category for BGM and the effect category
  // for the rest. Run once the built-in resources are in place. An item
  // without a clip is logged as an error and plays nothing.
  static void AddToolkitItems();

  // Mutes or unmutes the music and effect categories as the player's
  // settings say (muted = 0): at start, and whenever the fight world's
  // settings page changes them.
  static void RestoreMutes();
  // Mutes or unmutes a category and keeps the choice in the player's settings.
  static void SetMuted(std::string_view category, bool muted);

  void PlaySound(SoundId id);
  engine::VoiceId PlaySound(std::string_view audioId);
  void StopSound(SoundId id);
  bool StopSound(std::string_view audioId);
  void PlayMusic(SoundId id);

  // 0 counts as muted.
  float GetCategoryVolume(std::string_view category);
  void SetCategoryVolume(std::string_view category, float volume);
};
