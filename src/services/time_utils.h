#pragma once

#include <chrono>
#include <functional>
#include <string>

class TimeUtils {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // Seconds from 1970-01-01 08:00:00 UTC to now, rounded to the nearest
  // second, in decimal: the web API's request time.
  static std::string GetUTCTime();
  // Where "now" comes from; an empty clock is the system's.
  static void SetClock(Clock clock) { clock_ = std::move(clock); }

 private:
  static inline Clock clock_;
};
