#pragma once

#include <cstdint>
#include <string_view>

#include "framework/always_ad_here.h"

// The fight's sounds and vibrations go through the scene's AlwaysAdHere; a
// fight without one (a test, a tool) is silent.
inline void PlayFightEffect(std::string_view path) {
  if (AlwaysAdHere* sound = AlwaysAdHere::GetInstance()) sound->PlayEffect(path);
}

// The one tap sound of every page's buttons.
inline constexpr std::string_view kClickSound = "Audio/click.wav";
inline void PlayClickSound() { PlayFightEffect(kClickSound); }

inline void VibrateFight(int64_t milliseconds) {
  if (AlwaysAdHere* sound = AlwaysAdHere::GetInstance()) sound->doVibrator(milliseconds);
}
