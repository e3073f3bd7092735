/*
 * Exercises the sound recipe synthesiser end to end: JSON recipes go in, WAV bytes come out, and
 * the bytes are parsed back into samples whose length, loudness and pitch are measured. Small
 * helpers do the parsing and measuring, so the tests state their expectations in seconds, hertz
 * and fractions of full scale. Error tests compare the text of the thrown ContentError, since the
 * file and key it names are part of the contract. Folder tests write recipes to a temporary
 * directory, while the last suite synthesises the project's own recipes once and shares the
 * results between its tests.
 */
#include "contentc/sound/sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "contentc/content_error.h"
#include "engine/audio/audio_clip.h"

namespace {

namespace fs = std::filesystem;
using contentc::ContentError;
using contentc::sound::GeneratedSound;
using contentc::sound::RequiredSoundPaths;
using contentc::sound::SynthesizeAll;
using contentc::sound::SynthesizeWav;
using nlohmann::json;

// GAME_TESTS_DIR is the tests directory, so its parent is the root that holds assets/sounds.
const fs::path kRecipesDir =
    fs::path(GAME_TESTS_DIR).parent_path() / "assets" / "sounds";
// The largest positive 16-bit sample; loudness is expressed as a fraction of it.
constexpr double kFullScale = 32767;

// Reads `size` bytes, at most 4, lowest byte first. The loop runs from the last byte down, so
// bytes 44 AC give 0xAC << 8 | 0x44 = 44100. at() throws when the text is too short instead of
// reading past its end.
uint32_t LittleEndian(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | uint8_t(bytes.at(at + size_t(i)));
  return value;
}

// A decoded mono clip. One sample is one frame, so the duration is the sample count over the rate:
// 5292 samples at 44100 are 0.12 s. The rate must be set before seconds() is called.
struct Pcm {
  int rate = 0;
  std::vector<int16_t> samples;
  double seconds() const { return double(samples.size()) / rate; }
};

// Checks every header field of the mono 16-bit PCM layout, then reads the
// samples.
Pcm ReadWav(const std::string& wav) {
  // The checks are EXPECT rather than ASSERT because a fatal assertion needs a function returning
  // void, and this one returns the clip.
  EXPECT_GE(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // The RIFF size leaves out its own first 8 bytes, and the data size leaves out the whole 44-byte
  // header. For 5292 samples the data is 10584 bytes, the file 10628 and the RIFF size 10620.
  EXPECT_EQ(LittleEndian(wav, 4, 4), wav.size() - 8);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(LittleEndian(wav, 16, 4), 16u);
  EXPECT_EQ(LittleEndian(wav, 20, 2), 1u) << "PCM";
  EXPECT_EQ(LittleEndian(wav, 22, 2), 1u) << "mono";
  Pcm pcm;
  pcm.rate = int(LittleEndian(wav, 24, 4));
  EXPECT_EQ(LittleEndian(wav, 28, 4), uint32_t(pcm.rate) * 2) << "byte rate";
  EXPECT_EQ(LittleEndian(wav, 32, 2), 2u) << "block align";
  EXPECT_EQ(LittleEndian(wav, 34, 2), 16u) << "bits";
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(LittleEndian(wav, 40, 4), wav.size() - 44);
  // The cast to int16_t restores the sign: bytes FF FF read as 65535 and become -1.
  for (size_t at = 44; at + 1 < wav.size(); at += 2) pcm.samples.push_back(int16_t(LittleEndian(wav, at, 2)));
  return pcm;
}

// The file name serves error messages; these tests expect no error from the recipe.
Pcm Synthesize(const json& recipe) { return ReadWav(SynthesizeWav(recipe, "test.json")); }

// Root mean square of the samples in [from, to), as a fraction of full scale: a full-scale square
// wave gives 1, a full-scale sine about 0.71. The indices are not checked, so `to` may not exceed
// the sample count; an empty range gives 0. Each product is taken in double because a sum of
// 16-bit squares soon overflows an int.
double Rms(const std::vector<int16_t>& samples, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
  return to > from ? std::sqrt(sum / double(to - from)) / kFullScale : 0;
}
// The same measure with the range in seconds; the first argument's type picks the overload.
double Rms(const Pcm& pcm, double from, double to) {
  return Rms(pcm.samples, size_t(from * pcm.rate), size_t(to * pcm.rate));
}

// Widening to int before abs matters for -32768, whose magnitude 32768 does not fit in 16 bits.
int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

// A sustained tone's pitch from its rising zero crossings between two times.
double MeasuredPitch(const Pcm& pcm, double from, double to) {
  // Each cycle crosses zero upwards once, so crossings per second are hertz. Starting one sample
  // late keeps i - 1 inside the window. The count is whole, so the result moves in steps of 1 /
  // (to - from): 1 Hz over a second, but 5 Hz over 0.2 s.
  int crossings = 0;
  for (size_t i = size_t(from * pcm.rate) + 1; i < size_t(to * pcm.rate); ++i)
    crossings += pcm.samples[i - 1] < 0 && pcm.samples[i] >= 0;
  return crossings / (to - from);
}

// The largest jump between neighbouring samples that is still ordinary for
// this clip: the 99th percentile.
int OrdinaryStep(const std::vector<int16_t>& samples) {
  // Needs at least two samples, or there is no step to pick. For 44100 samples there are 44099
  // steps and the one at index 43658 is returned; nth_element puts it in place without sorting the
  // rest.
  std::vector<int> steps;
  for (size_t i = 1; i < samples.size(); ++i) steps.push_back(std::abs(samples[i] - samples[i - 1]));
  std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 99 / 100), steps.end());
  return steps[steps.size() * 99 / 100];
}

