#pragma once

#include <array>
#include <cstdint>

// Fixed values of the fight world's board game.
struct GameConst {
  static constexpr const char* ClickSoundPath = "Audio/click.wav";
  static constexpr const char* MusicPath = "Audio/Music/Music.mp3";
  static constexpr float MinLoadingSeconds = 3.0f;
  static constexpr int32_t FirstShortRoleId = 101;
  static constexpr int32_t FirstLongRoleId = 201;
  // The order in which a new hero takes the first free own cell: the middle
  // of the back row first, then outwards and forwards.
  static constexpr std::array<int32_t, 15> CellOrder = {3, 2, 4, 1, 5, 8, 7, 9, 6, 10, 13, 12, 14, 11, 15};
  static constexpr float RoleY = 0;
  static constexpr float WheelSpinFactor = 2;
};

// Values of the fight world that balancing may change.
struct GameTuning {
  static constexpr float superAdCountdown = 60.0f;
  static constexpr int32_t maxOfflineHours = 4;
};
