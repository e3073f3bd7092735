#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the game was asked to do on its command line.
struct CommandLine {
  struct Size {
    int width = 0, height = 0;
  };

  bool help = false;
  bool headless = false;
  std::optional<double> seconds;  // stop after this much game time
  std::optional<int64_t> frames;  // or after this many frames
  std::string dataDir;            // empty: the user data folder
  std::string contentDir;         // empty: "content" beside the executable
  std::optional<uint64_t> seed;
  std::string snapshot;            // write the last frame here as a PNG
  std::optional<Size> windowSize;  // in screen points; none: fit the display
  std::string scene;               // empty: "Game"
  std::string uiDump;              // keep the visible interface here as JSON
  std::string script;              // input lines to play
  std::string ads;                 // "auto", "skip", "fail", "none"; empty: the default
  bool offline = false;            // the host reports no network

  // Parses argv (without the program name). On a bad flag or value,
  // returns nothing and sets `error` to a one-line message.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  static std::string Usage();
};
