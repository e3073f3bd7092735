/*
 * Gives the fuzz targets a folder per process, file helpers and a check that aborts. The first
 * ScratchDir call creates the folder through a function-local static, and later calls return the
 * same path. ClearScratch goes through ScratchDir too, so it can be the call that creates it.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

fs::path ScratchRoot() {
  // A variable that is set but empty counts as unset.
  if (const char* root = std::getenv("FUZZ_SCRATCH_ROOT"); root && *root) return root;
  std::error_code ec;
  return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

// Removed with the process's statics, that is when libFuzzer exits normally;
// after a crash the folder stays, so a runner that cares sets the root.
struct Scratch {
  Scratch() {
    std::error_code ec;
    dir = ScratchRoot() / ("fuzz-" + std::to_string(getpid()));
    // Process ids are reused, so a folder left by an earlier crash may have the same name.
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

}  // namespace

const fs::path& ScratchDir() {
  static const Scratch scratch;
  return scratch.dir;
}

void ClearScratch() {
  for (const auto& entry : fs::directory_iterator(ScratchDir())) fs::remove_all(entry.path());
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Require(out.good(), "the fuzz input could be written to the scratch folder");
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Require(bool holds, std::string_view what) {
  if (holds) return;
  // A string_view need not end in a null, so its length is passed along.
  std::fprintf(stderr, "invariant broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace fuzz
