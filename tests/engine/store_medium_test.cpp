/*
 * Checks where saved preferences end up: on disk by default, or in a memory store handed to the
 * engine through its options. The first test saves through an engine, lets it go, and then looks
 * at the disk and the store from outside. The second drives the memory store directly, with plain
 * writes and with preference files.
 */
#include "engine/store_medium.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/preferences.h"

namespace {

namespace fs = std::filesystem;

// The files a folder holds, by name.
std::vector<std::string> FileNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  return names;
}

TEST(StoreMedium, AnEngineSavesItsPreferencesOnDiskUnlessGivenAnotherStore) {
  struct Case {
    const char* what;
    std::shared_ptr<engine::MemoryStore> memory;
  };
  for (const Case& c : std::vector<Case>{{"the game's default", nullptr},
                                         {"a memory store", std::make_shared<engine::MemoryStore>()}}) {
    SCOPED_TRACE(c.what);
    // The process id keeps test processes running at the same time out of each other's folders,
    // and the folder is cleared first in case an earlier run left it.
    const fs::path dir = fs::temp_directory_path() / ("store-medium-test-" + std::to_string(getpid()));
    fs::remove_all(dir);
    engine::Engine::Options options;
    options.dataDir = dir.string();
    options.store = c.memory;
    std::string path;
    {
      // The engine lives only in this block, so the checks after it see what outlasts it. The
      // store still exists then because the case holds its own shared pointer to it.
      engine::Engine engine(std::move(options));
      engine::Preferences& prefs = engine.Prefs();
      path = prefs.Path();
      // The cast succeeds only for a disk store, which must be in use exactly when no memory store
      // was given.
      EXPECT_EQ(dynamic_cast<engine::DiskStore*>(&prefs.Medium()) != nullptr, c.memory == nullptr);
      prefs.SetString("record", "stage 7");
      EXPECT_TRUE(prefs.Save());
    }
    const bool durable = c.memory == nullptr;
    EXPECT_EQ(fs::exists(path), durable);
    EXPECT_EQ(engine::Preferences(path).GetString("record"), durable ? "stage 7" : "");
    if (durable) {
      EXPECT_EQ(FileNames(fs::path(path).parent_path()), std::vector<std::string>{fs::path(path).filename()})
          << "replaced whole, no temporary left";
    } else {
      ASSERT_NE(c.memory->Held(path), nullptr);
      EXPECT_NE(c.memory->Held(path)->find("stage 7"), std::string::npos);
      EXPECT_EQ(engine::Preferences(path, c.memory).GetString("record"), "stage 7")
          << "read back from what the store holds";
      EXPECT_EQ(c.memory->Held(path + ".other"), nullptr);
    }
    fs::remove_all(dir);
  }
}

TEST(StoreMedium, AMemoryStoreKeepsTheLastWriteOfEachPath) {
  engine::MemoryStore memory;
  std::string error;
  EXPECT_TRUE(memory.Write("a", "one", error));
  EXPECT_TRUE(memory.Write("b", "two", error));
  EXPECT_TRUE(memory.Write("a", "three", error));
  EXPECT_EQ(*memory.Held("a"), "three");
  EXPECT_EQ(*memory.Held("b"), "two");
  EXPECT_TRUE(error.empty());

  // A damaged entry empties the store, as a damaged file on disk does,
  // rather than keeping the entries read before it.
  auto shared = std::make_shared<engine::MemoryStore>();
  // Entry x is valid and y is not, since "one" is no int. Losing x as well shows that the file is
  // taken whole or not at all.
  ASSERT_TRUE(
      shared->Write("prefs.json",
                    R"({"format": "prefs", "version": 1, "entries": {"x": {"type": "int", "value": 1},)"
                    R"( "y": {"type": "int", "value": "one"}}})",
                    error));
  EXPECT_FALSE(engine::Preferences("prefs.json", shared).HasKey("x"));
  ASSERT_TRUE(shared->Write(
      "prefs.json", R"({"format": "prefs", "version": 1, "entries": {"x": {"type": "int", "value": 1}}})",
      error));
  EXPECT_EQ(engine::Preferences("prefs.json", shared).GetInt("x"), 1);
}

}  // namespace
