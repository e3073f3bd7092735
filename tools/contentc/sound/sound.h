#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace contentc::sound {

// A clip for the built-in resources; `path` is relative to the resources
// folder and ends in ".wav" ("Audio/click.wav").
struct GeneratedSound {
  std::string path;
  std::string wav;
};

// A recipe (assets/sounds/README.md) as a mono 16-bit PCM WAV. A recipe that
// is malformed or whose mix would clip throws ContentError naming
// `nameForErrors` and the key.
std::string SynthesizeWav(const nlohmann::json& recipe, const std::string& nameForErrors);

// Every "*.json" recipe below the folder, sorted by path; "Audio/click.json"
// gives "Audio/click.wav". The same recipes give the same bytes.
std::vector<GeneratedSound> SynthesizeAll(const std::filesystem::path& recipesDir);

// Every clip the game plays, as GeneratedSound paths, so the content
// compiler can check a recipe exists for each.
std::vector<std::string> RequiredSoundPaths();

}  // namespace contentc::sound
