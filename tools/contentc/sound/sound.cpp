/*
 * Makes WAV bytes from sound recipes. SynthesizeWav chains the stages for one recipe: parse,
 * render to doubles, convert to 16-bit samples, encode. SynthesizeAll lists a folder's recipes,
 * sorts them and runs each through that chain, so the first bad recipe ends the whole run with its
 * ContentError.
 */
#include "contentc/sound/sound.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "contentc/content_error.h"
#include "contentc/sound/recipe.h"
#include "contentc/sound/synth.h"
#include "contentc/sound/wav.h"

namespace contentc::sound {
namespace {

namespace fs = std::filesystem;

// Refuses a mix that reaches full scale instead of clamping it. What passes is below 1 in size, so
// the scaled value always fits in 16 bits: 0.5 becomes 16384. The time in the message is index
// over rate, so sample 22050 at 44100 Hz is 0.5 s.
std::vector<int16_t> ToPcm16(const std::vector<double>& mix, int rate, const std::string& nameForErrors) {
  std::vector<int16_t> pcm;
  pcm.reserve(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) {
    if (std::fabs(mix[i]) >= 1) {
      std::ostringstream what;
      what << nameForErrors << ": gain: the mix reaches " << std::fabs(mix[i]) << " of full scale at "
           << double(i) / rate << " s and would clip; lower \"gain\" or give \"peak\"";
      throw ContentError(what.str());
    }
    pcm.push_back(int16_t(std::lround(mix[i] * 32767)));
  }
  return pcm;
}

std::string ReadFile(const fs::path& file) {
  // Binary mode leaves line endings alone, so the byte offset ParseJson reports matches the file
  // on disk.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string() + ": cannot be read");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

nlohmann::json ParseJson(const fs::path& file) {
  // The parse_error handler has to stand first: it derives from the library's general exception,
  // and only it carries the byte offset.
  try {
    return nlohmann::json::parse(ReadFile(file));
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(file.string() + ": not valid JSON at byte " + std::to_string(e.byte) + ": " +
                       e.what());
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(file.string() + ": not valid JSON: " + e.what());
  }
}

}  // namespace

std::string SynthesizeWav(const nlohmann::json& recipe, const std::string& nameForErrors) {
  const Recipe parsed = ParseRecipe(recipe, nameForErrors);
  return EncodeWav(ToPcm16(Render(parsed), parsed.rate, nameForErrors), parsed.rate);
}

std::vector<GeneratedSound> SynthesizeAll(const fs::path& recipesDir) {
  std::error_code error;
  std::vector<fs::path> recipes;
  // The error is tested before the iterator is used, and a failed step ends the loop.
  for (fs::recursive_directory_iterator it(recipesDir, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file() && it->path().extension() == ".json") recipes.push_back(it->path());
  // Without this check a listing cut short would pass as complete, with sounds silently left out.
  if (error)
    throw ContentError(recipesDir.string() + ": the sound recipes cannot be listed: " + error.message());
  // Directory order is unspecified; sorting makes the result's order repeatable.
  std::sort(recipes.begin(), recipes.end());

  std::vector<GeneratedSound> sounds;
  for (const fs::path& file : recipes) {
    fs::path resource = file.lexically_relative(recipesDir);
    resource.replace_extension(".wav");
    // The generic form uses forward slashes on every platform, as resource paths need. Errors name
    // the recipe's own path instead.
    sounds.push_back({resource.generic_string(), SynthesizeWav(ParseJson(file), file.string())});
  }
  return sounds;
}

// Written in the form SynthesizeAll produces, with forward slashes and ".wav", so the two can be
// compared as plain strings.
std::vector<std::string> RequiredSoundPaths() {
  return {// The fight world's effects, by the paths its code plays ("Audio/x.mp3"
          // loads "Audio/x" like any other clip).
          "Audio/click.wav", "Audio/recruit.wav", "Audio/compound.wav", "Audio/new_compound.wav",
          "Audio/letdown.wav", "Audio/pickup.wav", "Audio/cut_to.wav", "Audio/start.wav",
          "Audio/diamond_compound.wav", "Audio/get_diamond.wav", "Audio/goldfly.wav", "Audio/win.wav",
          "Audio/lose.wav",
          // Named by the hero table's attack and death sounds.
          "Audio/Hero/melee_attack.wav", "Audio/Hero/ranged_attack.wav", "Audio/Hero/melee_die.wav",
          "Audio/Hero/ranged_die.wav",
          // The fight world's music.
          "Audio/Music/Music.wav",
          // The merge world's audio-toolkit items, one for each SoundId name.
          "Sound/BGM.wav", "Sound/click.wav", "Sound/bubble.wav", "Sound/step_complete.wav",
          "Sound/mix_animal.wav", "Sound/star3.wav", "Sound/starNext.wav", "Sound/mixEndPanel.wav",
          "Sound/allStar.wav", "Sound/onStar.wav"};
}

}  // namespace contentc::sound
