#include "content/game_data_manager.h"

#include <array>
#include <optional>
#include <string_view>

#include "engine/engine.h"
#include "engine/preferences.h"

namespace {

constexpr std::array<std::string_view, 3> kSettingKeys = {"SETTING_SOUND", "SETTING_EFFECT",
                                                          "SETTING_VIBRATE"};

std::optional<std::string_view> KeyOf(SettingKind kind) {
  const auto index = static_cast<int32_t>(kind);
  if (index < 0 || index >= int32_t(kSettingKeys.size())) return std::nullopt;
  return kSettingKeys[size_t(index)];
}

engine::Preferences& Prefs() { return engine::Engine::Get().Prefs(); }

}  // namespace

int32_t GameDataManager::GetSetting(SettingKind kind) {
  const auto key = KeyOf(kind);
  return key ? Prefs().GetInt(*key, 1) : 0;
}

void GameDataManager::SetSetting(SettingKind kind, int32_t value) {
  if (const auto key = KeyOf(kind)) Prefs().SetInt(*key, value);
  Prefs().Save();
}
