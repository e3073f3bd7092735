// fightsim fights with the game's own fight code and prints the result as
// one JSON object:
//   fightsim --stage N --board CELL:ID,... [--content DIR]
//   fightsim --scenario FILE
//   fightsim --boards - [--content DIR]
// The last reads one "N CELL:ID,..." line from stdin at a time and answers
// each with its JSON line at once, so a player can decide the next fight
// from the last result without a new process for each.
// A bad board or scenario is one line on stderr and exit code 2.
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "fightsim/fight_sim.h"

namespace {

constexpr const char* kUsage =
    "usage: fightsim --stage N --board CELL:ID,... [--content DIR] | fightsim --scenario FILE | "
    "fightsim --boards - [--content DIR]";

int32_t StageNumber(const std::string& text) {
  try {
    size_t used = 0;
    const int stage = std::stoi(text, &used);
    if (used == text.size()) return stage;
  } catch (const std::exception&) {
  }
  throw fightsim::ScenarioError("fightsim: stage \"" + text + "\" is not a number");
}

std::string ContentDir(const std::map<std::string, std::string>& args) {
  const auto content = args.find("--content");
  return content != args.end() ? content->second : FIGHTSIM_CONTENT_DIR;
}

void RunLines(std::istream& in, const std::string& contentDir) {
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string stage, board;
    if (!(words >> stage >> board))
      throw fightsim::ScenarioError("fightsim: line \"" + line + "\" is not N CELL:ID,...");
    std::cout << fightsim::RunStage(StageNumber(stage), board, contentDir).dump() << std::endl;
  }
}

nlohmann::ordered_json Run(const std::map<std::string, std::string>& args) {
  if (args.contains("--scenario") && args.size() == 1) {
    std::ifstream in(args.at("--scenario"));
    if (!in) throw fightsim::ScenarioError("fightsim: cannot read " + args.at("--scenario"));
    std::ostringstream text;
    text << in.rdbuf();
    return fightsim::RunScenarioText(text.str());
  }
  if (args.contains("--boards") && args.at("--boards") == "-" && !args.contains("--stage") &&
      !args.contains("--board") && !args.contains("--scenario")) {
    RunLines(std::cin, ContentDir(args));
    return nullptr;
  }
  if (!args.contains("--stage") || !args.contains("--board") || args.contains("--scenario"))
    throw fightsim::ScenarioError(kUsage);
  return fightsim::RunStage(StageNumber(args.at("--stage")), args.at("--board"), ContentDir(args));
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> args;
  for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
  try {
    if (argc % 2 == 0) throw fightsim::ScenarioError(kUsage);
    if (const auto result = Run(args); !result.is_null()) std::cout << result.dump() << "\n";
  } catch (const fightsim::ScenarioError& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
  return 0;
}
