/*
 * Turns a recipe's JSON into a checked Recipe, or throws ContentError at the first fault.
 * ParseRecipe reads the top-level keys, rate first because pitch and cutoff limits depend on it,
 * then hands each voice to ParseVoice, whose helpers each read one key or nested object through an
 * ObjectReader. Pattern text becomes a flat list of timed notes, so the renderer never sees
 * tokens. CheckLength runs last, since it needs the loop and the finished voices. The range checks
 * matter later: the renderer divides by and allocates from these values without checking them
 * again.
 */
#include "contentc/sound/recipe.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string_view>

#include "contentc/content_error.h"

namespace contentc::sound {
namespace {

using nlohmann::json;

// Keeps a damaged recipe from asking for gigabytes of samples.
constexpr double kMaxSeconds = 120;

// Stream formatting gives up to six significant digits without trailing zeros, so 0.1 reads "0.1"
// where std::to_string would give "0.100000".
std::string Format(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// A JSON object of the recipe, read key by key; every failure names the
// file and the key's full path ("voices[2].envelope.attack").
class ObjectReader {
 public:
  // Holds references to the value and the file name, so both must outlive the reader; the path is
  // its own copy. The key list is used only during construction.
  ObjectReader(const json& value, std::string path, const std::string& file,
               std::initializer_list<std::string_view> keys)
      : value_(value), path_(std::move(path)), file_(file) {
    if (!value_.is_object()) FailAt(path_, "must be an object");
    // An unknown key is an error because a misspelt optional key would otherwise silently leave
    // its default in force.
    for (auto it = value_.begin(); it != value_.end(); ++it)
      if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
        Fail(it.key(), "is not a key of the recipe language");
  }

  bool Has(std::string_view key) const { return value_.contains(key); }
  // Throws the JSON library's own error for a missing key, without file or path, so callers test
  // Has or call Require first.
  const json& At(std::string_view key) const { return value_.at(key); }
  // The root reader has an empty path, so its keys appear bare: "rate", but "voices[0].gain" for a
  // voice.
  std::string PathOf(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  }
  const std::string& file() const { return file_; }

  [[noreturn]] void Fail(std::string_view key, const std::string& what) const { FailAt(PathOf(key), what); }
  [[noreturn]] void FailAt(const std::string& path, const std::string& what) const {
    throw ContentError(file_ + ": " + (path.empty() ? std::string("the recipe") : path) + ": " + what);
  }

  // Both bounds are inclusive. The key must be present.
  double Number(std::string_view key, double min, double max) const {
    const json& value = At(key);
    if (!value.is_number() || value.get<double>() < min || value.get<double>() > max)
      Fail(key, "must be a number from " + Format(min) + " to " + Format(max) + ", not " + value.dump());
    return value.get<double>();
  }
  // The fallback is returned without a range check, so a caller can pass a value outside the range
  // to mean "not given", as bendTime does with 0.
  double Number(std::string_view key, double min, double max, double fallback) const {
    return Has(key) ? Number(key, min, max) : fallback;
  }
  // Accepts only JSON integers: 4 passes, 4.0 is refused. Returning a double still holds every
  // 32-bit value exactly, which the seed needs.
  double Integer(std::string_view key, double min, double max, double fallback) const {
    if (!Has(key)) return fallback;
    const json& value = At(key);
    if (!value.is_number_integer() || value.get<double>() < min || value.get<double>() > max)
      Fail(key,
           "must be a whole number from " + Format(min) + " to " + Format(max) + ", not " + value.dump());
    return value.get<double>();
  }
  std::string String(std::string_view key) const {
    if (!At(key).is_string()) Fail(key, "must be a string, not " + At(key).dump());
    return At(key).get<std::string>();
  }
  void Require(std::string_view key) const {
    if (!Has(key)) Fail(key, "is missing");
  }

 private:
  const json& value_;
  std::string path_;
  const std::string& file_;
};

Wave ParseWave(const ObjectReader& voice) {
  voice.Require("wave");
  const std::string name = voice.String("wave");
  if (name == "sine") return Wave::kSine;
  if (name == "square") return Wave::kSquare;
  if (name == "triangle") return Wave::kTriangle;
  if (name == "saw") return Wave::kSaw;
  if (name == "noise") return Wave::kNoise;
  voice.Fail("wave", "must be sine, square, triangle, saw or noise, not \"" + name + "\"");
}

// "A4" is 440 Hz; "C#5", "Eb3". Empty when the text names no note.
std::optional<double> NoteFrequency(std::string_view name) {
  // Semitones above C within the octave, indexed by letter from A. Octaves change at C, so A and B
  // are 9 and 11 rather than negative.
  static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = kSemitoneOfLetter[name[0] - 'A'];
  size_t at = 1;
  // A sharp or flat may leave 0 to 11 without wrapping: "Cb4" gives -1 and lands on 59, the same
  // pitch as "B3".
  if (name[at] == '#' || name[at] == 'b') semitone += name[at++] == '#' ? 1 : -1;
  // Exactly one octave digit must remain. The length test comes first, so "C#" stops here without
  // reading past its end.
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return std::nullopt;
  // "A4" gives (4 + 1) * 12 + 9 = 69, hence 440 Hz; "C#5" gives 73, four semitones up, about 554.4
  // Hz.
  const int midi = (name[at] - '0' + 1) * 12 + semitone;
  return 440 * std::exp2((midi - 69) / 12.0);
}

// Each absent key keeps the default from the Envelope struct, so a recipe may set just one of
// them.
Envelope ParseEnvelope(const ObjectReader& voice) {
  Envelope envelope;
  if (!voice.Has("envelope")) return envelope;
  const ObjectReader reader(voice.At("envelope"), voice.PathOf("envelope"), voice.file(),
                            {"attack", "decay", "sustain", "release"});
  envelope.attack = reader.Number("attack", 0, 10, envelope.attack);
  envelope.decay = reader.Number("decay", 0, 10, envelope.decay);
  envelope.sustain = reader.Number("sustain", 0, 1, envelope.sustain);
  envelope.release = reader.Number("release", 0, 10, envelope.release);
  return envelope;
}

Vibrato ParseVibrato(const ObjectReader& voice) {
  if (!voice.Has("vibrato")) return {};
  const ObjectReader reader(voice.At("vibrato"), voice.PathOf("vibrato"), voice.file(), {"rate", "cents"});
  reader.Require("rate");
  reader.Require("cents");
  return {reader.Number("rate", 0.1, 30), reader.Number("cents", 0, 1200)};
}

// A plain number becomes a glide with equal ends, which the filter treats as constant. The minimum
// of 10 Hz keeps a given cutoff distinct from 0, which means no filter, and keeps the glide's
// ratio to / from defined.
Cutoff ParseCutoff(const ObjectReader& voice, std::string_view key, int rate) {
  if (!voice.Has(key)) return {};
  const double nyquist = rate / 2.0;
  if (voice.At(key).is_number()) {
    const double hz = voice.Number(key, 10, nyquist);
    return {hz, hz};
  }
  const ObjectReader reader(voice.At(key), voice.PathOf(key), voice.file(), {"from", "to"});
  reader.Require("from");
  reader.Require("to");
  return {reader.Number("from", 10, nyquist), reader.Number("to", 10, nyquist)};
}

Echo ParseEcho(const ObjectReader& voice) {
  if (!voice.Has("echo")) return {};
  const ObjectReader reader(voice.At("echo"), voice.PathOf("echo"), voice.file(),
                            {"delay", "repeats", "decay"});
  // With "repeats" required, the fallback of 0 below is never used; only "decay" is optional.
  reader.Require("delay");
  reader.Require("repeats");
  return {reader.Number("delay", 0.01, 2), int(reader.Integer("repeats", 1, 16, 0)),
          reader.Number("decay", 0, 1, 0.5)};
}

// The pitch "x" tokens and a single tone play: "freq" in Hz or "note" by
// name. 0 when the voice gives neither.
double ParseBasePitch(const ObjectReader& voice, int rate) {
  // Checked before either key is read, so a voice with both is refused rather than one winning.
  // The 0 returned for neither cannot be mistaken for a pitch: "freq" starts at 1 and a note's
  // frequency is above 0.
  if (voice.Has("freq") && voice.Has("note")) voice.Fail("note", "give \"freq\" or \"note\", not both");
  if (voice.Has("freq")) return voice.Number("freq", 1, rate / 2.0);
  if (!voice.Has("note")) return 0;
  const std::string name = voice.String("note");
  const std::optional<double> hz = NoteFrequency(name);
  if (!hz) voice.Fail("note", "\"" + name + "\" is not a note name like A4, C#5 or Eb3");
  return *hz;
}

std::vector<std::string> PatternTokens(const ObjectReader& voice) {
  const json& pattern = voice.At("pattern");
  std::string text;
  if (pattern.is_string()) {
    text = pattern.get<std::string>();
  } else if (pattern.is_array()) {
    for (size_t i = 0; i < pattern.size(); ++i) {
      if (!pattern[i].is_string())
        voice.FailAt(voice.PathOf("pattern") + "[" + std::to_string(i) + "]", "must be a string");
      // The space keeps the last token of one string from joining the first of the next.
      text += pattern[i].get<std::string>() + " ";
    }
  } else {
    voice.Fail("pattern", "must be a string or an array of strings");
  }
  std::vector<std::string> tokens;
  std::istringstream words(text);
  // Bar marks are dropped here, so they take no time and are not counted in the token numbers of
  // error messages. Only a "|" standing alone counts as one.
  for (std::string token; words >> token;)
    if (token != "|") tokens.push_back(token);
  return tokens;
}

// Each token is one step: a note ("C4"), a chord ("C4+E4+G4"), "x" for the
// voice's own pitch, "." for a rest or "-" to hold the notes before longer.
std::vector<Note> ParsePattern(const ObjectReader& voice, Wave wave, double basePitch) {
  voice.Require("step");
  const double step = voice.Number("step", 0.001, 10);
  const int repeat = int(voice.Integer("repeat", 1, 1000, 1));
  const double gate = voice.Number("gate", 0.01, 4, 1);
  const std::vector<std::string> tokens = PatternTokens(voice);
  // Tested before any note is built, so a large repeat cannot grow the list first. 16 tokens
  // repeated 4 times at a step of 0.125 last 8 s.
  if (double(tokens.size()) * repeat * step > kMaxSeconds)
    voice.Fail("pattern", "lasts " + Format(double(tokens.size()) * repeat * step) +
                              " s; a sound may last at most " + Format(kMaxSeconds) + " s");
  auto fail = [&](size_t index, const std::string& what) {
    voice.Fail("pattern", "token " + std::to_string(index + 1) + " \"" + tokens[index] + "\" " + what);
  };

  std::vector<Note> notes;
  size_t sounding = 0;  // the first note of the chord a "-" holds; notes.size() when none
  for (int pass = 0; pass < repeat; ++pass) {
    for (size_t i = 0; i < tokens.size(); ++i) {
      const std::string& token = tokens[i];
      // Computed from the step's index rather than summed step by step, so rounding errors do not
      // build up over a long pattern.
      const double start = double(size_t(pass) * tokens.size() + i) * step;
      if (token == "-") {
        // True at the very start and after a rest, since "." moves the mark to the end of the list
        // without adding a note.
        if (sounding == notes.size()) fail(i, "holds no note");
        // Extends every note of the chord, not just the last one.
        for (size_t n = sounding; n < notes.size(); ++n) notes[n].gate += step;
        continue;
      }
      sounding = notes.size();
      if (token == ".") continue;
      if (token == "x") {
        // Noise may go without a pitch, because frequency 0 makes it white noise.
        if (basePitch == 0 && wave != Wave::kNoise)
          fail(i, "plays the voice's pitch, but it gives no \"freq\" or \"note\"");
        notes.push_back({start, step, basePitch});
        continue;
      }
      // The loop also runs when from equals the token's size, so a trailing plus as in "C4+"
      // yields an empty name and fails instead of being ignored.
      for (size_t from = 0; from <= token.size();) {
        const size_t to = std::min(token.find('+', from), token.size());
        const std::optional<double> hz = NoteFrequency(std::string_view(token).substr(from, to - from));
        if (!hz) fail(i, "is not a note, a chord like C4+E4+G4, \"x\", \".\" or \"-\"");
        notes.push_back({start, step, *hz});
        from = to + 1;
      }
    }
  }
  // Scaled only after all holds are added, so the factor applies to the whole held time: "C4 - -"
  // at step 0.25 and gate 0.5 sounds for 0.75 * 0.5 = 0.375 s.
  for (Note& note : notes) note.gate *= gate;
  return notes;
}

std::vector<Note> ParseNotes(const ObjectReader& voice, Wave wave, int rate) {
  const double basePitch = ParseBasePitch(voice, rate);
  if (voice.Has("pattern")) {
    if (voice.Has("length")) voice.Fail("length", "a pattern voice times its notes by \"step\"");
    return ParsePattern(voice, wave, basePitch);
  }
  // Pattern-only keys on a single-tone voice would have no effect, so they are refused.
  for (const char* key : {"step", "repeat", "gate"})
    if (voice.Has(key)) voice.Fail(key, "belongs to a \"pattern\" voice");
  if (!voice.Has("length")) voice.FailAt(voice.PathOf("length"), "is missing (or give a \"pattern\")");
  if (basePitch == 0 && wave != Wave::kNoise) voice.Fail("freq", "is missing (or give a \"note\")");
  return {{0, voice.Number("length", 0.001, kMaxSeconds), basePitch}};
}

// The key that raised a note past what the sample rate can carry.
std::string_view PitchKey(const ObjectReader& voice) {
  // The first key present, in this order, takes the blame; "freq" is left when none of them is
  // given.
  for (std::string_view key : {"transpose", "bend", "pattern", "note"})
    if (voice.Has(key)) return key;
  return "freq";
}

Voice ParseVoice(const json& value, size_t index, int rate, const std::string& file) {
  // The list must also hold the keys that the helpers below read from this same reader, or the
  // constructor would reject them.
  const ObjectReader reader(
      value, "voices[" + std::to_string(index) + "]", file,
      {"wave", "gain",  "duty", "bend", "bendTime",  "envelope", "vibrato", "lowpass", "highpass", "echo",
       "seed", "start", "freq", "note", "transpose", "length",   "pattern", "step",    "repeat",   "gate"});
  Voice voice;
  voice.wave = ParseWave(reader);
  voice.gain = reader.Number("gain", 0, 10, 1);
  if (reader.Has("duty") && voice.wave != Wave::kSquare) reader.Fail("duty", "only square waves have a duty");
  voice.duty = reader.Number("duty", 0.01, 0.99, 0.5);
  voice.bendSemitones = reader.Number("bend", -96, 96, 0);
  if (reader.Has("bendTime") && !reader.Has("bend")) reader.Fail("bendTime", "needs a \"bend\"");
  voice.bendTime = reader.Number("bendTime", 0.001, 10, 0);
  voice.envelope = ParseEnvelope(reader);
  voice.vibrato = ParseVibrato(reader);
  voice.lowpass = ParseCutoff(reader, "lowpass", rate);
  voice.highpass = ParseCutoff(reader, "highpass", rate);
  voice.echo = ParseEcho(reader);
  // The default differs from voice to voice, so two noise voices without a seed do not play
  // identical noise. It is never 0, a state the xorshift generator could not leave.
  voice.seed = uint32_t(reader.Integer("seed", 1, 4294967295.0, double(index + 1)));
  voice.start = reader.Number("start", 0, kMaxSeconds, 0);
  voice.notes = ParseNotes(reader, voice.wave, rate);
  // Catches a pattern that is empty or holds only rests. CheckLength relies on it when it takes
  // the last note.
  if (voice.notes.empty()) reader.Fail("pattern", "plays no note");

  const double transpose = std::exp2(reader.Number("transpose", -48, 48, 0) / 12);
  // Only an upward bend raises the peak pitch, so a downward one counts as 0. A 12000 Hz note with
  // a bend of 12 reaches 24000 Hz and is refused at a rate of 44100. Vibrato is not counted; the
  // renderer caps the frequency instead.
  const double highestBend = std::exp2(std::max(voice.bendSemitones, 0.0) / 12);
  for (Note& note : voice.notes) {
    note.frequency *= transpose;
    if (note.frequency * highestBend >= rate / 2.0)
      reader.Fail(PitchKey(reader), "takes a note to " + Format(note.frequency * highestBend) +
                                        " Hz, above half the sample rate");
  }
  return voice;
}

void CheckLength(const Recipe& recipe, const std::string& file) {
  for (size_t i = 0; i < recipe.voices.size(); ++i) {
    const Voice& voice = recipe.voices[i];
    const std::string path = "voices[" + std::to_string(i) + "]";
    // Counts releases and echo, and applies to looped recipes too.
    if (voice.start + voice.Length() > kMaxSeconds)
      throw ContentError(file + ": " + path + ": ends at " + Format(voice.start + voice.Length()) +
                         " s; a sound may last at most " + Format(kMaxSeconds) + " s");
    // Notes are stored in order of start, so the last one starts latest. Tails may run past the
    // loop's end, but a note must begin before it: start 0.5 plus a last note at 1.5 fails for a
    // loop of 2.
    if (recipe.loop && voice.start + voice.notes.back().start >= *recipe.loop)
      throw ContentError(file + ": " + path + ": a note starts at " +
                         Format(voice.start + voice.notes.back().start) + " s, past the end of the loop (" +
                         Format(*recipe.loop) + " s)");
  }
}

}  // namespace

double Voice::NotesLength() const {
  double end = 0;
  // The last note need not end last. "C4 - E4" at step 1 and gate 4 holds C4 until 8 s but E4 only
  // until 6 s, before release.
  for (const Note& note : notes) end = std::max(end, note.start + note.gate + envelope.release);
  return end;
}

double Recipe::Length() const {
  // Tails past the loop do not lengthen the output; the renderer folds them back.
  if (loop) return *loop;
  double end = 0;
  for (const Voice& voice : voices) end = std::max(end, voice.start + voice.Length());
  return end;
}

Recipe ParseRecipe(const json& json, const std::string& nameForErrors) {
  const ObjectReader reader(json, "", nameForErrors, {"rate", "gain", "peak", "loop", "voices"});
  Recipe recipe;
  recipe.rate = int(reader.Integer("rate", 22050, 44100, 44100));
  // The range check above still lets rates between the two through.
  if (recipe.rate != 22050 && recipe.rate != 44100) reader.Fail("rate", "must be 22050 or 44100");
  // Asked of the JSON, because the parsed gain is 1 whether or not the key was given.
  if (reader.Has("gain") && reader.Has("peak")) reader.Fail("peak", "give \"gain\" or \"peak\", not both");
  recipe.gain = reader.Number("gain", 0, 10, 1);
  if (reader.Has("peak")) recipe.peak = reader.Number("peak", 0.01, 0.99);
  if (reader.Has("loop")) recipe.loop = reader.Number("loop", 0.1, kMaxSeconds);
  reader.Require("voices");
  // Spelled in full because the parameter named json hides the alias.
  const nlohmann::json& voices = reader.At("voices");
  if (!voices.is_array() || voices.empty()) reader.Fail("voices", "must be an array of at least one voice");
  for (size_t i = 0; i < voices.size(); ++i)
    recipe.voices.push_back(ParseVoice(voices[i], i, recipe.rate, nameForErrors));
  CheckLength(recipe, nameForErrors);
  return recipe;
}

}  // namespace contentc::sound
