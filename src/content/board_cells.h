#pragma once

#include <cstdint>

#include "engine/math.h"

// Where the fight board's cells lie on the ground plane, for the game and
// for the content compiler, which paints the tiles under them into every
// scenery.
struct BoardCells {
  static constexpr int32_t kCount = 15;
  static constexpr int32_t kColumns = 5;
  static constexpr float kWidth = 3.0f;
  static constexpr float kHeight = 4.0f;
  // Between the nearest rows of the two sides; half lies on each side of z 0.
  static constexpr float kSideGap = 8.0f;

  // A cell's (x, z); cells 1 to 5 lie farthest from the other side.
  static constexpr engine::Vector2 Position(bool isEnemy, int32_t cell) {
    const int32_t column = (cell - 1) % kColumns;
    const int32_t row = (cell - 1) / kColumns;
    const float x = kWidth * float(column) - 2 * kWidth;
    const float z =
        isEnemy ? kSideGap / 2 + kHeight * float(2 - row) : kHeight * float(row - 2) - kSideGap / 2;
    return {x, z};
  }
};
