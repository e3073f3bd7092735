#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  static uint64_t SeedFromClock();

 private:
  uint64_t state_;
};

}  // namespace engine
