/*
 * Runs whole fights and compares their JSON results: winner, steps, lives, places, states, bullets
 * and money. Small fights are JSON scenarios put together by Scenario and Hero, with numbers
 * chosen so that each hit can be counted in steps by hand. Larger ones are StageFight runs on the
 * game's content, with boards written as cell:hero pairs. Bad input must surface as a
 * ScenarioError, from RunScenarioText or from the StageFight constructor.
 */
#include "fightsim/fight_sim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/game_data_manager.h"
#include "content/user_data.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/store_file.h"

namespace {

using nlohmann::json;

// Steps of 1/8 s; an attack hits at 0.25 s and ends at 0.5 s, so a hero
// that attacks at once hits in the second step and attacks again in the
// fifth.
json Scenario(json heroes, json own, json enemy) {
  // The limit of 1000 steps is 125 s of fight, far beyond the few seconds these duels last. An
  // hpCoefficient of 1 leaves the lives as the heroes state them.
  return {{"dt", 0.125},
          {"maxSteps", 1000},
          {"stage", {{"bonus", 100}, {"hpCoefficient", 1}}},
          {"heroes", std::move(heroes)},
          {"own", std::move(own)},
          {"enemy", std::move(enemy)}};
}

// Speed 0 keeps a hero on its starting place, so distances stay fixed and steps can be worked out.
// With steps of 0.125 s, attackHit is 2 steps and attackEnd 4, so blows come 4 steps apart. Type 1
// strikes by itself, type 2 fires bullets.
json Hero(int type, double life, double attack, double reach) {
  return {{"type", type}, {"lifeValue", life}, {"attackValue", attack}, {"attackDistance", reach},
          {"speed", 0},   {"attackHit", 0.25}, {"attackEnd", 0.5},      {"bulletFlySpeed", 12}};
}

TEST(FightSim, TwoMeleeHeroesInReachTradeHitsUntilTheWeakerFalls) {
  // Both strike in steps 2 and 6; the enemy side's clips step first. The
  // second blow kills, and step 7 finds no enemy life left.
  const auto result =
      fightsim::RunScenario(Scenario({{"101", Hero(1, 100, 10, 100)}, {"102", Hero(1, 20, 1, 100)}},
                                     {{{"id", 101}, {"cell", 3}}}, {{{"id", 102}, {"cell", 3}}}));
  // Two blows of 10 take the 20 life of hero 102: 10 is left after step 2 and none after step 6.
  EXPECT_EQ(result["win"], true);
  EXPECT_EQ(result["steps"], 7);
  EXPECT_EQ(result["deamgePercent"], 1.0);
  // All of the enemy's life is gone, and the stage's whole bonus of 100 is earned.
  EXPECT_EQ(result["earnedMoney"], 100.0);
  EXPECT_EQ(result["bulletsFired"], 0);
  // Two blows of 1. The second lands in step 6, the same step in which hero 102 falls, because the
  // enemy's clips step first.
  EXPECT_EQ(result["own"][0]["life"], 98.0);
  EXPECT_EQ(result["own"][0]["state"], "win");
  // Cell 3 lies 12 units from the middle on both sides, 24 apart, well inside the reach of 100.
  EXPECT_EQ(result["own"][0]["z"], -12.0);
  EXPECT_EQ(result["enemy"][0]["state"], "die");
  EXPECT_EQ(result["enemy"][0]["z"], 12.0);
  EXPECT_EQ(result.begin().key(), "win") << "in the documented order";
}

TEST(FightSim, ABulletFlies24UnitsAtSpeed12AndTheFightEndsTheStepAfterItsHit) {
  // Launched in step 2, it moves from step 3 and hits in step 18, after
  // the life sums; step 19 ends the fight. Bullets leave in steps 2, 6, 10
  // and 14; the one due in step 18 finds no living opponent.
  json enemy = Hero(1, 10, 5, 0);
  const auto result =
      fightsim::RunScenario(Scenario({{"201", Hero(2, 50, 10, 0)}, {"102", enemy}},
                                     {{{"id", 201}, {"cell", 3}}}, {{{"id", 102}, {"cell", 3}}}));
  EXPECT_EQ(result["win"], true);
  // A bullet moves 12 * 0.125 = 1.5 units a step and needs 16 steps for 24 units: steps 3 to 18.
  // Its damage of 10 equals the enemy's life, so the first hit decides the fight.
  EXPECT_EQ(result["steps"], 19);
  EXPECT_EQ(result["bulletsFired"], 4);
  // The enemy has neither speed nor reach, so it cannot hurt the shooter.
  EXPECT_EQ(result["own"][0]["life"], 50.0);
  EXPECT_EQ(result["enemy"][0]["life"], 0.0);
}

TEST(FightSim, AFightThatOutlastsMaxStepsHasNoWinnerAndAStandoffLoses) {
  json scenario =
      Scenario({{"101", Hero(1, 100, 10, 0)}}, {{{"id", 101}, {"cell", 3}}}, {{{"id", 101}, {"cell", 3}}});
  // Cuts the fight off after 50 steps, or 6.25 s. A fight cut off this way reports null for both
  // win and steps, which tells it apart from a loss.
  scenario["maxSteps"] = 50;
  const auto open = fightsim::RunScenario(scenario);
  EXPECT_TRUE(open["win"].is_null()) << "speed 0 and no reach: nobody ever strikes";
  EXPECT_TRUE(open["steps"].is_null());
  EXPECT_EQ(open["own"][0]["state"], "move");
  EXPECT_EQ(open["deamgePercent"], 0.0);

  // With an empty own side there is nothing to wait for: the first step ends the fight as a loss.
  const auto alone = fightsim::RunScenario(
      Scenario({{"101", Hero(1, 100, 10, 0)}}, json::array(), {{{"id", 101}, {"cell", 3}}}));
  EXPECT_EQ(alone["win"], false) << "no own heroes";
  EXPECT_EQ(alone["steps"], 1);
}

TEST(FightSim, ABadScenarioIsOneClearError) {
  // Shared by most of the cases, so that each differs from a valid scenario in one point.
  const json heroes = {{"101", Hero(1, 100, 10, 1)}};
  struct Case {
    const char* what;
    // Kept as text and not as json, because the malformed case could not be held in a json value.
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"malformed", "{\"heroes\": ", "fightsim: malformed JSON"},
      {"unknown hero", Scenario(heroes, {{{"id", 7}, {"cell", 3}}}, json::array()).dump(),
       "fightsim: unknown hero 7"},
      {"cell 0", Scenario(heroes, {{{"id", 101}, {"cell", 0}}}, json::array()).dump(),
       "fightsim: cell 0 is outside 1-15"},
      {"cell 16", Scenario(heroes, json::array(), {{{"id", 101}, {"cell", 16}}}).dump(),
       "fightsim: cell 16 is outside 1-15"},
      {"a cell twice",
       Scenario(heroes, {{{"id", 101}, {"cell", 4}}, {{"id", 101}, {"cell", 4}}}, json::array()).dump(),
       "fightsim: own cell 4 is used twice"},
      {"no heroes", R"({"own": [], "enemy": []})", "fightsim: \"heroes\" must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      fightsim::RunScenarioText(c.text);
      // Reached when nothing was thrown. Just ScenarioError is caught below, so an exception of
      // another type also fails the test.
      ADD_FAILURE() << "no error";
    } catch (const fightsim::ScenarioError& e) {
      // rfind with position 0 matches at the start alone, so this is a prefix test: the message
      // may go on, for instance with the parser's own details.
      EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
    }
  }
}

