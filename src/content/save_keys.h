#pragma once

// Keys of the merge world's save file. Readers supply the defaults:
// SaveUnlockMixList (strings) empty, SaveUnlockItemList (ints) empty,
// SavePlayerAB (string) "0", SaveMixNum (int) 0, SavePraiseShow (bool) false,
// SaveStartGameTime (date-time) the current time, SaveIsGuide (bool) false.
struct SaveKeys {
  static constexpr const char* SaveUnlockMixList = "SaveUnlockMixList";
  static constexpr const char* SaveUnlockItemList = "SaveUnlockItemList";
  static constexpr const char* SavePlayerAB = "SavePlayerAB";
  static constexpr const char* SaveMixNum = "SaveMixNum";
  static constexpr const char* SavePraiseShow = "SavePraiseShow";
  static constexpr const char* SaveStartGameTime = "SaveStartGameTime";
  static constexpr const char* SaveIsGuide = "SaveIsGuide";
};
