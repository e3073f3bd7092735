#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace contentc::sound {

// A mono 16-bit PCM WAV file's bytes.
std::string EncodeWav(const std::vector<int16_t>& samples, int rate);

}  // namespace contentc::sound
