#pragma once

#include <array>
#include <cstdint>

// Calls on the host's running activity that are not about ads, and the won
// fights counter that leads to the rating offer.
class ActivityBridge {
 public:
  static constexpr int32_t rateSeeThreshold = 4;
  static inline std::array<int32_t, 3> gapTableA{60, 60, 60};
  static inline std::array<int32_t, 3> gapTableB{60, 60, 60};

  // Asks the activity to vibrate for this long.
  static void Vibrate(int64_t milliseconds);
  static bool IsNetworkConnected();
  // "SAVE_PIC" + 1, and "RATE_SEE" = 1 from the fourth.
  static void IncrementSavePic();
};
