#include "contentc/sound/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace contentc::sound {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

size_t Samples(double seconds, int rate) { return size_t(std::llround(seconds * rate)); }

// Xorshift: the same seed gives the same noise on every machine and build.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ / 2147483647.5 - 1;
  }

 private:
  uint32_t state_;
};

// Rounds off the jump of a saw or square edge so high notes do not alias
// into a harsh buzz.
double PolyBlep(double phase, double step) {
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1;
  }
  if (phase > 1 - step) {
    const double t = (phase - 1) / step;
    return t * t + t + t + 1;
  }
  return 0;
}

// One period spans phase 0 to 1. Every wave starts at or near 0 and has no
// offset, so notes start and end without a click.
double Oscillate(Wave wave, double phase, double step, double duty) {
  switch (wave) {
    case Wave::kSine:
      return std::sin(kTwoPi * phase);
    case Wave::kTriangle:
      return 1 - 4 * std::fabs(std::fmod(phase + 0.25, 1.0) - 0.5);
    case Wave::kSaw:
      return 2 * phase - 1 - PolyBlep(phase, step);
    case Wave::kSquare: {
      const double edges = PolyBlep(phase, step) - PolyBlep(std::fmod(phase + 1 - duty, 1.0), step);
      return (phase < duty ? 1 : -1) + edges - (2 * duty - 1);
    }
    case Wave::kNoise:
      break;
  }
  return 0;
}

// Decay and release fall on a curve rather than a straight line: plucks
// and bells sound struck instead of faded.
double EnvelopeLevel(const Envelope& envelope, double time, double gate) {
  auto held = [&envelope](double t) {
    if (t < envelope.attack) return t / envelope.attack;
    if (t < envelope.attack + envelope.decay) {
      const double left = 1 - (t - envelope.attack) / envelope.decay;
      return envelope.sustain + (1 - envelope.sustain) * left * left;
    }
    return envelope.sustain;
  };
  if (time < gate) return held(time);
  if (envelope.release <= 0) return 0;
  const double left = 1 - (time - gate) / envelope.release;
  return left <= 0 ? 0 : held(gate) * left * left;
}

void RenderNote(const Voice& voice, const Note& note, int rate, Noise& noise, std::vector<double>& out) {
  const size_t begin = Samples(note.start, rate);
  const size_t end = std::min(out.size(), begin + Samples(note.gate + voice.envelope.release, rate));
  const double bendTime = voice.bendTime > 0 ? voice.bendTime : note.gate;
  const bool whiteNoise = voice.wave == Wave::kNoise && note.frequency == 0;
  double phase = 0;
  double held = voice.wave == Wave::kNoise ? noise.Next() : 0;
  for (size_t at = begin; at < end; ++at) {
    const double time = double(at - begin) / rate;
    double semitones = voice.bendSemitones * std::min(time / bendTime, 1.0);
    if (voice.vibrato.cents > 0)
      semitones += voice.vibrato.cents / 100 * std::sin(kTwoPi * voice.vibrato.rate * time);
    const double frequency = std::min(note.frequency * std::exp2(semitones / 12), rate / 2.0);
    const double step = frequency / rate;
    const double value = voice.wave == Wave::kNoise ? held : Oscillate(voice.wave, phase, step, voice.duty);
    out[at] += value * EnvelopeLevel(voice.envelope, time, note.gate);
    phase += step;
    const bool wrapped = phase >= 1;
    if (wrapped) phase -= 1;
    if (whiteNoise || (wrapped && voice.wave == Wave::kNoise)) held = noise.Next();
  }
}

// A one-pole low-pass, or the high-pass that is its complement, with the
// cutoff gliding over the first `glide` samples.
void Filter(std::vector<double>& samples, const Cutoff& cutoff, size_t glide, int rate, bool highPass) {
  auto coefficient = [rate](double hz) { return 1 - std::exp(-kTwoPi * hz / rate); };
  double a = coefficient(cutoff.from);
  double low = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (cutoff.from != cutoff.to && i <= glide)
      a = coefficient(cutoff.from *
                      std::pow(cutoff.to / cutoff.from, glide ? double(i) / double(glide) : 1.0));
    low += a * (samples[i] - low);
    samples[i] = highPass ? samples[i] - low : low;
  }
}

// Back to front, so each copy is taken from the dry sound and not from the
// copies already added.
void AddEcho(std::vector<double>& samples, const Echo& echo, int rate) {
  const size_t delay = std::max<size_t>(1, Samples(echo.delay, rate));
  for (size_t i = samples.size(); i-- > 0;) {
    double level = 1;
    for (int copy = 1; copy <= echo.repeats && size_t(copy) * delay <= i; ++copy) {
      level *= echo.decay;
      samples[i] += level * samples[i - size_t(copy) * delay];
    }
  }
}

std::vector<double> RenderVoice(const Voice& voice, int rate) {
  const size_t notesEnd = Samples(voice.NotesLength(), rate);
  std::vector<double> samples(notesEnd + Samples(voice.echo.tail(), rate));
  Noise noise(voice.seed);
  for (const Note& note : voice.notes) RenderNote(voice, note, rate, noise, samples);
  if (voice.lowpass.enabled()) Filter(samples, voice.lowpass, notesEnd, rate, false);
  if (voice.highpass.enabled()) Filter(samples, voice.highpass, notesEnd, rate, true);
  if (voice.echo.repeats > 0) AddEcho(samples, voice.echo, rate);
  return samples;
}

}  // namespace

std::vector<double> Render(const Recipe& recipe) {
  std::vector<double> mix(Samples(recipe.Length(), recipe.rate));
  if (mix.empty()) return mix;
  for (const Voice& voice : recipe.voices) {
    const std::vector<double> samples = RenderVoice(voice, recipe.rate);
    const size_t offset = Samples(voice.start, recipe.rate);
    for (size_t i = 0; i < samples.size(); ++i) {
      size_t at = offset + i;
      if (recipe.loop) {
        at %= mix.size();
      } else if (at >= mix.size()) {
        break;
      }
      mix[at] += samples[i] * voice.gain;
    }
  }
  double scale = recipe.gain;
  if (recipe.peak) {
    double peak = 0;
    for (double sample : mix) peak = std::max(peak, std::fabs(sample));
    scale = peak > 0 ? *recipe.peak / peak : 1;
  }
  for (double& sample : mix) sample *= scale;
  return mix;
}

}  // namespace contentc::sound
