// The board's spawn, shared by the main page's rebuild and the fight
// simulator: both sides cleared, the enemy side and then the own side
// spawned in cell order, a hero without a row skipped.
#include "fight/board_hero.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/template.h"
#include "fight_rules_fixture.h"

namespace {

using engine::LogLevel;

class BoardHeroTest : public FightRulesTest {
 protected:
  BoardHeroTest() {
    for (auto& [id, row] : Data().roleTable) row.model = "Hero/test";
    Data().CacheModel("Hero/test", model_);
  }

  // Reads a weak handle before using it: a hero already destroyed is listed as "gone", so it fails
  // the comparison of names instead of being dereferenced.
  static std::vector<std::string> Names(const std::vector<engine::Weak<Role>>& side) {
    std::vector<std::string> names;
    for (const engine::Weak<Role>& role : side) names.push_back(role ? role->gameObject()->name() : "gone");
    return names;
  }

  // The model cache holds its models weakly.
  std::shared_ptr<engine::Template> model_ = engine::Template::Parse("Hero/test", R"({"name": "hero"})");
};

TEST_F(BoardHeroTest, ARebuildReplacesBothSidesEnemiesFirstInCellOrder) {
  engine::GameObject* actors = engine::GameObject::Create("actorNode");
  // Held weakly, because the test asks after the rebuild whether this hero still exists; a raw
  // pointer could not tell.
  const engine::Weak<Role> old = Hero(101, false, 0, 0);
  Hero(201, true, 0, 0);
  std::vector<std::string> made;
  engine::LogCapture log;
  // Cells are listed out of order on purpose. The lower cell is spawned first and takes the lower
  // number: enemy 101 on cell 2 becomes enemy_1_101|2, and 201 on cell 7 becomes enemy_2_201|7.
  // Numbering starts at 1 again for the own side.
  RebuildBoardHeroes(actors, {{7, 201}, {2, 101}}, {{12, 201}, {1, 101}});
  engine_->Frame();
  EXPECT_FALSE(old) << "the old heroes are gone";
  EXPECT_EQ(Names(Data().enemyRoles), (std::vector<std::string>{"enemy_1_101|2", "enemy_2_201|7"}));
  EXPECT_EQ(Names(Data().roles), (std::vector<std::string>{"self_1_101|1", "self_2_201|12"}));
  ASSERT_EQ(actors->ChildCount(), 4);
  for (int i = 0; i < 4; ++i) made.push_back(actors->GetChild(i)->name());
  EXPECT_EQ(made,
            (std::vector<std::string>{"enemy_1_101|2", "enemy_2_201|7", "self_1_101|1", "self_2_201|12"}))
      << "made in that order too";
  EXPECT_EQ(Data().enemyRoles[1]->brickIndex, 7);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(BoardHeroTest, AHeroWithoutARowIsSkippedWithOneErrorLine) {
  engine::GameObject* actors = engine::GameObject::Create("actorNode");
  engine::LogCapture log;
  // A skipped hero uses up no number: 998 on cell 3 fails first, yet 101 on cell 4 is still named
  // self_1.
  RebuildBoardHeroes(actors, {{5, 999}}, {{3, 998}, {4, 101}});
  EXPECT_TRUE(Data().enemyRoles.empty());
  EXPECT_EQ(Names(Data().roles), (std::vector<std::string>{"self_1_101|4"}));
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "board: hero 999 on cell 5 has no RoleData row, skipped"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "board: hero 998 on cell 3 has no RoleData row, skipped"));
  // Spawning a single hero reports a missing row by returning null, so a caller has to check the
  // result.
  EXPECT_EQ(SpawnBoardHero(actors, 6, 999, false), nullptr);
}

}  // namespace
