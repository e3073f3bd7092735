#include "engine/data_folder_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::DataFolderLock;

class DataFolderLockTest : public ::testing::Test {
 protected:
  DataFolderLockTest() : dir_(fs::temp_directory_path() / ("lock-test-" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~DataFolderLockTest() override { fs::remove_all(dir_); }

  fs::path dir_;
};

// Two copies on one folder once tore the save file they both wrote.
TEST_F(DataFolderLockTest, OneHolderAtATimeAndTheLockGoesWithIt) {
  const std::string folder = (dir_ / "new" / "data").string();
  std::string error;
  {
    const auto first = DataFolderLock::Acquire(folder, error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(DataFolderLock::Acquire(folder, error));
    EXPECT_EQ(error, "another copy of the game is using the data folder " + folder);
  }
  error.clear();
  EXPECT_TRUE(DataFolderLock::Acquire(folder, error)) << error;
}

TEST_F(DataFolderLockTest, APathThatIsNoFolderIsRefusedInOneLine) {
  std::ofstream(dir_ / "file") << "x";
  const struct {
    std::string folder;
    std::string error;
  } cases[] = {
      {(dir_ / "file").string(), "the data folder " + (dir_ / "file").string() + " is not a folder"},
      {(dir_ / "file" / "below").string(),
       "the data folder " + (dir_ / "file" / "below").string() + " cannot be made (Not a directory)"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(DataFolderLock::Acquire(c.folder, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
