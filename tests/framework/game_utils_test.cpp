/*
 * Checks GameUtils: number texts, the device clock, board cell positions, the search for a free
 * cell, distance and facing between heroes, and the swap of stage scenery. The first groups are
 * tables of inputs and expected results that need no scene. The hero and scenery tests build on
 * the fight-data fixture, place real game objects and pass state in through Data(), so the roles,
 * rows or stage must be set before the utility is called.
 */
#include "framework/game_utils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/game_const.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "fight/role.h"
#include "fight_data_fixture.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;

struct NumberCase {
  double value;
  const char* text;
};

// Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, and 12500 is 12.5 thousand, so
// 12K. The suffix is picked from the value before rounding, which is why 9999.5 shows as 10000 and
// 9999999 as 10000K. A large negative such as -1e20 counts as below ten thousand and gets no
// suffix, and -0.4 shows no minus sign.
TEST(GameUtilsText, BigNumbersAreWholeBelowTenThousandThenTwoToFiveDigitsWithASuffix) {
  const NumberCase cases[] = {
      {0, "0"},
      {-0.4, "0"},
      {2.5, "2"},
      {3.5, "4"},
      {-2.5, "-2"},
      {-7.6, "-8"},
      {9999.4, "9999"},
      {9999.5, "10000"},
      {1e4, "10K"},
      {12345, "12K"},
      {12500, "12K"},
      {13500, "14K"},
      {9999999, "10000K"},
      {1e7, "10M"},
      {1.25e8, "125M"},
      {3.3e11, "330B"},
      {4.2e14, "420T"},
      {1e15, "1000T"},
      {1e16, "10AA"},
      {2e20, "200BB"},
      {7e23, "700CC"},
      {1e27, "1000DD"},
      {5.5e30, "5500EE"},
      {1e32, "100FF"},
      {1e36, "1000GG"},
      {1e38, "100HH"},
      {1e41, "100II"},
      {1e44, "100JJ"},
      {4.5e48, "4500KK"},
      {1e49, "1E+49"},
      {1.5e50, "1.5E+50"},
      {-1e20, "-1E+20"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(GameUtils::FormatBigNumber(c.value), c.text) << c.value;
}

// Below 1000 the value keeps its fraction, so 999.5 is not rounded up to 1K. From 1000 on it is
// divided by 1000 and rounded half to even: 1500 gives 2K and 2500 also 2K. There is no larger
// suffix, so 1e20 becomes "1E+17K".
TEST(GameUtilsText, ThousandsArePlainBelowAThousandThenWholeThousandsWithK) {
  const NumberCase cases[] = {
      {999, "999"},         {999.5, "999.5"},   {12.5, "12.5"},     {0, "0"},          {-0.0, "0"},
      {0.1 + 0.2, "0.3"},  // fifteen significant digits, as the game's platform shows
      {123.456, "123.456"}, {0.0001, "0.0001"}, {0.00001, "1E-05"}, {-1e20, "-1E+20"}, {1000, "1K"},
      {1500, "2K"},         {2500, "2K"},       {3500, "4K"},       {1e6, "1000K"},    {1e20, "1E+17K"},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(GameUtils::FormatThousands(c.value), c.text) << c.value;
}

TEST(GameUtilsClock, UnixTimeIsWholeSecondsOfTheDeviceClock) {
  // The system clock itself: time() reads a coarser copy of it, which can
  // still show the last second just after the clock has passed it.
  const auto seconds = [] {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  // The result must lie between two readings of the same clock, so the test also holds when a
  // second ends between the calls.
  const int64_t before = seconds();
  const int64_t now = GameUtils::GetUnixTime();
  EXPECT_GE(now, before);
  EXPECT_LE(now, seconds());
}

TEST(GameUtilsBoard, EveryCellOfBothSidesLiesOnItsRowAndColumn) {
  // Columns are 3 apart from x = -6 and rows 4 apart from z = -12. Own cell 8 has column (8 - 1) %
  // 5 = 2 and row (8 - 1) / 5 = 1, so x = 0 and z = -8. The enemy side flips the sign of z but not
  // of x.
  const struct {
    bool enemy;
    int32_t cell;
    float x, z;
  } cases[] = {
      {false, 1, -6, -12}, {false, 2, -3, -12}, {false, 3, 0, -12}, {false, 4, 3, -12}, {false, 5, 6, -12},
      {false, 6, -6, -8},  {false, 7, -3, -8},  {false, 8, 0, -8},  {false, 9, 3, -8},  {false, 10, 6, -8},
      {false, 11, -6, -4}, {false, 12, -3, -4}, {false, 13, 0, -4}, {false, 14, 3, -4}, {false, 15, 6, -4},
      {true, 1, -6, 12},   {true, 2, -3, 12},   {true, 3, 0, 12},   {true, 4, 3, 12},   {true, 5, 6, 12},
      {true, 6, -6, 8},    {true, 7, -3, 8},    {true, 8, 0, 8},    {true, 9, 3, 8},    {true, 10, 6, 8},
      {true, 11, -6, 4},   {true, 12, -3, 4},   {true, 13, 0, 4},   {true, 14, 3, 4},   {true, 15, 6, 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GameUtils::GetCellPosition(c.enemy, c.cell), (engine::Vector2{c.x, c.z}))
        << (c.enemy ? "enemy " : "own ") << c.cell;
}

// Heroes placed by hand; the utilities read only their objects and cells.
class GameUtilsHeroes : public FightDataTest {
 protected:
  static Role* HeroAt(Vector3 at, int32_t cell = 0) {
    GameObject* object = GameObject::Create("hero");
    object->SetLocalPosition(at);
    auto* role = object->AddComponent<Role>();
    role->brickIndex = cell;
    return role;
  }
  // Gives the hero a "beatPos" child, the hit point that facing is measured from; the offset is
  // relative to the hero. Without such a child the hero's own position serves.
  static void SetBeat(Role* role, Vector3 offset) {
    GameObject::Create("beatPos", role->gameObject())->SetLocalPosition(offset);
  }
};

TEST_F(GameUtilsHeroes, NewHeroesTakeTheFreeCellsInTheFillOrderAndAFullBoardGivesZero) {
  // An enemy on cell 3 must not block it: the first free cell is still expected to be 3.
  Data().enemyRoles = {HeroAt({}, 3)};
  std::vector<int32_t> taken;
  // Zero ends the loop. A hero is put on the cell just found, since otherwise the same cell would
  // come back, and the assertion stops the loop if zero never comes.
  for (int32_t cell = GameUtils::FindFreeCell(); cell != 0; cell = GameUtils::FindFreeCell()) {
    taken.push_back(cell);
    Data().roles.push_back(HeroAt({}, cell));
    ASSERT_LE(taken.size(), 15u);
  }
  EXPECT_EQ(taken, std::vector<int32_t>(GameConst::CellOrder.begin(), GameConst::CellOrder.end()));
  EXPECT_EQ(taken.front(), 3);

  Data().RemoveRole(3);
  EXPECT_EQ(GameUtils::FindFreeCell(), 3);
  Role* on12 = Data().GetRole(12);
  GameObject::Destroy(on12->gameObject());
  engine_->Frame();
  // Cells 3 and 12 are both free now, and 3 comes first in the fill order. Once 3 is taken again,
  // 12 must be offered, although the test never took the destroyed hero off the role list.
  EXPECT_EQ(GameUtils::FindFreeCell(), 3);
  Data().roles.push_back(HeroAt({}, 3));
  EXPECT_EQ(GameUtils::FindFreeCell(), 12) << "a destroyed hero leaves its cell free";
}

TEST_F(GameUtilsHeroes, DistanceIsOnTheGroundPlaneBetweenLocalPositions) {
  Role* a = HeroAt({1, 0, 2});
  Role* b = HeroAt({4, 9, 6});
  SetBeat(b, {10, 0, 10});  // hit points do not count here
  // The offsets are 3 in x and 4 in z, so the distance is 5; the height difference of 9 is
  // ignored.
  EXPECT_FLOAT_EQ(GameUtils::GetDistance(*a, *b), 5);
  EXPECT_FLOAT_EQ(GameUtils::GetDistance(*b, *a), 5);
  EXPECT_FLOAT_EQ(GameUtils::GetDistance(*a, *a), 0);
}

TEST_F(GameUtilsHeroes, TheFacingAngleIsTheHeadingBetweenHitPointsFromPlusZTowardsPlusX) {
  const struct {
    Vector3 target;
    float degrees;
  } cases[] = {
      {{0, 0, 5}, 0},  {{0, 0, -5}, 180},   {{-5, 0, 0}, -90}, {{5, 0, 0}, 90},
      {{1, 7, 1}, 45}, {{-1, 0, -1}, -135}, {{0, 3, 0}, 0},
  };
  // The hero stands away from the origin, so an angle taken from the target's absolute position
  // would fail.
  Role* hero = HeroAt({2, 0, 2});
  for (const auto& c : cases) {
    Role* target = HeroAt(Vector3{2, 0, 2} + c.target);
    EXPECT_NEAR(GameUtils::GetFacingAngle(*hero, *target), c.degrees, 1e-4)
        << c.target.x << "," << c.target.z;
  }

  // Each side's own hit point: the target stands straight ahead, its hit point to the right.
  Role* ahead = HeroAt({2, 0, 6});
  // The hit points lie at (2, 1.5, 2) and (6, 1.5, 2), so the heading is straight along +x, 90
  // degrees. Measured between the heroes themselves it would be 0.
  SetBeat(hero, {0, 1.5f, 0});
  SetBeat(ahead, {4, 1.5f, -4});
  EXPECT_NEAR(GameUtils::GetFacingAngle(*hero, *ahead), 90, 1e-4);
}

TEST_F(GameUtilsHeroes, FacingATargetTurnsTheHeroAboutTheVerticalAxisOnly) {
  Role* hero = HeroAt({0, 0, 0});
  // The starting tilt about x and z must be cleared, not kept, and the old y angle replaced, not
  // added to.
  hero->gameObject()->SetLocalEulerAngles({10, 20, 30});
  Role* target = HeroAt({-3, 0, 0});
  GameUtils::FaceTarget(*hero, *target);
  EXPECT_EQ(hero->gameObject()->localEulerAngles(), (Vector3{0, -90, 0}));
}

// --- stage scenery ---

class StageSceneTest : public FightDataTest {
 protected:
  StageSceneTest() {
    StageData first;
    first.ID = 1;
    first.scene = "Prefab/Scene/meadow.prefab";
    StageData second;
    second.ID = 2;
    second.scene = "Prefab/Scene/desert.prefab";
    Data().stageTable = {{1, first}, {2, second}};
  }
  void OpenScenery() {
    OpenIndata({{"Prefab/Scene/meadow.prefab", "Template", TemplateJson("Meadow")},
                {"Prefab/Scene/desert.prefab", "Template", TemplateJson("Desert")}});
  }
  static std::vector<std::string> Children(GameObject* node) {
    std::vector<std::string> names;
    for (int i = 0; i < node->ChildCount(); ++i) names.push_back(node->GetChild(i)->name());
    return names;
  }
};

// The stage is first left at its starting value, which leads to row 1. Stage 7 has no row, so the
// last one, desert, is used.
TEST_F(StageSceneTest, TheCurrentStagesSceneryReplacesTheOld) {
  OpenScenery();
  GameObject* sceneNode = GameObject::Create("SceneNode");
  GameObject::Create("old", sceneNode);
  GameUtils::LoadStageScene();
  // The old children are checked after a frame, once their destruction has taken effect.
  engine_->Frame();
  EXPECT_EQ(Children(sceneNode), std::vector<std::string>{"Meadow(Clone)"});

  Data().userData.stage = 7;  // past the last row
  GameUtils::LoadStageScene();
  engine_->Frame();
  EXPECT_EQ(Children(sceneNode), std::vector<std::string>{"Desert(Clone)"});
}

TEST_F(StageSceneTest, WithoutTheSceneNodeOrTheSceneryOneErrorAndTheOldStays) {
  OpenScenery();
  Data();
  engine::LogCapture log;
  GameUtils::LoadStageScene();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "GameUtils.LoadStageScene: the scene has no \"SceneNode\""));

  GameObject* sceneNode = GameObject::Create("SceneNode");
  GameObject::Create("old", sceneNode);
  Data().stageTable[2].scene = "Prefab/Scene/missing.prefab";
  // Selects the row whose scenery path was just changed to one that the bundle does not hold.
  Data().userData.stage = 2;
  GameUtils::LoadStageScene();
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "GameUtils.LoadStageScene: no scenery template Prefab/Scene/missing.prefab in the "
                           "content bundle"));

  // With an empty table there is no last row to fall back on.
  Data().stageTable.clear();
  GameUtils::LoadStageScene();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "GameUtils.LoadStageScene: no StageData row for stage 2"));
  // A frame passes first, so that a destruction put off to the end of the frame would show. The
  // count of 3 proves that no failure logged twice.
  engine_->Frame();
  EXPECT_EQ(Children(sceneNode), std::vector<std::string>{"old"});
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

}  // namespace
