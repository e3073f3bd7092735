#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"

namespace engine {

// A sound, decoded once when it loads into the one format every device
// plays: interleaved 16-bit stereo at 44.1 kHz. Devices play these samples
// as they are, so a clip serves any number of voices on any device, and the
// recording device knows its length without a sound card. Its name is its
// path (the resources path it was loaded by).
class AudioClip : public Asset {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;

  // Silence of no length: what a file that does not decode gives.
  AudioClip() = default;
  explicit AudioClip(std::vector<int16_t> samples) : samples_(std::move(samples)) {}

  // A WAV, Ogg Vorbis or MP3 file's bytes, told apart by their content.
  // Bytes that do not decode give an empty clip and one warning naming it.
  static std::shared_ptr<AudioClip> Decode(const std::string& bytes, const std::string& name);

  bool empty() const { return samples_.empty(); }
  // In seconds.
  double length() const { return double(samples_.size()) / (kRate * kChannels); }
  const std::vector<int16_t>& samples() const { return samples_; }

 private:
  std::vector<int16_t> samples_;
};

}  // namespace engine
