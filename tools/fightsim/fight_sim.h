#pragma once

#include <cstdint>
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

// The fight's result: win (or null when maxSteps passed first), steps,
// deamgePercent, earnedMoney, bulletsFired and both sides' heroes.
nlohmann::ordered_json RunScenario(const nlohmann::json& scenario);
// Parses the text first; malformed JSON is a ScenarioError too.
nlohmann::ordered_json RunScenarioText(const std::string& text);
// The content's stage against the own board "CELL:ID,CELL:ID,...", from
// the content folder `contentDir`.
nlohmann::ordered_json RunStage(int32_t stage, const std::string& board, const std::string& contentDir);

}  // namespace fightsim
