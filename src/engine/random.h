#pragma once

#include <array>
#include <cstdint>

namespace engine {

// A seedable generator (xoshiro256**) with its own range mapping, so a seed
// gives the same numbers on every platform and standard library.
class Random {
 public:
  explicit Random(uint64_t seed) { Seed(seed); }

  // The running engine's generator.
  static Random& Get();
  static uint64_t SeedFromClock();

  void Seed(uint64_t seed);

  // An integer in [min, max); min when max <= min.
  int Range(int min, int max);
  // A float in [min, max], both ends included; min when max <= min.
  float Range(float min, float max);
  // A float in [0, 1], both ends included.
  float Value();

 private:
  uint64_t Next();

  std::array<uint64_t, 4> state_{};
};

}  // namespace engine
