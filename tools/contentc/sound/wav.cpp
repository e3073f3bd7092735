/*
 * Builds a WAV file in memory, a 44-byte header followed by the samples, writing each number byte
 * by byte.
 */
#include "contentc/sound/wav.h"

namespace contentc::sound {
namespace {

// WAV fields are little-endian whatever the machine.
void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  // Lowest byte first: 44100 is 0xAC44, so four bytes come out as 44 AC 00 00.
  for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string EncodeWav(const std::vector<int16_t>& samples, int rate) {
  constexpr uint32_t kChannels = 1;
  constexpr uint32_t kBytesPerSample = 2;
  const auto dataBytes = uint32_t(samples.size() * kBytesPerSample);
  std::string wav;
  wav.reserve(44 + dataBytes);
  wav += "RIFF";
  // This size leaves out the first 8 bytes, the tag and the field itself: 44 - 8 = 36.
  PutLittleEndian(wav, 36 + dataBytes, 4);
  wav += "WAVEfmt ";
  PutLittleEndian(wav, 16, 4);  // the size of a plain PCM format chunk
  PutLittleEndian(wav, 1, 2);   // PCM
  PutLittleEndian(wav, kChannels, 2);
  PutLittleEndian(wav, uint32_t(rate), 4);
  PutLittleEndian(wav, uint32_t(rate) * kChannels * kBytesPerSample, 4);
  PutLittleEndian(wav, kChannels * kBytesPerSample, 2);
  PutLittleEndian(wav, kBytesPerSample * 8, 2);
  wav += "data";
  PutLittleEndian(wav, dataBytes, 4);
  // The unsigned cast keeps the bit pattern, so -1 is written as FF FF.
  for (int16_t sample : samples) PutLittleEndian(wav, uint16_t(sample), 2);
  return wav;
}

}  // namespace contentc::sound
