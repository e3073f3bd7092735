#include "engine/content_listing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::ContentListing;

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class ContentListingTest : public ::testing::Test {
 protected:
  ContentListingTest() : root_(fs::temp_directory_path() / ("listing-test-" + std::to_string(getpid()))) {
    fs::remove_all(root_);
    Write(root_ / "resources/Scenes/Game.json", R"({"name": "Game"})");
    Write(root_ / "assets/indata", "MFBN and some bytes");
    Write(root_ / ContentListing::kFileName, ContentListing::Describe(root_));
  }
  ~ContentListingTest() override { fs::remove_all(root_); }

  fs::path root_;
};

TEST_F(ContentListingTest, AWholeFolderPassesAndItsListingNamesEveryFile) {
  EXPECT_EQ(ContentListing::Check(root_), "");
  std::ifstream in(root_ / ContentListing::kFileName);
  const std::string listing{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_NE(listing.find("\t19\tassets/indata\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("\t16\tresources/Scenes/Game.json\n"), std::string::npos) << listing;
}

// Damaged content once left a blank window, or passed without a word.
TEST_F(ContentListingTest, NamesTheFirstFileThatIsMissingCutOrAltered) {
  const struct {
    const char* label;
    std::function<void(const fs::path&)> damage;
    std::string error;
  } cases[] = {
      {"missing scene", [](const fs::path& r) { fs::remove(r / "resources/Scenes/Game.json"); },
       "resources/Scenes/Game.json is missing"},
      {"cut bundle", [](const fs::path& r) { Write(r / "assets/indata", "MFBN"); },
       "assets/indata has 4 bytes, not 19"},
      {"altered byte", [](const fs::path& r) { Write(r / "assets/indata", "MFBN and some bytez"); },
       "assets/indata is damaged (its bytes differ from the build's)"},
      {"folder in place of a file",
       [](const fs::path& r) {
         fs::remove(r / "assets/indata");
         fs::create_directories(r / "assets/indata");
       },
       "assets/indata cannot be read (a folder, not a file)"},
      {"no listing", [](const fs::path& r) { fs::remove(r / ContentListing::kFileName); },
       "content.crc is missing"},
      {"damaged listing", [](const fs::path& r) { Write(r / ContentListing::kFileName, "zz\n"); },
       "content.crc is damaged at line 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path copy = root_.string() + "-copy";
    fs::remove_all(copy);
    fs::copy(root_, copy, fs::copy_options::recursive);
    c.damage(copy);
    EXPECT_EQ(ContentListing::Check(copy), c.error);
    fs::remove_all(copy);
  }
}

}  // namespace
