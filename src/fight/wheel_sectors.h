#pragma once

#include <array>
#include <cstdint>

// The result page's multiplier wheel. The page reads the pointer's z angle
// (degrees, counter-clockwise, 0 pointing up); the content compiler draws
// the wheel pictures from the same tables, so the number the pointer shows
// on screen is the number paid. Header only: the content compiler uses it.
struct WheelSectors {
  static constexpr int kCount = 8;
  static constexpr float kSectorDegrees = 360.0f / kCount;
  static constexpr std::array<int32_t, kCount> blueTable{5, 4, 2, 3, 2, 4, 2, 3};
  static constexpr std::array<int32_t, kCount> orangeTable{10, 4, 2, 3, 2, 4, 2, 3};

  // Sector 0 holds the angles above 337.5 and up to 22.5; sector k the 45
  // degrees whose upper edge is 360 - 45 k + 22.5. An edge belongs to the
  // sector below it.
  static constexpr int SectorOf(float angle) {
    for (int sector = 1; sector < kCount; ++sector) {
      const float upper = 360.0f - kSectorDegrees * float(sector) + kSectorDegrees / 2;
      if (angle > upper - kSectorDegrees && angle <= upper) return sector;
    }
    return 0;
  }
  // Where sector k's middle lies on the picture, in degrees clockwise from
  // the top: a pointer turned counter-clockwise by 360 - 45 k points there.
  static constexpr float ClockwiseMiddle(int sector) { return kSectorDegrees * float(sector); }
  static constexpr int32_t Multiplier(bool blue, int sector) {
    return blue ? blueTable[sector] : orangeTable[sector];
  }
};
