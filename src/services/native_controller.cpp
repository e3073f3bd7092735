/*
 * Makes the platform on demand and lets a vibration through only when the player's preference is
 * 1; an unset preference counts as on.
 */
#include "services/native_controller.h"

#include "engine/engine.h"
#include "engine/preferences.h"

NativePlatformBase& NativeController::NativePlatform() {
  if (!platform) platform = std::make_unique<AndroidNativePlatform>();
  return *platform;
}

void NativeController::PlayVibrate(VibrateType type) {
  if (engine::Engine::Get().Prefs().GetInt("VibratorEnable", 1) != 1) return;
  NativePlatform().PlayVibrate(type);
}