// One voice, quiet enough that overlapping notes never clip.
json Tone(json voice) {
  // emplace leaves an existing key alone, so a voice that brings its own wave or gain keeps it and
  // these are only defaults.
  voice.emplace("wave", "sine");
  voice.emplace("gain", 0.4);
  return {{"voices", {voice}}};
}

TEST(SoundWav, HeaderDescribesMonoPcmAtTheRecipesRate) {
  for (int rate : {44100, 22050}) {
    json recipe = Tone({{"freq", 440}, {"length", 0.1}});
    recipe["rate"] = rate;
    const Pcm pcm = Synthesize(recipe);
    EXPECT_EQ(pcm.rate, rate);
    // The tone lasts 0.1 s and the default release adds 0.02 s: 5292 samples at 44100, 2646 at
    // 22050.
    EXPECT_EQ(pcm.samples.size(), size_t(std::lround(0.12 * rate)));
  }
}

TEST(SoundWav, EngineDecodesTheClipAtItsLength) {
  for (int rate : {44100, 22050}) {
    json recipe = Tone({{"note", "A4"}, {"length", 0.5}});
    recipe["rate"] = rate;
    const auto clip = engine::AudioClip::Decode(SynthesizeWav(recipe, "test.json"), "Audio/test");
    ASSERT_FALSE(clip->empty());
    // 0.5 s of tone plus the 0.02 s default release, whichever rate the file was written at.
    EXPECT_NEAR(clip->length(), 0.52, 1e-3);
    EXPECT_GT(Peak(clip->samples()), 1000);
  }
}

TEST(SoundSynth, LengthFollowsTheRecipe) {
  const json release = {{"attack", 0}, {"release", 0.05}};
  // Expected lengths are where the last sound dies away. The pattern "x - . x" repeated twice is 8
  // steps, 0.8 s, plus a release of 0.05. In the bars case "|" takes no step and the trailing rest
  // is silent, but the last note fills the third step: 0.3 + 0.02. The echo case adds 3 delays of
  // 0.2 to 0.12. With a loop, the loop length alone decides.
  const struct {
    const char* name;
    json recipe;
    double seconds;
  } cases[] = {
      {"one tone: length and release", Tone({{"freq", 300}, {"length", 0.2}, {"envelope", release}}), 0.25},
      {"a late start", Tone({{"freq", 300}, {"length", 0.2}, {"start", 0.3}, {"envelope", release}}), 0.55},
      {"pattern: steps, holds and repeats",
       Tone({{"note", "C4"}, {"pattern", "x - . x"}, {"step", 0.1}, {"repeat", 2}, {"envelope", release}}),
       0.85},
      {"pattern as bars", Tone({{"note", "C4"}, {"pattern", {"x x", "| x ."}}, {"step", 0.1}}), 0.32},
      {"echo tail", Tone({{"freq", 300}, {"length", 0.1}, {"echo", {{"delay", 0.2}, {"repeats", 3}}}}), 0.72},
      {"the longest voice",
       {{"voices",
         {{{"wave", "noise"}, {"length", 0.4}, {"gain", 0.4}},
          {{"wave", "saw"}, {"freq", 99}, {"length", 0.1}, {"gain", 0.4}}}}},
       0.42},
      {"a loop ignores its tails",
       {{"loop", 1}, {"voices", {{{"wave", "sine"}, {"freq", 200}, {"length", 1.5}, {"gain", 0.4}}}}},
       1},
  };
  for (const auto& c : cases) {
    const Pcm pcm = Synthesize(c.recipe);
    EXPECT_EQ(pcm.samples.size(), size_t(std::lround(c.seconds * pcm.rate))) << c.name;
  }
}

