// contentc: compiles assets/ into the game's content folder, and prints any
// bundle, table, manifest or save file as JSON.
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "contentc/content_error.h"
#include "contentc/content_writer.h"
#include "contentc/dump.h"
#include "contentc/gather.h"

namespace {

constexpr const char* kUsage =
    "usage: contentc build ASSETS_DIR CONTENT_DIR\n"
    "       contentc dump FILE [ASSET]\n"
    "       contentc dump-table RoleData|StageData|PayData|Language FILE\n"
    "       contentc dump-manifest DIR\n"
    "       contentc dump-save FILE\n";

// Nothing is written until Gather has returned, so a fault in the assets leaves the output folder
// as it was.
int Build(const std::string& assets, const std::string& out) {
  const auto start = std::chrono::steady_clock::now();
  // Comes before Gather, which parses templates with the engine and so needs the game's types
  // known.
  RegisterGameTypes();
  const contentc::GatheredContent gathered = contentc::Gather(assets);
  contentc::WriteContent(gathered.content, out);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "contentc: wrote " << out << " (" << gathered.content.resources.size() << " resources, "
            << gathered.content.indata.size() << " indata assets, " << gathered.content.bundled.size()
            << " bundled assets) in " << seconds << " s\n";
  return 0;
}

// Returns 0 when a command finishes and 2 when the command or its argument count does not fit;
// main turns an exception into 1. The count includes the command word, so "build ASSETS_DIR
// CONTENT_DIR" is 3.
int Run(const std::vector<std::string>& args) {
  const std::string command = args.empty() ? "" : args[0];
  const size_t count = args.size();
  if (command == "build" && count == 3) return Build(args[1], args[2]);
  if (command == "dump" && (count == 2 || count == 3)) {
    contentc::DumpBundle(args[1], count == 3 ? args[2] : "", std::cout);
    return 0;
  }
  if (command == "dump-table" && count == 3) {
    contentc::DumpTable(args[1], args[2], std::cout);
    return 0;
  }
  if (command == "dump-manifest" && count == 2) {
    contentc::DumpManifest(args[1], std::cout);
    return 0;
  }
  if (command == "dump-save" && count == 2) {
    contentc::DumpSave(args[1], std::cout);
    return 0;
  }
  std::cerr << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    // Errors go to stderr, which keeps them out of JSON redirected from stdout. Output printed
    // before the exception stays there, so callers should test the exit code.
    std::cerr << "contentc: " << e.what() << "\n";
    return 1;
  }
}
