#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "framework/singleton.h"

// Process-wide flags of the start-up, the ad gate and the two worlds. Every
// field starts at its zero value; the start-up fills them in.
class GameManager : public Singleton<GameManager> {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  std::string abGroup;
  bool praiseShown = false;
  TimePoint startGameTime{};
  bool inited = false;
  bool fightSceneVisited = false;
  bool guideDone = false;
  int32_t adSecondsCounter = 0;
  bool interstitialAllowed = false;

  // Whole seconds between startGameTime and now, either way round, so a
  // clock set back still gives a positive span.
  int32_t GetElapsedSeconds() const;
  int32_t GetElapsedSeconds(TimePoint now) const;

  // Called after the merge result's reveal; nothing follows from it.
  void OnMixRevealDone() {}
};