// A semitone changes the pitch by about 6 percent, so the 1 percent tolerance catches a note that
// is off by one. A transpose of 12 semitones doubles the frequency and -12 halves it.
TEST(SoundSynth, NoteNamesAndTransposeGiveTheirPitch) {
  const struct {
    json voice;
    double hz;
  } cases[] = {
      {{{"note", "A4"}}, 440},
      {{{"note", "C5"}}, 523.25},
      {{{"note", "F#3"}}, 185.00},
      {{{"note", "Bb2"}}, 116.54},
      {{{"note", "A4"}, {"transpose", 12}}, 880},
      {{{"freq", 1000}, {"transpose", -12}}, 500},
  };
  for (const auto& c : cases) {
    json voice = c.voice;
    // A whole second makes the crossing count read directly as hertz, fine enough for 1 percent of
    // the lowest note, 116.54 Hz.
    voice["length"] = 1;
    const Pcm pcm = Synthesize(Tone(voice));
    EXPECT_NEAR(MeasuredPitch(pcm, 0, 1), c.hz, c.hz * 0.01) << c.voice.dump();
  }
}

TEST(SoundSynth, PatternPlaysEachTokenOnItsStep) {
  const Pcm pcm = Synthesize(Tone({{"note", "A4"},
                                   {"pattern", "x . x - C5+E5 ."},
                                   {"step", 0.1},
                                   {"envelope", {{"attack", 0}, {"release", 0}}}}));
  // Fatal, because the windows below index the samples without a bounds check.
  ASSERT_NEAR(pcm.seconds(), 0.5, 1e-3);  // the trailing rest adds no sound
  // A sine at gain 0.4 has an RMS of about 0.28, so 0.2 separates sounding from silent with room
  // to spare. The windows stay 0.01 s away from the step edges, so a sample of rounding there
  // cannot matter.
  const double on = 0.2, off = 1e-4;
  EXPECT_GT(Rms(pcm, 0.01, 0.09), on);
  EXPECT_LT(Rms(pcm, 0.11, 0.19), off);
  EXPECT_GT(Rms(pcm, 0.21, 0.39), on) << "held over two steps";
  EXPECT_GT(Rms(pcm, 0.41, 0.49), on) << "the chord";
}

TEST(SoundSynth, GateShortensEveryNote) {
  // Half of each 0.2 s step sounds: the notes run from 0 to 0.1 and from 0.2 to 0.3, with silence
  // between them. The zero release keeps a tail from leaking into the silent window.
  const Pcm pcm = Synthesize(Tone({{"freq", 400},
                                   {"pattern", "x x"},
                                   {"step", 0.2},
                                   {"gate", 0.5},
                                   {"envelope", {{"attack", 0}, {"release", 0}}}}));
  EXPECT_GT(Rms(pcm, 0.01, 0.09), 0.2);
  EXPECT_LT(Rms(pcm, 0.11, 0.19), 1e-4);
  EXPECT_GT(Rms(pcm, 0.21, 0.29), 0.2);
}

