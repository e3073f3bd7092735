#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// What every fuzz target shares: a scratch folder for parsers that read
// files, and invariant checks that survive release builds.
namespace fuzz {

// This process's own folder, under $FUZZ_SCRATCH_ROOT when set, else on a
// memory file system when there is one. Made on first use, removed at exit.
const std::filesystem::path& ScratchDir();

// Empties the scratch folder, so that files one input leaves behind (moved
// aside copies, temporary files) cannot change how the next one runs.
void ClearScratch();

void WriteFile(const std::filesystem::path& path, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& path);

// Aborts with `what` when an invariant of the parser under test does not
// hold, so the fuzzer keeps the input as a crash.
void Require(bool holds, std::string_view what);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
