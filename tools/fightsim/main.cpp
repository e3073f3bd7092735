// fightsim fights with the game's own fight code and prints the result as
// one JSON object:
//   fightsim --stage N --board CELL:ID,... [--content DIR]
//   fightsim --scenario FILE
// A bad board or scenario is one line on stderr and exit code 2.
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "fightsim/fight_sim.h"

namespace {

constexpr const char* kUsage =
    "usage: fightsim --stage N --board CELL:ID,... [--content DIR] | fightsim --scenario FILE";

nlohmann::ordered_json Run(const std::map<std::string, std::string>& args) {
  if (args.contains("--scenario") && args.size() == 1) {
    std::ifstream in(args.at("--scenario"));
    if (!in) throw fightsim::ScenarioError("fightsim: cannot read " + args.at("--scenario"));
    std::ostringstream text;
    text << in.rdbuf();
    return fightsim::RunScenarioText(text.str());
  }
  if (!args.contains("--stage") || !args.contains("--board") || args.contains("--scenario"))
    throw fightsim::ScenarioError(kUsage);
  int stage = 0;
  try {
    stage = std::stoi(args.at("--stage"));
  } catch (const std::exception&) {
    throw fightsim::ScenarioError("fightsim: stage \"" + args.at("--stage") + "\" is not a number");
  }
  const auto content = args.find("--content");
  return fightsim::RunStage(stage, args.at("--board"),
                            content != args.end() ? content->second : FIGHTSIM_CONTENT_DIR);
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> args;
  for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
  try {
    if (argc % 2 == 0) throw fightsim::ScenarioError(kUsage);
    std::cout << Run(args).dump() << "\n";
  } catch (const fightsim::ScenarioError& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
  return 0;
}