TEST(SoundSynth, BendGlidesThenHolds) {
  const Pcm pcm = Synthesize(Tone({{"freq", 440}, {"bend", 12}, {"bendTime", 0.2}, {"length", 1}}));
  // After the glide the pitch must hold at an octave above 440, which is 880. Over 0.7 s one
  // crossing is worth about 1.4 Hz, well within the tolerance of 9.
  EXPECT_NEAR(MeasuredPitch(pcm, 0.3, 1), 880, 9);
  // The average pitch during the glide lies between the two ends: about 635 Hz for a glide even in
  // semitones, 660 for one even in hertz. Jumping straight to 880 or staying at 440 falls outside
  // the bounds.
  const double gliding = MeasuredPitch(pcm, 0, 0.2);
  EXPECT_GT(gliding, 600);
  EXPECT_LT(gliding, 700);
}

TEST(SoundSynth, FiltersTakeAwayTheirSideOfTheSpectrum) {
  // Measuring from 0.05 to 0.45 s leaves out the attack and the release, so the filters alone
  // account for the difference.
  const double whiteNoise = Rms(Synthesize(Tone({{"wave", "noise"}, {"length", 0.5}})), 0.05, 0.45);
  const double lowPassed =
      Rms(Synthesize(Tone({{"wave", "noise"}, {"length", 0.5}, {"lowpass", 500}})), 0.05, 0.45);
  EXPECT_LT(lowPassed, whiteNoise * 0.3);
  // The lower bound fails a filter that silences the noise altogether.
  EXPECT_GT(lowPassed, whiteNoise * 0.05);
  const double lowTone = Rms(Synthesize(Tone({{"freq", 100}, {"length", 0.5}})), 0.05, 0.45);
  const double highPassed =
      Rms(Synthesize(Tone({{"freq", 100}, {"length", 0.5}, {"highpass", 3000}})), 0.05, 0.45);
  EXPECT_LT(highPassed, lowTone * 0.1);
}

TEST(SoundSynth, EchoRepeatsTheVoiceQuieterEachTime) {
  const Pcm pcm = Synthesize(Tone({{"freq", 500},
                                   {"length", 0.1},
                                   {"envelope", {{"attack", 0}, {"release", 0}}},
                                   {"echo", {{"delay", 0.2}, {"repeats", 2}, {"decay", 0.5}}}}));
  // With no attack or release the echoes are plain scaled copies, starting at 0.2 and 0.4 s. A
  // decay of 0.5 applies once per repeat, giving 0.5 and then 0.25 of the dry level, and the gap
  // between 0.1 and 0.2 s stays silent.
  const double dry = Rms(pcm, 0.01, 0.09);
  EXPECT_LT(Rms(pcm, 0.11, 0.19), 1e-4);
  EXPECT_NEAR(Rms(pcm, 0.21, 0.29), dry * 0.5, dry * 0.02);
  EXPECT_NEAR(Rms(pcm, 0.41, 0.49), dry * 0.25, dry * 0.02);
}

TEST(SoundSynth, PeakScalesTheMixAndAnyWaveStaysBelowFullScale) {
  for (const char* wave : {"sine", "square", "triangle", "saw", "noise"}) {
    // The second voice has a gain of 4, so the raw mix would go far past full scale. "peak" scales
    // the finished mix instead, and the loudest sample must land within 2 of 0.8 x 32767, about
    // 26214.
    const Pcm pcm = Synthesize({{"peak", 0.8},
                                {"voices",
                                 {{{"wave", wave}, {"freq", 3000}, {"length", 0.3}},
                                  {{"wave", wave}, {"freq", 3100}, {"length", 0.3}, {"gain", 4}}}}});
    EXPECT_NEAR(Peak(pcm.samples), 0.8 * kFullScale, 2) << wave;
  }
}

TEST(SoundSynth, MixThatWouldClipIsAnError) {
  // Two identical square waves stay in phase and add up to 0.7 + 0.7 = 1.4 times full scale. A
  // fixed "gain" must be refused here, not silently clipped.
  const json recipe = {{"gain", 1},
                       {"voices",
                        {{{"wave", "square"}, {"freq", 200}, {"length", 0.2}, {"gain", 0.7}},
                         {{"wave", "square"}, {"freq", 200}, {"length", 0.2}, {"gain", 0.7}}}}};
  try {
    SynthesizeWav(recipe, "loud.json");
    FAIL() << "no error";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("loud.json: gain:"), std::string::npos) << e.what();
  }
}

