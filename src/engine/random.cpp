#include "engine/random.h"

#include <algorithm>
#include <chrono>

#include "engine/engine.h"

namespace engine {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t RotateLeft(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Random& Random::Get() { return Engine::Get().Rng(); }

uint64_t Random::SeedFromClock() {
  return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

void Random::Seed(uint64_t seed) {
  // SplitMix64 spreads any seed, zero included, into a state that is never all zero.
  for (uint64_t& word : state_) word = SplitMix64(seed);
}

uint64_t Random::Next() {
  const uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The span of two ints fits in 32 bits; Lemire's multiply-and-reject maps
  // 32 random bits onto it without modulo bias.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  const uint64_t threshold = ((uint64_t{1} << 32) - span) % span;
  uint64_t product;
  do {
    product = (Next() >> 32) * span;
  } while ((product & 0xffffffffULL) < threshold);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

float Random::Range(float min, float max) {
  if (!(max > min)) return min;
  // In double, so a span wider than the float range cannot overflow; the clamp
  // keeps rounding from stepping past an end.
  const double value = min + (static_cast<double>(max) - min) * Value();
  return std::clamp(static_cast<float>(value), min, max);
}

float Random::Value() {
  // 24 bits are exact in a float; dividing by 2^24 - 1 reaches 1 itself.
  constexpr float kTop = static_cast<float>((1 << 24) - 1);
  return static_cast<float>(Next() >> 40) / kTop;
}

}  // namespace engine
