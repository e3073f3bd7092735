/*
 * Turns the clock's reading, less 28800 seconds, into whole-second text: 28801.6 gives "2".
 */
#include "services/time_utils.h"

#include <cmath>

std::string TimeUtils::GetUTCTime() {
  const auto now = clock_ ? clock_() : std::chrono::system_clock::now();
  const double unix = std::chrono::duration<double>(now.time_since_epoch()).count();
  return std::to_string(std::llround(unix - 8 * 3600));
}
