#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/singleton.h"

// The player's progress in the merge world. It is read from the save file
// once per process; every change is saved and the file synced at once, so
// no merge or unlock is lost when the process ends.
class MixManager : public Singleton<MixManager> {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // Result keys, most stars first; each has a row in the MixAnimal table.
  std::vector<std::string> unlockMixList;
  std::vector<int32_t> unlockItemList;  // animals unlocked by a video, in unlock order
  bool hasNewMix = false;               // a result was added since the collection last looked
  int32_t mixNum = 0;                   // merges completed, repeats included
  int32_t mixStep = 0;                  // 1 or 2: which animal the choice panel asks for
  TimePoint mixStartTime{};             // when the current animal choice began

  // Reads the saved progress; with the start-up object's unlockAllMix set,
  // the list holds every MixAnimal row instead (not saved). Saved keys that
  // have no row, or repeat, are left out with an error logged.
  void Init();

  // Records a completed merge: a new key with a row joins the list in star
  // order and raises hasNewMix; a key without a row stays out, with an
  // error logged. Every call counts the merge.
  void AddUnlockedMix(const std::string& key);
  // Counts one merge; the argument is not used.
  void AddMixCount(int32_t n = 1);
  bool IsItemUnlocked(int32_t id) const;
  void UnlockItem(int32_t id);

  // Whole seconds since mixStartTime, either way round.
  int32_t GetElapsedSeconds() const;
  int32_t GetElapsedSeconds(TimePoint now) const;

  // -1 when x's row has more stars than y's, else 1 (never 0).
  static int CompareByStarDescending(const std::string& x, const std::string& y);

 private:
  static bool HasRow(const std::string& key);
};
