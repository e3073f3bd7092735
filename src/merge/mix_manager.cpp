/*
 * Holds the merge progress in memory and passes its changes on to SaveManager. Init loads the two
 * lists and the count, keeping only result keys found in the MixAnimal table, so an empty table at
 * that moment would drop every saved key. AddUnlockedMix saves a new key but leaves the sync to
 * AddMixCount, which it calls last, so the list and the count are synced together.
 */
#include "merge/mix_manager.h"

#include <algorithm>
#include <set>

#include "app/game_launch.h"
#include "content/animal_tables.h"
#include "content/save_keys.h"
#include "content/save_manager.h"
#include "engine/log.h"

namespace {

const MixAnimalExcelData& MixTable() { return AnimalTables::Instance().mixAnimalData; }

void SortByStars(std::vector<std::string>& keys) {
  // Stable, so keys of equal stars keep the order they were unlocked in.
  std::stable_sort(keys.begin(), keys.end(), [](const std::string& x, const std::string& y) {
    // Equal stars compare as 1 in both directions, so neither key counts as smaller here, which is
    // what std::stable_sort needs to treat them as equal.
    return MixManager::CompareByStarDescending(x, y) < 0;
  });
}

}  // namespace

void MixManager::Init() {
  SaveManager& save = SaveManager::Instance();
  std::vector<std::string> saved = save.Load(SaveKeys::SaveUnlockMixList, std::vector<std::string>{});
  unlockItemList = save.Load(SaveKeys::SaveUnlockItemList, std::vector<int32_t>{});
  mixNum = save.Load(SaveKeys::SaveMixNum, int32_t{0});

  unlockMixList.clear();
  std::set<std::string> seen;
  for (std::string& key : saved) {
    const bool known = HasRow(key);
    // An unknown key is turned away before it enters `seen`. With no row for "99", the saved keys
    // "12", "99", "12" log two errors and keep one "12".
    if (!known || !seen.insert(key).second) {
      engine::Log::Error("MixManager: key '" + key + "' of " + SaveKeys::SaveUnlockMixList +
                         " in the save file " + (known ? "repeats" : "has no MixAnimal row") +
                         "; it is left out");
      continue;
    }
    unlockMixList.push_back(std::move(key));
  }

  if (GameLaunch* launch = GameLaunch::_instance.Get(); launch && launch->unlockAllMix) {
    unlockMixList.clear();
    for (const MixAnimalExcelItem& row : MixTable().items) unlockMixList.push_back(row.id);
  }
}

void MixManager::AddUnlockedMix(const std::string& key) {
  if (!HasRow(key)) {
    engine::Log::Error("MixManager: merge key '" + key + "' has no MixAnimal row; it is not unlocked");
  } else if (std::find(unlockMixList.begin(), unlockMixList.end(), key) == unlockMixList.end()) {
    // Only a key that is new gets here; a repeated result skips the sort, the save and the flag
    // and just adds to the count.
    unlockMixList.push_back(key);
    SortByStars(unlockMixList);
    SaveManager::Instance().Save(SaveKeys::SaveUnlockMixList, unlockMixList);
    hasNewMix = true;
  }
  AddMixCount();
}

void MixManager::AddMixCount(int32_t /*n*/) {
  ++mixNum;
  SaveManager::Instance().Save(SaveKeys::SaveMixNum, mixNum);
  SaveManager::Instance().Sync();
}

bool MixManager::IsItemUnlocked(int32_t id) const {
  return std::find(unlockItemList.begin(), unlockItemList.end(), id) != unlockItemList.end();
}

void MixManager::UnlockItem(int32_t id) {
  // Repeats are not checked here: MixItem offers the video only while IsItemUnlocked is false.
  unlockItemList.push_back(id);
  SaveManager::Instance().Save(SaveKeys::SaveUnlockItemList, unlockItemList);
  SaveManager::Instance().Sync();
}

int32_t MixManager::GetElapsedSeconds() const { return GetElapsedSeconds(std::chrono::system_clock::now()); }

int32_t MixManager::GetElapsedSeconds(TimePoint now) const {
  // The absolute value keeps the result from going negative when the system clock is set back: a
  // start at 100 s and a reading at 90 s give 10. Fractions are cut off, so 59.9 s count as 59.
  const auto span = std::chrono::abs(now - mixStartTime);
  return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::seconds>(span).count());
}

int MixManager::CompareByStarDescending(const std::string& x, const std::string& y) {
  return MixTable().GetStar(x) > MixTable().GetStar(y) ? -1 : 1;
}

bool MixManager::HasRow(const std::string& key) { return MixTable().GetMixAnimalExcelItem(key) != nullptr; }
