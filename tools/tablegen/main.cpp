#include <cstdio>
#include <exception>
#include <filesystem>
#include <vector>

#include "tablegen/table_generator.h"

// tablegen OUT_DIR SHEET.tsv...: the build's step that turns the merge
// world's sheets into the table classes and their assignment code.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tablegen OUT_DIR SHEET.tsv...\n");
    return 2;
  }
  try {
    std::vector<std::filesystem::path> sheets(argv + 2, argv + argc);
    GenerateTables(sheets, argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tablegen: %s\n", e.what());
    return 1;
  }
  return 0;
}
