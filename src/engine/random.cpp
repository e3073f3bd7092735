#include "engine/random.h"

#include <chrono>

namespace engine {

uint64_t Random::SeedFromClock() {
  return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace engine
