/*
 * Checks how merge progress is kept: the unlocked results, the number of merges and the unlocked
 * animals. The fixture builds an engine over a private folder, fills the merge table and starts
 * the save manager; a test may then store earlier progress, and only after that calls MixManager's
 * Init, which reads it. Checks compare the manager's fields with what a separately opened save
 * file holds, so a value that stays only in memory is noticed. The managers are process-wide
 * singletons, so they are dropped before and after each test.
 */
#include "merge/mix_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_launch.h"
#include "content/animal_tables.h"
#include "content/save_keys.h"
#include "content/save_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/save_file.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Keys = std::vector<std::string>;

// A merge table of four results: "12" 5 stars, "13" 3, "14" 3, "23" 7.
// Each test has its own data folder, save file and managers.
class MixManagerTest : public ::testing::Test {
 protected:
  MixManagerTest() {
    engine::Log::SetEchoToStderr(false);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name keep test processes running side by side out of each
    // other's folder. Removing the folder first drops saves left by a run that ended early.
    dir_ = fs::temp_directory_path() / ("mixmanager-test-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    engine::Engine::Options options;
    options.dataDir = dir_.string();
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    Reset();
    MixAnimalExcelData& mix = AnimalTables::Instance().mixAnimalData;
    // The rows go in before Init, and the whole table is ready before a test creates its
    // MixManager, because unlocking looks up a key's row and stars.
    for (const auto& [id, stars] : {std::pair{"12", 5}, {"13", 3}, {"14", 3}, {"23", 7}}) {
      MixAnimalExcelItem row;
      row.id = id;
      row.Star = stars;
      mix.items.push_back(row);
    }
    mix.Init();
    SaveManager::Instance().Init();
  }
  // The managers go first, while the engine still exists, and the folder goes last, after the
  // engine is destroyed. GameLaunch::_instance is cleared because one test points it at a local
  // object that no longer exists here.
  ~MixManagerTest() override {
    Reset();
    GameLaunch::_instance.Reset();
    engine_.reset();
    fs::remove_all(dir_);
    engine::Log::SetEchoToStderr(true);
  }

  static void Reset() {
    MixManager::SetInstance(nullptr);
    SaveManager::SetInstance(nullptr);
    AnimalTables::SetInstance(nullptr);
  }

  // Progress as an earlier run left it in the file.
  static void Saved(const Keys& mixes, int32_t mixNum, const std::vector<int32_t>& items = {}) {
    // Call this before MixManager's Init, which takes its lists from here. ASSERT_TRUE needs a
    // void function and leaves only this helper: after a failed sync the calling test still goes
    // on.
    SaveManager& save = SaveManager::Instance();
    save.Save(SaveKeys::SaveUnlockMixList, mixes);
    save.Save(SaveKeys::SaveMixNum, mixNum);
    save.Save(SaveKeys::SaveUnlockItemList, items);
    ASSERT_TRUE(save.Sync());
  }
  // What storage holds, read apart from the save manager's memory copy.
  static engine::SaveFile Stored() { return engine::SaveFile("GlobleData/GlobleData.es3"); }
  static Keys StoredMixes() { return Stored().Load(SaveKeys::SaveUnlockMixList, Keys{}); }
  // The default of -1 tells a number that was never stored from a stored 0.
  static int32_t StoredMixNum() { return Stored().Load(SaveKeys::SaveMixNum, int32_t{-1}); }

  fs::path dir_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(MixManagerTest, InitReadsTheSavedProgressAndDefaultsToNothing) {
  MixManager::Instance().Init();
  EXPECT_TRUE(MixManager::Instance().unlockMixList.empty());
  EXPECT_TRUE(MixManager::Instance().unlockItemList.empty());
  EXPECT_EQ(MixManager::Instance().mixNum, 0);

  Saved({"23", "12"}, 6, {4, 2});
  // Dropping the first manager makes the next one start from the saved data and not from the empty
  // lists read above.
  MixManager::SetInstance(nullptr);
  MixManager& mixes = MixManager::Instance();
  mixes.Init();
  EXPECT_EQ(mixes.unlockMixList, (Keys{"23", "12"}));
  EXPECT_EQ(mixes.unlockItemList, (std::vector<int32_t>{4, 2}));
  EXPECT_EQ(mixes.mixNum, 6);
  // Loading known results does not raise the flag; a new unlock does.
  EXPECT_FALSE(mixes.hasNewMix);
}

TEST_F(MixManagerTest, TheFirstMergeEverUnlocksItsResultAndIsInStorageAtOnce) {
  MixManager& mixes = MixManager::Instance();
  mixes.Init();
  mixes.AddUnlockedMix("13");
  EXPECT_EQ(mixes.unlockMixList, Keys{"13"});
  EXPECT_TRUE(mixes.hasNewMix);
  EXPECT_EQ(mixes.mixNum, 1);
  // No Sync is called here, so the key can only be in the file if AddUnlockedMix wrote it there
  // itself.
  EXPECT_EQ(StoredMixes(), Keys{"13"});
  EXPECT_EQ(StoredMixNum(), 1);
}

TEST_F(MixManagerTest, RepeatingAKnownMergeOnlyCountsIt) {
  Saved({"12"}, 3);
  MixManager& mixes = MixManager::Instance();
  mixes.Init();
  // The key is already listed, so only the counter moves, from 3 to 4.
  mixes.AddUnlockedMix("12");
  EXPECT_EQ(mixes.unlockMixList, Keys{"12"});
  EXPECT_FALSE(mixes.hasNewMix);
  EXPECT_EQ(mixes.mixNum, 4);
  EXPECT_EQ(StoredMixNum(), 4);
}

TEST_F(MixManagerTest, ResultsAreListedMostStarsFirstWhateverTheUnlockOrder) {
  for (const Keys& unlocks : {Keys{"13", "12"}, Keys{"12", "13"}}) {
    SCOPED_TRACE(unlocks[0]);
    // The save manager lives on through both passes, so the second pass must overwrite the
    // progress of the first and start with a new MixManager.
    Saved({}, 0);
    MixManager::SetInstance(nullptr);
    MixManager& mixes = MixManager::Instance();
    mixes.Init();
    for (const std::string& key : unlocks) mixes.AddUnlockedMix(key);
    EXPECT_EQ(mixes.unlockMixList, (Keys{"12", "13"}));

    // With 7 stars "23" goes ahead of "12" with 5, although it is unlocked later.
    mixes.AddUnlockedMix("23");
    EXPECT_EQ(mixes.unlockMixList, (Keys{"23", "12", "13"}));
    // Equal stars keep their unlock order.
    mixes.AddUnlockedMix("14");
    EXPECT_EQ(mixes.unlockMixList, (Keys{"23", "12", "13", "14"}));
    EXPECT_EQ(StoredMixes(), mixes.unlockMixList);
    // Two merges in the loop plus "23" and "14" make 4.
    EXPECT_EQ(StoredMixNum(), 4);
  }
}

TEST_F(MixManagerTest, AKeyWithoutARowNeverEntersTheListButTheMergeCounts) {
  MixManager& mixes = MixManager::Instance();
  mixes.Init();
  mixes.AddUnlockedMix("12");
  // Unlocking "12" raised the flag. It is lowered by hand so that the check below shows whether
  // "19" raises it again.
  mixes.hasNewMix = false;
  engine::LogCapture log;
  mixes.AddUnlockedMix("19");
  EXPECT_EQ(mixes.unlockMixList, Keys{"12"});
  EXPECT_FALSE(mixes.hasNewMix);
  EXPECT_EQ(mixes.mixNum, 2);
  EXPECT_EQ(StoredMixes(), Keys{"12"});
  EXPECT_EQ(StoredMixNum(), 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "MixManager: merge key '19' has no MixAnimal row; it is not unlocked"));
}

TEST_F(MixManagerTest, SavedKeysWithoutARowOrRepeatedAreLeftOutWithAnError) {
  // "99" has no row and the second "23" is a repeat, so four keys shrink to two with one error
  // each. The merge count of 5 is not lowered to match.
  Saved({"23", "99", "12", "23"}, 5);
  engine::LogCapture log;
  MixManager& mixes = MixManager::Instance();
  mixes.Init();
  EXPECT_EQ(mixes.unlockMixList, (Keys{"23", "12"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "MixManager: key '99' of SaveUnlockMixList in the save file has no MixAnimal row; "
                           "it is left out"));
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error,
                   "MixManager: key '23' of SaveUnlockMixList in the save file repeats; it is left out"));
  EXPECT_EQ(mixes.mixNum, 5);
}

