#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace contentc::sound {

// A sound recipe as the synthesiser reads it. The JSON language it is parsed
// from is described in assets/sounds/README.md. Times are in seconds,
// pitches in Hz, levels as linear factors.

enum class Wave { kSine, kSquare, kTriangle, kSaw, kNoise };

struct Envelope {
  double attack = 0.005;
  double decay = 0;
  double sustain = 1;
  double release = 0.02;
};

// A cutoff that glides exponentially from `from` to `to` over the voice's
// notes; 0 leaves the filter out.
struct Cutoff {
  double from = 0;
  double to = 0;
  bool enabled() const { return from > 0; }
};

struct Vibrato {
  double rate = 0;
  double cents = 0;
};

// Copies of the voice, each `delay` later and `decay` times quieter than the
// one before.
struct Echo {
  double delay = 0;
  int repeats = 0;
  double decay = 0.5;
  double tail() const { return delay * repeats; }
};

// One sounding pitch; a chord is several notes with the same start. A noise
// note of frequency 0 is white noise, otherwise noise held for one period.
struct Note {
  double start = 0;  // from the voice's start
  double gate = 0;   // how long the key is held; the release follows
  double frequency = 0;
};

struct Voice {
  Wave wave = Wave::kSine;
  double gain = 1;
  double duty = 0.5;  // square waves only
  double bendSemitones = 0;
  double bendTime = 0;  // 0 bends over each note's gate
  Envelope envelope;
  Vibrato vibrato;
  Cutoff lowpass;
  Cutoff highpass;
  Echo echo;
  uint32_t seed = 1;
  double start = 0;
  std::vector<Note> notes;

  // From the voice's start to the end of its last release, before the echo.
  double NotesLength() const;
  double Length() const { return NotesLength() + echo.tail(); }
};

struct Recipe {
  int rate = 44100;
  double gain = 1;
  std::optional<double> peak;  // scale the mix so its peak is this
  std::optional<double> loop;  // a seamless loop of this length
  std::vector<Voice> voices;

  // The length of the output: the loop's, or where the last voice ends.
  double Length() const;
};

// Throws ContentError naming `nameForErrors` and the key at fault.
Recipe ParseRecipe(const nlohmann::json& json, const std::string& nameForErrors);

}  // namespace contentc::sound