TEST(SoundSynth, NoiseIsTheSameEveryTimeAndFollowsItsSeed) {
  auto noise = [](json seed) {
    json voice = {{"wave", "noise"}, {"length", 0.3}, {"lowpass", 3000}};
    // A null seed leaves the key out, which is how the default seed is tested.
    if (!seed.is_null()) voice["seed"] = seed;
    return SynthesizeWav({{"voices", {voice}}}, "noise.json");
  };
  EXPECT_EQ(noise(nullptr), noise(nullptr));
  EXPECT_EQ(noise(nullptr), noise(1)) << "the first voice's seed is 1";
  // Without this check a generator that ignored its seed would pass the two comparisons above.
  EXPECT_NE(noise(1), noise(2));
  const Pcm pcm = ReadWav(noise(5));
  EXPECT_GT(Rms(pcm, 0.05, 0.25), 0.05);
  double sum = 0;
  for (int16_t s : pcm.samples) sum += s;
  // The mean of the samples must stay under 2 percent of full scale, as an offset would use up
  // headroom and click at the clip's ends.
  EXPECT_LT(std::fabs(sum / double(pcm.samples.size())) / kFullScale, 0.02) << "noise has no offset";
}

// What rings past a loop's end must come back at its start, exactly as the
// same voice would sound without the loop.
TEST(SoundSynth, LoopFoldsItsTailOntoTheStart) {
  const json voice = {{"wave", "triangle"},
                      {"freq", 330},
                      {"start", 0.9},
                      {"length", 0.3},
                      {"envelope", {{"attack", 0.01}, {"release", 0.1}}}};
  // The voice ends at 0.9 + 0.3 + 0.1 = 1.3 s, so in the one-second loop its last 0.3 s, 13230
  // samples, must be added onto the start.
  const Pcm loop = Synthesize({{"loop", 1}, {"voices", {voice}}});
  const Pcm once = Synthesize({{"voices", {voice}}});
  ASSERT_EQ(loop.samples.size(), 44100u);
  ASSERT_EQ(once.samples.size(), size_t(std::lround(1.3 * 44100)));
  const size_t length = loop.samples.size();
  for (size_t i = 0; i < length; ++i) {
    // Past the end of the unlooped clip there is nothing left to fold, so the tail is 0. The
    // tolerance of 1 allows for the clips being rounded to 16 bits separately.
    const int tail = i + length < once.samples.size() ? once.samples[i + length] : 0;
    ASSERT_NEAR(loop.samples[i], once.samples[i] + tail, 1) << "sample " << i;
  }
  // When the loop repeats, the last sample is followed by the first; a jump no larger than an
  // ordinary step is not heard as a click.
  EXPECT_LE(std::abs(loop.samples.back() - loop.samples.front()), OrdinaryStep(loop.samples));
}

