#pragma once

#include "app/command_line.h"

// Runs the game as the command line asks: in a window on the real clock
// when there is a display, otherwise headless on the virtual clock. Returns
// the process's exit code.
int RunGame(const CommandLine& commandLine);
