#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "framework/singleton.h"

namespace engine {
class Sprite;
}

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
  // Why the start-up sequence stopped; empty while it has not. The run loop
  // shows it to the player and ends the process.
  std::string startUpFailure;

  // Whole seconds between startGameTime and now, either way round, so a
  // clock set back still gives a positive span.
  int32_t GetElapsedSeconds() const;
  int32_t GetElapsedSeconds(TimePoint now) const;

  // Called after the merge result's reveal; nothing follows from it.
  void OnMixRevealDone() {}

  // The start-up sequence, on every load of scene "Game": the panel layer,
  // the merge world's services on the first load only, the saved start-up
  // values, then the splash (first load) or the home panel. A step that
  // fails is logged and ends the sequence, leaving `inited` false.
  void Init();
  // The picture "Assets/GameAssets/item/<name>.png"; null when missing.
  // The kHeldItemPictures pictures asked for last stay loaded; an older one
  // is given back to the resource framework (what still shows it keeps it),
  // so merge after merge does not pile up pictures.
  std::shared_ptr<engine::Sprite> GetItemSprite(const std::string& name);
  static constexpr size_t kHeldItemPictures = 48;
  const std::deque<std::string>& heldItemPictures() const { return heldItemPictures_; }

 private:
  void InitServices();
  // The held pictures' urls, oldest first; each holds one reference.
  std::deque<std::string> heldItemPictures_;
};
