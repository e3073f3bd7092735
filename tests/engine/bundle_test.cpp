/*
 * Tests the bundle container at byte level: writing, opening at an offset, reading and rejecting
 * damaged files. Containers come from the writer, go to a temporary file, often behind eight junk
 * bytes, and are opened from there by the reader. The damage tests patch a small container whose
 * layout is known, and expect errors that give the file and the absolute byte position. Async
 * opens and loads are driven by engine frames, inside a coroutine or directly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/bundle.h"
#include "engine/bundle_writer.h"
#include "engine/time.h"
#include "engine/world.h"
#include "engine_fixture.h"

using engine::Bundle;
using engine::BundleWriter;
using engine::GameObject;
using engine::Routine;

namespace {

namespace fs = std::filesystem;

const std::string kJunk = "JUNK8BYT";  // what a content bundle file carries first

// An empty component, needed because coroutines are started on one.
struct Host : engine::Component {};

// Two text assets: "aa" ("hello") and "ab" ("world!"). Its layout, from the
// container's start: entry "aa" at 16 (its blob offset field at 31), entry
// "ab" at 47 (blob offset field at 62), blobs from 78, 89 bytes in all.
std::string SmallContainer() {
  // Each entry takes 31 bytes: 2 for the name length, 2 of name, 2 for the type length, 9 of
  // "TextAsset", then 8 each for blob offset and size. The index is therefore 62 bytes and ends at
  // 16 + 62 = 78. The damage cases depend on these positions, so changing a name, type or text
  // here shifts them.
  BundleWriter writer;
  writer.Add("aa", "TextAsset", "hello");
  writer.Add("ab", "TextAsset", "world!");
  return writer.ToBytes();
}

// Overwrites `width` bytes in place, least significant first, and does not grow the string, so at
// + width must lie within it.
void PutU(std::string& bytes, size_t at, uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

class BundleTest : public EngineTest {
 protected:
  BundleTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("bundle-test-" + std::to_string(getpid()) + "-" + info->name());
    fs::create_directories(dir_);
  }
  ~BundleTest() override { fs::remove_all(dir_); }

  std::string Write(const std::string& bytes, const std::string& name = "content.ab") {
    std::string path = (dir_ / name).string();
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the path is returned. Calls with the default name replace the previous file.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path dir_;
};

TEST_F(BundleTest, RoundTripsThroughTheWriterAtOffsetZeroAndEight) {
  BundleWriter writer;
  writer.Add("Assets/Texts/a.txt", "TextAsset", "hello");
  writer.Add("empty", "DataAsset", "");
  // The length is given because the bytes contain zeros, at which a plain C string would end.
  writer.Add("bin", "Texture", std::string("\0\xff\x01\0", 4));
  for (uint64_t offset : {uint64_t(0), uint64_t(8)}) {
    SCOPED_TRACE(offset);
    std::string path = Write((offset ? kJunk : "") + writer.ToBytes());
    std::string error;
    auto bundle = Bundle::Open(path, offset, error);
    ASSERT_TRUE(bundle) << error;
    // Names keep the order in which they were added.
    EXPECT_EQ(bundle->AllAssetNames(), (std::vector<std::string>{"Assets/Texts/a.txt", "empty", "bin"}));
    EXPECT_TRUE(bundle->Contains("bin"));
    // Lookup needs the full name; the extension is not optional.
    EXPECT_FALSE(bundle->Contains("Assets/Texts/a"));
    EXPECT_EQ(bundle->Find("bin")->typeName, "Texture");
    EXPECT_EQ(bundle->LoadBytes("Assets/Texts/a.txt"), "hello");
    // An empty asset gives an empty string, a missing one gives nothing; callers can tell them
    // apart.
    EXPECT_EQ(bundle->LoadBytes("empty"), "");
    EXPECT_EQ(bundle->LoadBytes("bin"), std::string("\0\xff\x01\0", 4));
    EXPECT_EQ(bundle->LoadBytes("missing"), std::nullopt);

    bundle->Close();
    // Closing twice is allowed and has no further effect.
    bundle->Close();
    EXPECT_FALSE(bundle->IsOpen());
    EXPECT_TRUE(bundle->AllAssetNames().empty());
    EXPECT_EQ(bundle->LoadBytes("bin"), std::nullopt);
  }
}

TEST_F(BundleTest, WriterRejectsNamesTheReaderWouldRefuse) {
  BundleWriter writer;
  writer.Add("a", "TextAsset", "");
  EXPECT_THROW(writer.Add("a", "TextAsset", "x"), std::invalid_argument);
  EXPECT_THROW(writer.Add("", "TextAsset", "x"), std::invalid_argument);
  EXPECT_THROW(writer.Add(std::string(Bundle::kMaxTextLength + 1, 'n'), "TextAsset", ""),
               std::invalid_argument);
  EXPECT_THROW(writer.Add("b", std::string(Bundle::kMaxTextLength + 1, 't'), ""), std::invalid_argument);
  // The refused entries must leave no trace: the size is the header plus one entry with a 1-byte
  // name, the 9-byte "TextAsset" and an empty blob.
  EXPECT_EQ(writer.ToBytes().size(), Bundle::kHeaderSize + Bundle::kEntryFixedSize + 1 + 9);
}

TEST_F(BundleTest, WriteFileGivesAFileTheReaderOpens) {
  BundleWriter writer;
  writer.Add("a", "TextAsset", "x");
  // The folder "sub" does not exist yet, so WriteFile has to create it.
  std::string path = (dir_ / "sub" / "w.ab").string(), error;
  ASSERT_TRUE(writer.WriteFile(path, error)) << error;
  auto bundle = Bundle::Open(path, 0, error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(bundle->LoadBytes("a"), "x");
}

TEST_F(BundleTest, AsyncOpenAndLoadCompleteOnALaterFrameInARoutine) {
  std::string path = Write(kJunk + SmallContainer());
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<int64_t> resumedAt;
  std::optional<std::string> loaded;
  host->StartCoroutine(
      [](std::string path, std::vector<int64_t>* resumedAt, std::optional<std::string>* loaded) -> Routine {
        auto open = Bundle::OpenAsync(path, 8);
        co_await engine::WaitFor(*open);
        resumedAt->push_back(engine::Time::FrameCount());
        auto load = open->bundle()->LoadBytesAsync("ab");
        co_await engine::WaitFor(*load);
        resumedAt->push_back(engine::Time::FrameCount());
        *loaded = load->bytes();
      }(path, &resumedAt, &loaded));
  int64_t started = engine::Time::FrameCount();
  EXPECT_TRUE(resumedAt.empty());
  engine_.RunFrames(3);
  // Each wait costs one frame. The load is requested while the routine runs in the first frame,
  // yet must not finish until the second; the third frame shows that nothing resumes again.
  EXPECT_EQ(resumedAt, (std::vector<int64_t>{started + 1, started + 2}));
  EXPECT_EQ(loaded, "world!");
}

TEST_F(BundleTest, ReadingARequestEarlyFinishesItAtOnce) {
  std::string path = Write(kJunk + SmallContainer());
  auto open = Bundle::OpenAsync(path, 8);
  EXPECT_FALSE(open->done());
  auto bundle = open->bundle();
  ASSERT_TRUE(bundle) << open->error();
  EXPECT_TRUE(open->done());
  // A second read returns the same bundle instead of opening the file again.
  EXPECT_EQ(open->bundle(), bundle);

  auto load = bundle->LoadBytesAsync("aa");
  EXPECT_TRUE(load->KeepWaiting());
  EXPECT_EQ(load->bytes(), "hello");
  EXPECT_FALSE(load->KeepWaiting());

  // A request still pending when its bundle closes completes without bytes, so a routine waiting
  // on it is not left hanging.
  auto late = bundle->LoadBytesAsync("aa");
  bundle->Close();
  engine_.Frame();
  EXPECT_TRUE(late->done());
  EXPECT_EQ(late->bytes(), std::nullopt);
}

TEST_F(BundleTest, MissingFileFailsSyncAndAsyncNamingTheFile) {
  std::string path = (dir_ / "nope.ab").string(), error;
  EXPECT_FALSE(Bundle::Open(path, 8, error));
  EXPECT_EQ(error, path + ": cannot open the file");
  auto open = Bundle::OpenAsync(path, 8);
  engine_.Frame();
  EXPECT_TRUE(open->done());
  EXPECT_FALSE(open->bundle());
  // The async path reports exactly the text of the sync one.
  EXPECT_EQ(open->error(), error);
}

TEST_F(BundleTest, AssetThatCanNoLongerBeReadLoadsAsNothing) {
  std::string path = Write(SmallContainer()), error;
  auto bundle = Bundle::Open(path, 0, error);
  ASSERT_TRUE(bundle) << error;
  // The blobs lie at 78 to 83 and 83 to 89, so 80 bytes leave two of "hello" and none of "world!".
  // Contents are read at load time, and a short read must give nothing rather than a partial
  // asset.
  fs::resize_file(path, 80);
  EXPECT_EQ(bundle->LoadBytes("ab"), std::nullopt);
  EXPECT_EQ(bundle->LoadBytes("aa"), std::nullopt);
}

TEST_F(BundleTest, DamagedContainersNameTheFileAndTheByteOffset) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    uint64_t at;  // from the container's start
    const char* says;
  };
  // Many values miss the limit by one: blobs start at 78, so offset 77 is refused; the file ends
  // at 89, so 83 + 7 = 90 is too far; a type length of 26 from byte 53 reaches 79. The size of
  // UINT64_MAX checks for overflow, as 78 plus it wraps round to 77 and would look valid in a
  // plain sum. Bad blob sizes are reported at the entry's offset field, 31 or 62.
  const std::vector<Case> cases = {
      {"wrong magic", [](std::string& b) { b[1] = 'X'; }, 0, "wrong magic"},
      {"unknown version", [](std::string& b) { PutU(b, 4, 2, 4); }, 4, "unknown version 2"},
      {"index past the end", [](std::string& b) { PutU(b, 12, 0xFFFFFFFF, 4); }, 12, "runs past the end"},
      {"count too large", [](std::string& b) { PutU(b, 8, 0xFFFFFFFF, 4); }, 8, "too large for the index"},
      {"count too small", [](std::string& b) { PutU(b, 8, 1, 4); }, 47,
       "31 bytes after the last index entry"},
      {"count too large for the entries", [](std::string& b) { PutU(b, 8, 3, 4); }, 78,
       "index entry truncated"},
      {"name length too large", [](std::string& b) { PutU(b, 16, 0xFFFF, 2); }, 16,
       "length 65535 runs past the index end"},
      {"type length too large", [](std::string& b) { PutU(b, 51, 26, 2); }, 51,
       "length 26 runs past the index end"},
      {"empty name",
       [](std::string& b) {
         // Taking out the two name bytes shortens the index from 62 to 60, so its size is
         // corrected as well. The empty name is then the first fault the reader meets.
         PutU(b, 16, 0, 2);
         b.erase(18, 2);
         PutU(b, 12, 60, 4);
       },
       16, "empty asset name"},
      {"blob inside the index", [](std::string& b) { PutU(b, 31, 77, 8); }, 31,
       "'aa' lies outside the blobs"},
      {"blob offset past the end", [](std::string& b) { PutU(b, 62, 90, 8); }, 62,
       "'ab' lies outside the blobs"},
      {"blob size past the end", [](std::string& b) { PutU(b, 70, 7, 8); }, 62,
       "'ab' lies outside the blobs"},
      {"blob size overflows", [](std::string& b) { PutU(b, 39, UINT64_MAX, 8); }, 31,
       "'aa' lies outside the blobs"},
      {"last blob cut short", [](std::string& b) { b.pop_back(); }, 62, "'ab' lies outside the blobs"},
      {"duplicate names", [](std::string& b) { b[50] = 'a'; }, 47, "duplicate asset name 'aa'"},
      {"header cut short", [](std::string& b) { b.resize(15); }, 0, "header truncated"},
  };
  for (uint64_t offset : {uint64_t(0), uint64_t(8)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at offset " + std::to_string(offset));
      // Built anew for each case, since the damage changes the bytes in place.
      std::string bytes = SmallContainer();
      c.damage(bytes);
      std::string path = Write((offset ? kJunk : "") + bytes), error;
      EXPECT_FALSE(Bundle::Open(path, offset, error));
      // Positions in errors count from the start of the file, so at offset 8 a fault at container
      // byte 47 is reported as byte 55.
      EXPECT_EQ(error.rfind(path + ": byte " + std::to_string(offset + c.at) + ": ", 0), 0u) << error;
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
  }
}

TEST_F(BundleTest, OpeningAtTheWrongOffsetFails) {
  std::string path = Write(kJunk + SmallContainer()), error;
  EXPECT_FALSE(Bundle::Open(path, 0, error));
  EXPECT_EQ(error, path + ": byte 0: wrong magic");
  // The file is 8 + 89 = 97 bytes long. Starting beyond its end counts as a truncated header, not
  // as a file that cannot be opened.
  EXPECT_FALSE(Bundle::Open(path, 200, error));
  EXPECT_EQ(error, path + ": byte 200: header truncated");
}

TEST_F(BundleTest, EveryTruncationFailsCleanly) {
  const std::string full = SmallContainer();
  // Runs from no bytes at all to one byte short. Even the last cut must fail, because the final
  // blob reaches exactly to byte 89.
  for (size_t size = 0; size < full.size(); ++size) {
    SCOPED_TRACE(size);
    std::string path = Write(kJunk + full.substr(0, size)), error;
    EXPECT_FALSE(Bundle::Open(path, 8, error));
    EXPECT_EQ(error.rfind(path + ": byte ", 0), 0u) << error;
  }
}

// Whatever a damaged byte does, the bundle either refuses to open or every
// asset it lists loads at its listed size.
TEST_F(BundleTest, EveryDamagedByteOpensConsistentlyOrFails) {
  const std::string full = SmallContainer();
  for (size_t at = 0; at < full.size(); ++at) {
    // Low, high positive and all-ones values push length, count and offset fields to their
    // extremes. Damage within a blob or a letter of a name can still open, which is why the test
    // accepts both outcomes.
    for (char value : {'\0', '\x7f', '\xff'}) {
      std::string bytes = full;
      bytes[at] = value;
      std::string path = Write(kJunk + bytes), error;
      auto bundle = Bundle::Open(path, 8, error);
      if (!bundle) {
        EXPECT_EQ(error.rfind(path + ": byte ", 0), 0u) << error;
        continue;
      }
      for (const std::string& name : bundle->AllAssetNames()) {
        auto loaded = bundle->LoadBytes(name);
        ASSERT_TRUE(loaded) << "byte " << at << " asset " << name;
        // Compares sizes alone, since the bytes of a damaged blob may rightly differ.
        EXPECT_EQ(loaded->size(), bundle->Find(name)->size);
      }
    }
  }
}

}  // namespace