TEST(SoundRecipe, MistakesNameTheFileAndTheKey) {
  // Starts from a valid voice and lets `extra` replace or add keys, so each case has one mistake.
  // voice({}) passes null, which update() would reject, hence the test for an object.
  auto voice = [](json extra) {
    json v = {{"wave", "sine"}, {"freq", 440}, {"length", 0.1}};
    if (extra.is_object()) v.update(extra);
    return json{{"voices", {v}}};
  };
  // The limits are hit on purpose: 10 s x 1000 repeats is 10000 s, and a start at 100 with 0.1 +
  // 0.02 s of sound and 16 echoes of 2 s ends at 132.12 s. In the loop case the third note starts
  // exactly at 1 s, which already counts as past the end. Tokens are counted from 1 in the
  // messages, array elements from 0.
  const struct {
    json recipe;
    const char* message;
  } cases[] = {
      {json::array(), "bad.json: the recipe: must be an object"},
      {json::object(), "bad.json: voices: is missing"},
      {{{"voices", json::array()}}, "bad.json: voices: must be an array of at least one voice"},
      {{{"volume", 1}, {"voices", voice({})["voices"]}}, "bad.json: volume: is not a key"},
      {{{"rate", 48000}, {"voices", voice({})["voices"]}}, "bad.json: rate:"},
      {{{"gain", 1}, {"peak", 0.5}, {"voices", voice({})["voices"]}},
       "bad.json: peak: give \"gain\" or \"peak\""},
      {{{"voices", {{{"freq", 440}, {"length", 0.1}}}}}, "bad.json: voices[0].wave: is missing"},
      {voice({{"wave", "sinus"}}), "bad.json: voices[0].wave: must be sine, square"},
      {voice({{"volume", 2}}), "bad.json: voices[0].volume: is not a key"},
      {voice({{"envelope", {{"attack", -1}}}}),
       "bad.json: voices[0].envelope.attack: must be a number from 0"},
      {voice({{"envelope", {{"sustain", "full"}}}}), "bad.json: voices[0].envelope.sustain:"},
      {voice({{"envelope", {{"hold", 1}}}}), "bad.json: voices[0].envelope.hold: is not a key"},
      {voice({{"vibrato", {{"rate", 5}}}}), "bad.json: voices[0].vibrato.cents: is missing"},
      {voice({{"echo", {{"delay", 0.1}, {"repeats", 0}}}}),
       "bad.json: voices[0].echo.repeats: must be a whole"},
      {voice({{"lowpass", {{"from", 100}}}}), "bad.json: voices[0].lowpass.to: is missing"},
      {voice({{"highpass", 30000}}), "bad.json: voices[0].highpass:"},
      {voice({{"freq", 30000}}), "bad.json: voices[0].freq:"},
      {{{"voices", {{{"wave", "sine"}, {"note", "H4"}, {"length", 0.1}}}}},
       "bad.json: voices[0].note: \"H4\" is not a note name"},
      {voice({{"note", "A4"}}), "bad.json: voices[0].note: give \"freq\" or \"note\""},
      {voice({{"duty", 0.3}}), "bad.json: voices[0].duty: only square waves"},
      {voice({{"seed", 0}}), "bad.json: voices[0].seed:"},
      {voice({{"bendTime", 0.1}}), "bad.json: voices[0].bendTime: needs a \"bend\""},
      {voice({{"bend", 96}}), "bad.json: voices[0].bend: takes a note to"},
      {voice({{"length", 500}}), "bad.json: voices[0].length:"},
      {voice({{"step", 0.1}}), "bad.json: voices[0].step: belongs to a \"pattern\" voice"},
      {voice({{"pattern", "A4"}, {"step", 0.1}}), "bad.json: voices[0].length: a pattern voice"},
      {{{"voices", {{{"wave", "sine"}, {"length", 0.1}}}}}, "bad.json: voices[0].freq: is missing"},
      {{{"voices", {{{"wave", "sine"}, {"pattern", "A4"}}}}}, "bad.json: voices[0].step: is missing"},
      {{{"voices", {{{"wave", "sine"}, {"pattern", "A4 H4"}, {"step", 0.1}}}}},
       "bad.json: voices[0].pattern: token 2 \"H4\" is not a note"},
      {{{"voices", {{{"wave", "sine"}, {"pattern", "A4+C5+"}, {"step", 0.1}}}}},
       "bad.json: voices[0].pattern: token 1 \"A4+C5+\" is not a note"},
      {{{"voices", {{{"wave", "sine"}, {"pattern", ". - A4"}, {"step", 0.1}}}}},
       "bad.json: voices[0].pattern: token 2 \"-\" holds no note"},
      {{{"voices", {{{"wave", "sine"}, {"pattern", "x"}, {"step", 0.1}}}}},
       "bad.json: voices[0].pattern: token 1 \"x\" plays the voice's pitch"},
      {{{"voices", {{{"wave", "sine"}, {"pattern", ". ."}, {"step", 0.1}}}}},
       "bad.json: voices[0].pattern: plays no note"},
      {{{"voices", {{{"wave", "sine"}, {"pattern", {"A4", 3}}, {"step", 0.1}}}}},
       "bad.json: voices[0].pattern[1]: must be a string"},
      {{{"voices", {{{"wave", "sine"}, {"pattern", "A4"}, {"step", 0.1}, {"repeat", 1.5}}}}},
       "bad.json: voices[0].repeat: must be a whole number"},
      {{{"voices", {{{"wave", "sine"}, {"pattern", "A4"}, {"step", 10}, {"repeat", 1000}}}}},
       "bad.json: voices[0].pattern: lasts 10000 s; a sound may last at most 120 s"},
      {voice({{"start", 100}, {"echo", {{"delay", 2}, {"repeats", 16}}}}),
       "bad.json: voices[0]: ends at 132.12 s"},
      {{{"loop", 1}, {"voices", {{{"wave", "sine"}, {"pattern", "A4 A4 A4"}, {"step", 0.5}}}}},
       "bad.json: voices[0]: a note starts at 1 s, past the end of the loop (1 s)"},
  };
  for (const auto& c : cases) {
    try {
      SynthesizeWav(c.recipe, "bad.json");
      ADD_FAILURE() << "no error for " << c.recipe.dump();
    } catch (const ContentError& e) {
      // rfind with position 0 matches only at the beginning, so a case may give just the start of
      // the message.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what() << "\nfor " << c.recipe.dump();
    }
  }
}