TEST(FightSim, TheFightOnlyFramesGiveTheFullFramesResult) {
  // Every hero's life, place and state, the steps, the bullets and the
  // money must match to the last bit, so the timing of every hit does.
  struct Case {
    const char* what;
    int32_t stage;
    const char* board;
    const char* enemy;
  };
  const std::vector<Case> cases = {
      {"the guide's first board", 1, "13:101,3:201", ""},
      {"melee walking into a line of ranged", 12, "13:104,12:103,14:103,3:204,2:203", ""},
      {"full boards, both lines", 61, "1:205,2:205,3:206,6:105,7:105,8:106,11:106,12:106,13:106",
       "1:205,3:205,5:205,11:105,12:106,13:106,14:105,15:105"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each run gets a StageFight of its own, so the second does not start from the state in which
    // the first ended.
    const auto full =
        fightsim::StageFight(c.stage, c.board, GAME_CONTENT_DIR, c.enemy).Run(fightsim::Frames::Full);
    const auto fast =
        fightsim::StageFight(c.stage, c.board, GAME_CONTENT_DIR, c.enemy).Run(fightsim::Frames::FightOnly);
    // Two fights that both ran out of steps could match as well; this makes sure the compared
    // fight came to an end.
    ASSERT_FALSE(full["steps"].is_null());
    EXPECT_GT(full["steps"].get<int>(), 45) << "a fight of some length";
    // dump() prints a double with enough digits to read the same value back, so equal text means
    // equal numbers, and the order of keys is compared too.
    EXPECT_EQ(fast.dump(), full.dump());
  }
  // Three bullets of 10 are needed for 30 life. They leave every 4 steps and fly for 16, so
  // several are in the air at once when the two kinds of frames are compared.
  const json duel = Scenario({{"201", Hero(2, 50, 10, 0)}, {"102", Hero(1, 30, 5, 0)}},
                             {{{"id", 201}, {"cell", 3}}}, {{{"id", 102}, {"cell", 3}}});
  EXPECT_EQ(fightsim::RunScenario(duel, fightsim::Frames::FightOnly).dump(),
            fightsim::RunScenario(duel, fightsim::Frames::Full).dump());
}

TEST(FightSim, AnEnemyBoardTakesThePlaceOfTheStageLayout) {
  // Cell 14 is given before cell 2 to show that the result is ordered by cell and not by the text
  // of the board.
  const auto result = fightsim::StageFight(1, "13:101,3:201", GAME_CONTENT_DIR, "14:102,2:201").Run();
  ASSERT_EQ(result["enemy"].size(), 2u);
  EXPECT_EQ(result["enemy"][0]["id"], 201) << "in cell order";
  EXPECT_EQ(result["enemy"][0]["cell"], 2);
  EXPECT_EQ(result["enemy"][1]["id"], 102);
  EXPECT_EQ(result["enemy"][1]["cell"], 14);
  EXPECT_EQ(result["own"].size(), 2u);

  struct Case {
    const char* enemy;
    std::string error;
  };
  for (const Case& c : std::vector<Case>{{"4:101,4:102", "fightsim: enemy cell 4 is used twice"},
                                         {"4:999", "fightsim: unknown hero 999"},
                                         {"0:101", "fightsim: cell 0 is outside 1-15"}}) {
    SCOPED_TRACE(c.enemy);
    try {
      // The constructor already reads and checks the board, so the error comes without a call to
      // Run().
      fightsim::StageFight(1, "13:101", GAME_CONTENT_DIR, c.enemy);
      ADD_FAILURE() << "no error";
    } catch (const fightsim::ScenarioError& e) {
      // The whole message is compared here, not just its beginning.
      EXPECT_EQ(e.what(), c.error);
    }
  }
}

TEST(FightSim, TheFightsSavedRecordStaysInMemory) {
  fightsim::StageFight fight(1, "13:101,3:201", GAME_CONTENT_DIR);
  const auto result = fight.Run();
  ASSERT_EQ(result["win"], true);
  std::string saved;
  // Reads the saved text back as a store file. The callback sees every entry, keeps the value of
  // USER_DATA and returns true for the others too; an empty result means that no damage was found.
  const std::string damage = engine::DecodeStoreFile(fight.SavedPreferences(), {"prefs", "Preferences file"},
                                                     [&](const std::string& key, const json& entry) {
                                                       if (key == "USER_DATA")
                                                         saved = entry["value"].get<std::string>();
                                                       return true;
                                                     });
  EXPECT_EQ(damage, "");
  ASSERT_FALSE(saved.empty()) << "the win's booking was saved";
  // The fight was on stage 1, and winning it moves the player on to stage 2.
  EXPECT_EQ(UserData::FromJson(saved).stage, 2);
  // The saved text must equal the live user data, so nothing may change that data after the save.
  EXPECT_EQ(saved, GameDataManager::Instance().userData.ToJson());
  EXPECT_FALSE(std::filesystem::exists(engine::Engine::Get().App().PreferencesPath())) << "nothing on disk";
}

}  // namespace
