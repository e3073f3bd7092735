#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

// Runs one fight with the game's own fight code, headless: either on the
// compiled content (a stage against an own board, the hero models' real
// clips) or without it (heroes, clips and stage from a scenario).
namespace fightsim {

// A scenario that cannot be fought; its text is the one line to print.
class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How the fight's frames run. Full: every system of the engine, as in the
// game. FightOnly: just what the outcome depends on (the clock, the fight
// step, the animators whose clip events carry the hits, the destroys),
// without sounds, vibrations and money labels and without the poses that
// only show, which gives the same result without the interface, tweens,
// routines and effects.
enum class Frames { Full, FightOnly };

// The content's stage against the own board "CELL:ID,CELL:ID,...", from
// the content folder `contentDir`, set up and ready for its first step. A
// non-empty `enemyBoard` (same form) takes the place of the stage's layout.
class StageFight {
 public:
  StageFight(int32_t stage, const std::string& board, const std::string& contentDir,
             const std::string& enemyBoard = "");
  ~StageFight();
  StageFight(const StageFight&) = delete;
  StageFight& operator=(const StageFight&) = delete;

  static constexpr int64_t kMaxSteps = 27000;

  // Fights to the end, or for maxSteps steps, once.
  nlohmann::ordered_json Run(Frames frames = Frames::FightOnly, int64_t maxSteps = kMaxSteps);
  // The preferences file as last saved, kept in memory only; empty before
  // any save.
  std::string SavedPreferences() const;

 private:
  struct Setup;
  std::unique_ptr<Setup> setup_;
};

// The fight's result: win (or null when maxSteps passed first), steps,
// deamgePercent, earnedMoney, bulletsFired and both sides' heroes.
nlohmann::ordered_json RunScenario(const nlohmann::json& scenario, Frames frames = Frames::FightOnly);
// Parses the text first; malformed JSON is a ScenarioError too.
nlohmann::ordered_json RunScenarioText(const std::string& text);
nlohmann::ordered_json RunStage(int32_t stage, const std::string& board, const std::string& contentDir,
                                Frames frames = Frames::FightOnly);

}  // namespace fightsim