TEST_F(MixManagerTest, UnlockAllMixListsEveryRowInTableOrderAndAddingOneOnlyCounts) {
  Saved({"23"}, 2);
  GameLaunch launch;
  // The switch is set before Init, where the full list is built. That list follows the table: "23"
  // stays last, though its 7 stars would put it first in a list sorted by stars.
  launch.unlockAllMix = true;
  GameLaunch::_instance = &launch;
  MixManager& mixes = MixManager::Instance();
  mixes.Init();
  const Keys all = {"12", "13", "14", "23"};
  EXPECT_EQ(mixes.unlockMixList, all);

  mixes.AddUnlockedMix("13");
  EXPECT_EQ(mixes.unlockMixList, all);
  EXPECT_FALSE(mixes.hasNewMix);
  EXPECT_EQ(mixes.mixNum, 3);
  EXPECT_EQ(StoredMixes(), Keys{"23"}) << "the full list is not saved";
}

TEST_F(MixManagerTest, UnlockingAnAnimalIsInStorageAtOnce) {
  MixManager& mixes = MixManager::Instance();
  mixes.Init();
  EXPECT_FALSE(mixes.IsItemUnlocked(7));
  // The ids are stored in the order of unlocking, 7 before 3, and are not sorted.
  mixes.UnlockItem(7);
  mixes.UnlockItem(3);
  EXPECT_TRUE(mixes.IsItemUnlocked(7));
  EXPECT_TRUE(mixes.IsItemUnlocked(3));
  EXPECT_FALSE(mixes.IsItemUnlocked(8));
  EXPECT_EQ(Stored().Load(SaveKeys::SaveUnlockItemList, std::vector<int32_t>{}),
            (std::vector<int32_t>{7, 3}));
}

