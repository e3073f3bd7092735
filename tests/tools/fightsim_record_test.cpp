// A few fights, stopped part-way and run to their end, compared with their
// recorded results: a faster fight step must keep every hit, step and
// place to the last bit. The record is fightsim_record.json next to this
// file, written by the fight code as it was before its speed-ups; the
// stage fights were written again when the heroes' clips moved from the
// heroes to their models, which the scenarios' heroes do not have.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fightsim/fight_sim.h"

namespace {

using nlohmann::json;

constexpr const char* kFullOwn =
    "1:206,2:206,3:206,4:206,5:206,6:106,7:106,8:106,9:106,10:106,11:106,12:106,13:106,14:106,15:106";
constexpr const char* kFullEnemy =
    "1:205,2:205,3:205,4:205,5:205,6:105,7:105,8:105,9:105,10:105,11:106,12:106,13:106,14:106,15:106";

// Parsed in order: the results are compared as printed.
nlohmann::ordered_json Recorded() {
  std::ifstream in(std::string(GAME_TESTS_DIR) + "/tools/fightsim_record.json");
  EXPECT_TRUE(in) << "no fightsim_record.json";
  return in ? nlohmann::ordered_json::parse(in) : nlohmann::ordered_json::object();
}

json Hero(int type, double life, double attack, double reach, double speed) {
  return {{"type", type},
          {"lifeValue", life},
          {"attackValue", attack},
          {"attackDistance", reach},
          {"speed", speed},
          {"radius", 0.6},
          {"bulletFlySpeed", 9},
          {"beatPos", {0, 1, 0}},
          {"muzzle", {0.4, 1.2, 0.6}},
          {"attackHit", 0.35},
          {"attackEnd", 0.8}};
}

// Melee heroes walking into each other and queueing behind allies, ranged
// ones whose bullets lose their targets in flight.
json Skirmish(int64_t maxSteps) {
  return {{"dt", 1.0 / 45},
          {"maxSteps", maxSteps},
          {"stage", {{"bonus", 250}, {"hpCoefficient", 1.5}}},
          {"heroes",
           {{"101", Hero(1, 120, 14, 1.8, 2.5)},
            {"102", Hero(1, 90, 11, 1.5, 3)},
            {"201", Hero(2, 60, 9, 0, 0)},
            {"202", Hero(2, 45, 13, 0, 0)}}},
          {"own",
           {{{"id", 101}, {"cell", 12}},
            {{"id", 101}, {"cell", 13}},
            {{"id", 102}, {"cell", 8}},
            {{"id", 201}, {"cell", 3}},
            {{"id", 202}, {"cell", 4}}}},
          {"enemy",
           {{{"id", 102}, {"cell", 11}},
            {{"id", 102}, {"cell", 14}},
            {{"id", 101}, {"cell", 7}},
            {{"id", 202}, {"cell", 2}},
            {{"id", 201}, {"cell", 5}}}}};
}

struct StageCase {
  const char* name;
  int32_t stage;
  const char* own;
  const char* enemy;
  int64_t maxSteps;
};

TEST(FightSimRecord, StageFightsMatchTheirRecord) {
  const auto recorded = Recorded();
  const std::vector<StageCase> cases = {
      {"guide board", 1, "13:101,3:201", "", fightsim::StageFight::kMaxSteps},
      {"melee into ranged, part-way", 12, "13:104,12:103,14:103,3:204,2:203", "", 150},
      {"melee into ranged", 12, "13:104,12:103,14:103,3:204,2:203", "", fightsim::StageFight::kMaxSteps},
      {"15 against 15, part-way", 61, kFullOwn, kFullEnemy, 200},
      {"15 against 15", 61, kFullOwn, kFullEnemy, fightsim::StageFight::kMaxSteps},
      {"both lines", 61, "1:205,2:205,3:206,6:105,7:105,8:106,11:106,12:106,13:106",
       "1:205,3:205,5:205,11:105,12:106,13:106,14:105,15:105", fightsim::StageFight::kMaxSteps},
  };
  for (const StageCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = fightsim::StageFight(c.stage, c.own, GAME_CONTENT_DIR, c.enemy)
                            .Run(fightsim::Frames::FightOnly, c.maxSteps);
    ASSERT_TRUE(recorded.contains(c.name));
    EXPECT_EQ(result.dump(), recorded[c.name].dump());
  }
}

TEST(FightSimRecord, ScenarioFightsMatchTheirRecord) {
  const auto recorded = Recorded();
  for (const int64_t maxSteps : {60, 240, 600, 27000}) {
    const std::string name = "skirmish " + std::to_string(maxSteps);
    SCOPED_TRACE(name);
    const auto result = fightsim::RunScenario(Skirmish(maxSteps));
    ASSERT_TRUE(recorded.contains(name));
    EXPECT_EQ(result.dump(), recorded[name].dump());
  }
}

}  // namespace
