#pragma once

#include <cstdint>
#include <string>

#include "content/board_cells.h"
#include "engine/math.h"

class Role;

// The fight world's helpers: number texts, board geometry, the clock of
// offline earnings, the stage's scenery and the headings between heroes.
class GameUtils {
 public:
  static constexpr float cellWidth = BoardCells::kWidth;
  static constexpr float cellHeight = BoardCells::kHeight;
  static constexpr float sideGap = BoardCells::kSideGap;

  // Whole numbers below 10^4; then 2 to 5 digits with K, M, B, T, AA to KK
  // (halves to the even neighbour); from 10^49 on the plain text.
  static std::string FormatBigNumber(double value);
  // The plain text below 1000; from 1000 on whole thousands with "K".
  static std::string FormatThousands(double value);
  // Whole seconds since 1970-01-01 00:00:00 UTC.
  static int64_t GetUnixTime();
  // A cell's (x, z) on the board plane; cells 1 to 5 lie farthest from the
  // other side.
  static engine::Vector2 GetCellPosition(bool isEnemy, int32_t cell);
  // Puts the current stage's scenery under "SceneNode" in place of the old.
  static void LoadStageScene();
  // The first own cell in GameConst::CellOrder without a hero; 0 when the
  // board is full.
  static int32_t FindFreeCell();

  // On the ground plane, between the heroes' local positions.
  static float GetDistance(const Role& a, const Role& b);
  // Degrees from +z towards +x of the line between the two hit points, in
  // (-180, 180]; 0 when they coincide.
  static float GetFacingAngle(const Role& hero, const Role& target);
  // Turns the hero about the vertical axis only; the angle it turned to.
  static float FaceTarget(Role& hero, const Role& target);
};