// A recipes folder of the test's own.
class SoundFolderTest : public ::testing::Test {
 protected:
  SoundFolderTest() {
    // The process id and the test name keep parallel runs and tests out of each other's folders.
    root_ = fs::temp_directory_path() / ("sound-recipes-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left. The folder itself is
    // created by the first Write.
    fs::remove_all(root_);
  }
  ~SoundFolderTest() override { fs::remove_all(root_); }
  void Write(const std::string& relative, const std::string& text) const {
    fs::create_directories((root_ / relative).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // folder is read.
    std::ofstream(root_ / relative) << text;
  }
  fs::path root_;
};

TEST_F(SoundFolderTest, EveryRecipeBecomesAWavAtItsPathSortedAndRepeatable) {
  const std::string tone = R"({"voices": [{"wave": "noise", "length": 0.05}]})";
  Write("b.json", tone);
  Write("Audio/Music/Music.json", tone);
  Write("Audio/a.json", R"({"voices": [{"wave": "sine", "freq": 500, "length": 0.05}]})");
  // A file without the .json extension must be passed over, not reported as a bad recipe.
  Write("README.md", "not a recipe");
  const std::vector<GeneratedSound> sounds = SynthesizeAll(root_);
  std::vector<std::string> paths;
  for (const GeneratedSound& sound : sounds) paths.push_back(sound.path);
  // The order is by byte value, so the capital M of "Music" comes before the small "a".
  EXPECT_EQ(paths, (std::vector<std::string>{"Audio/Music/Music.wav", "Audio/a.wav", "b.wav"}));
  // Another file name gives the same bytes: the name does not seed the noise or end up in the WAV.
  EXPECT_EQ(sounds[0].wav, SynthesizeWav(json::parse(tone), "x"));
  const std::vector<GeneratedSound> again = SynthesizeAll(root_);
  for (size_t i = 0; i < sounds.size(); ++i) EXPECT_EQ(sounds[i].wav, again[i].wav) << sounds[i].path;
}

TEST_F(SoundFolderTest, BrokenJsonNamesTheFileAndTheByte) {
  Write("Audio/ok.json", R"({"voices": [{"wave": "noise", "length": 0.05}]})");
  // The closing "]}" is left out. The text is 45 bytes long, so the parser gives up at byte 46,
  // just past its end.
  Write("Audio/broken.json", R"({"voices": [{"wave": "noise", "length": 0.05})");
  try {
    SynthesizeAll(root_);
    FAIL() << "no error";
  } catch (const ContentError& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.rfind((root_ / "Audio/broken.json").string() + ": not valid JSON at byte 46", 0), 0u)
        << message;
  }
}

TEST_F(SoundFolderTest, BadRecipeInAFolderNamesItsFile) {
  Write("Sound/click.json", R"({"voices": [{"wave": "sine", "length": 0.05}]})");
  try {
    SynthesizeAll(root_);
    FAIL() << "no error";
  } catch (const ContentError& e) {
    // The whole message is compared: the full path of the recipe comes first, then the key.
    EXPECT_EQ(std::string(e.what()),
              (root_ / "Sound/click.json").string() + ": voices[0].freq: is missing (or give a \"note\")");
  }
}

TEST_F(SoundFolderTest, MissingFolderIsAnError) {
  // Neither the folder nor its parent exists here, as this test writes nothing.
  EXPECT_THROW(SynthesizeAll(root_ / "nowhere"), ContentError);
}

TEST(SoundRequired, ListsEveryClipOnceAsAWav) {
  const std::vector<std::string> paths = RequiredSoundPaths();
  // A set drops duplicates, so equal sizes mean that no path is listed twice.
  EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size());
  for (const std::string& path : paths) EXPECT_TRUE(path.ends_with(".wav")) << path;
  for (const char* path : {"Audio/click.wav", "Audio/get_diamond.wav", "Audio/Music/Music.wav",
                           "Audio/Hero/ranged_die.wav", "Sound/BGM.wav", "Sound/onStar.wav"})
    EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end()) << path;
}

