#pragma once

#include <cstdint>

// Indexes the preferences keys "SETTING_SOUND", "SETTING_EFFECT" and
// "SETTING_VIBRATE".
enum class SettingKind : int32_t { Sound = 0, Effect = 1, Vibrate = 2 };

// The fight world's data. Its settings need no instance, so the sound and
// vibration code and the settings page can use them before the rest of the
// data is built.
class GameDataManager {
 public:
  // 1 on, 0 off; 1 for a key never written, 0 for a kind that has no key.
  static int32_t GetSetting(SettingKind kind);
  // Stores the value (nothing for a kind that has no key), then writes the
  // preferences store to storage in either case.
  static void SetSetting(SettingKind kind, int32_t value);
};
