// The game's entry: reads the command line and hands it to the run loop.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run_loop.h"

int main(int argc, char** argv) {
  std::string error;
  auto cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!cl) {
    std::cerr << "game: " << error << " (see game --help)\n";
    return 2;
  }
  if (cl->help) {
    std::cout << CommandLine::Usage();
    return 0;
  }
  return RunGame(*cl);
}