TEST(SoundRequired, EveryRequiredClipHasARecipe) {
  for (std::string path : RequiredSoundPaths()) {
    // Maps a clip to its source: "Audio/click.wav" needs assets/sounds/Audio/click.json.
    const fs::path recipe = kRecipesDir / fs::path(path).replace_extension(".json");
    EXPECT_TRUE(fs::is_regular_file(recipe)) << recipe;
  }
}

// The authored recipes, synthesised once for the checks below.
class AuthoredSoundsTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test. The loop takes non-const references so that the WAV
  // bytes are moved into the map, not copied.
  static void SetUpTestSuite() {
    for (GeneratedSound& sound : SynthesizeAll(kRecipesDir))
      sounds_.emplace(sound.path, std::move(sound.wav));
  }
  static bool IsMusic(const std::string& path) {
    return path == "Audio/Music/Music.wav" || path == "Sound/BGM.wav";
  }
  // WAV bytes by clip path. Static because googletest builds a new fixture object for every test;
  // the tests must only read it.
  static inline std::map<std::string, std::string> sounds_;
};

TEST_F(AuthoredSoundsTest, EffectsAreShortAudibleAndNeverClip) {
  // Also keeps the loop below from passing on an empty map.
  ASSERT_GE(sounds_.size(), RequiredSoundPaths().size());
  for (const auto& [path, wav] : sounds_) {
    const Pcm pcm = ReadWav(wav);
    // Strictly below full scale, so a single sample pinned at 32767 fails the clip.
    EXPECT_LT(Peak(pcm.samples), kFullScale) << path;
    EXPECT_GT(Rms(pcm.samples, 0, pcm.samples.size()), 0.03) << path << " is too quiet";
    if (!IsMusic(path)) {
      EXPECT_LT(pcm.seconds(), 1.5) << path;
    }
    EXPECT_FALSE(engine::AudioClip::Decode(wav, path)->empty()) << path;
  }
}

TEST_F(AuthoredSoundsTest, MusicLoopsLastBetweenTwentyAndFortySecondsAndJoinSmoothly) {
  for (const char* path : {"Audio/Music/Music.wav", "Sound/BGM.wav"}) {
    ASSERT_TRUE(sounds_.contains(path)) << path;
    const Pcm pcm = ReadWav(sounds_.at(path));
    EXPECT_GE(pcm.seconds(), 20) << path;
    EXPECT_LE(pcm.seconds(), 40) << path;
    // The seam between the last and first samples may not jump more than the tune itself
    // ordinarily does.
    EXPECT_LE(std::abs(pcm.samples.back() - pcm.samples.front()), OrdinaryStep(pcm.samples)) << path;
    // Both ends carry the tune: no fade that would dip at every repeat.
    const size_t second = size_t(pcm.rate);
    const double whole = Rms(pcm.samples, 0, pcm.samples.size());
    EXPECT_GT(Rms(pcm.samples, 0, second), whole / 2) << path;
    // The first and last seconds must each reach half the loudness of the whole clip.
    EXPECT_GT(Rms(pcm.samples, pcm.samples.size() - second, pcm.samples.size()), whole / 2) << path;
  }
}

}  // namespace