TEST_F(MixManagerTest, ElapsedSecondsAreWholeAndPositiveEitherWayRound) {
  MixManager& mixes = MixManager::Instance();
  mixes.mixStartTime = std::chrono::system_clock::now();
  // 2.9 seconds are cut to 2, not rounded to 3, and a time before the start gives the same
  // positive number.
  EXPECT_EQ(mixes.GetElapsedSeconds(mixes.mixStartTime + 2900ms), 2);
  EXPECT_EQ(mixes.GetElapsedSeconds(mixes.mixStartTime - 2900ms), 2);
  EXPECT_EQ(mixes.GetElapsedSeconds(mixes.mixStartTime + 3s), 3);
  // Without an argument the time runs up to now, so this expects less than a second since the
  // start was set.
  EXPECT_EQ(mixes.GetElapsedSeconds(), 0);
}

TEST_F(MixManagerTest, TheStarComparisonNeverCallsTwoKeysEqual) {
  // -1 puts the first key ahead: "23" has 7 stars against 5. "13" and "14" both have 3, and the
  // answer is 1 in either order, never 0.
  EXPECT_EQ(MixManager::CompareByStarDescending("23", "12"), -1);
  EXPECT_EQ(MixManager::CompareByStarDescending("12", "23"), 1);
  EXPECT_EQ(MixManager::CompareByStarDescending("13", "14"), 1);
  EXPECT_EQ(MixManager::CompareByStarDescending("14", "13"), 1);
}

}  // namespace
