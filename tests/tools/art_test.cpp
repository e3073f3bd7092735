/*
 * Draws pictures through the contentc art functions, decodes the PNG bytes again and judges the
 * result by counting pixels, comparing boxes of two pictures and averaging colour. The pixel
 * measures near the top are shared by the tests, so their thresholds decide what counts as tinted,
 * visible or different. Recipe text reaches the loaders through temporary files, and malformed
 * text must give an exact ContentError message. The ArtTest suite loads its looks once and shares
 * them, and tests pick them by index, so the row order of the recipe constants matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "contentc/art/art.h"
#include "contentc/art/canvas.h"
#include "contentc/content_error.h"
#include "engine/render/texture.h"

using contentc::ContentError;
using contentc::art::AnimalLook;
using contentc::art::HeroLook;
using engine::Texture;

namespace {

// With ART_PREVIEW_DIR set, every picture a test makes is also written
// there, to be looked at.
void Preview(const std::string& name, const std::string& png) {
  // An unset variable gives null and an empty one gives "", and both mean that nothing is written.
  const char* folder = std::getenv("ART_PREVIEW_DIR");
  if (!folder || !*folder) return;
  std::filesystem::path path = std::filesystem::path(folder) / (name + ".png");
  // A name may hold folders of its own, such as "UI/star_on", so the parent of the full path is
  // created, not just the preview folder.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << png;
}

// Returns null after a failed decode: EXPECT_NE records the failure but does not stop the test. A
// fatal ASSERT cannot be used in a function that returns a value, so callers check the pointer
// themselves before using it.
std::shared_ptr<Texture> Decoded(const std::string& png) {
  auto texture = Texture::Decode(png, "generated picture");
  EXPECT_NE(texture, nullptr);
  return texture;
}

struct Rgba {
  int r, g, b, a;
};

// Splits a packed pixel whose red is the lowest byte and whose alpha is the highest. Tints are
// packed the other way round, as 0xRRGGBB, so a pixel and a tint can only be compared channel by
// channel.
Rgba At(const Texture& t, int x, int y) {
  uint32_t p = t.At(x, y);
  return {static_cast<int>(p & 255), static_cast<int>((p >> 8) & 255), static_cast<int>((p >> 16) & 255),
          static_cast<int>(p >> 24)};
}

// Opaque pixels within `tolerance` of 0xRRGGBB in every channel.
int CountNear(const Texture& t, uint32_t rgb, int tolerance) {
  int count = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      Rgba p = At(t, x, y);
      // The condition adds 1 or 0. For tint 0xFFB347 (255, 179, 71) and tolerance 12, red must be
      // 243 or more, green 167 to 191 and blue 59 to 83. Red is shifted down without a mask, so
      // rgb must have nothing above its low 24 bits.
      count += p.a > 240 && std::abs(p.r - static_cast<int>(rgb >> 16)) <= tolerance &&
               std::abs(p.g - static_cast<int>((rgb >> 8) & 255)) <= tolerance &&
               std::abs(p.b - static_cast<int>(rgb & 255)) <= tolerance;
    }
  return count;
}

// The share of pixels in the box whose colour differs clearly between a and b.
double ShareDifferent(const Texture& a, const Texture& b, int x0, int y0, int x1, int y1) {
  // The box runs from (x0, y0) up to but not including (x1, y1). It must lie inside both pictures
  // and have an area, since the area is the divisor.
  int different = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Rgba p = At(a, x, y), q = At(b, x, y);
      // The four channel differences are added before the comparison: 20 in each of three channels
      // makes 60 and does not count, 61 does. A share of 0 therefore means no clear difference,
      // not equal bytes.
      different += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a) > 60;
    }
  return static_cast<double>(different) / ((x1 - x0) * (y1 - y0));
}

// Mean HSV saturation of the visible pixels.
double MeanSaturation(const Texture& t) {
  double sum = 0;
  int count = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      Rgba p = At(t, x, y);
      // Pixels less than about half opaque are left out, so a transparent background does not pull
      // the mean down.
      if (p.a < 128) continue;
      int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
      // Black has no strongest channel to divide by and counts as unsaturated. A pixel of (200,
      // 100, 100) gives 100 / 200 = 0.5.
      sum += hi == 0 ? 0 : static_cast<double>(hi - lo) / hi;
      ++count;
    }
  return count ? sum / count : 0;
}

// Averages the three channels of the same pixels that MeanSaturation looks at, on a scale of 0 to
// 255; (255, 179, 71) gives 505 / 3, about 168. A picture with no visible pixel gives 0.
double MeanBrightness(const Texture& t) {
  double sum = 0;
  int count = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      Rgba p = At(t, x, y);
      if (p.a < 128) continue;
      sum += (p.r + p.g + p.b) / 3.0;
      ++count;
    }
  return count ? sum / count : 0;
}

// Owns a recipe file on disk for as long as the object lives. Copying is deleted because two
// copies would share one path, and the first to be destroyed would remove the file under the
// other.
class TempFile {
 public:
  explicit TempFile(const std::string& text) {
    // The process id keeps test programs running side by side apart, and the counter keeps files
    // within one process apart.
    path_ = std::filesystem::temp_directory_path() /
            ("art-recipe-" + std::to_string(getpid()) + "-" + std::to_string(next_++) + ".tsv");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a loader opens it. Binary mode keeps "\r\n" in the text as written.
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~TempFile() { std::filesystem::remove(path_); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  static inline int next_ = 0;
  std::filesystem::path path_;
};

// The comment line, the blank line, the joined emoji and the "\r\n" on the last row are there for
// the loader to cope with. Tests refer to rows by position, dog being 0 and polar_bear 5, so new
// rows belong at the end, and the expected count of 6 changes with them.
constexpr const char* kAnimals =
    "id\temoji\ttint\n"
    "# farm and forest\n"
    "dog\t🐶\t#FFB347\n"
    "cat\t🐱\t#8FD3FF\n"
    "\n"
    "frog\t🐸\t#FF9ECF\n"
    "pig\t🐷\t#7ED957\n"
    "lion\t🦁\t#B28DFF\n"
    "polar_bear\t🐻‍❄️\t#5EC8C8\r\n";

// The id column is "ID" in capitals here, unlike in the animal recipe. Columns for body, head,
// weapon and facing are left out, so loading this text also shows that they are optional.
constexpr const char* kHeroes =
    "ID\temoji\ttint\n"
    "101\t🧙\t#7B6CFF\n"
    "102\t🧝\t#4FC46A\n"
    "110\t🦸\t#FF6B6B\n"
    "201\t🥷\t#5C6B8A\n"
    "205\t🧛\t#C0392B\n"
    "210\t🧞\t#2EC4D6\n";

// Loads both recipes once for the whole suite. The temporary files are gone when SetUpTestSuite
// returns, and the looks live on in the static vectors. The tests share them, so one that needs a
// variation changes a copy.
class ArtTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TempFile animals(kAnimals), heroes(kHeroes);
    animals_ = contentc::art::LoadAnimalLooks(animals.path());
    heroes_ = contentc::art::LoadHeroLooks(heroes.path());
  }
  // Uses at(), so an index past a short load throws instead of reading outside the vector.
  static const AnimalLook& Animal(size_t i) { return animals_.at(i); }
  static const HeroLook& Hero(size_t i) { return heroes_.at(i); }

  static inline std::vector<AnimalLook> animals_;
  static inline std::vector<HeroLook> heroes_;
};

TEST_F(ArtTest, LoadsRecipesInFileOrder) {
  // Six looks come from ten lines of text: the header, the comment and the blank line give none.
  // The fatal check comes first because the lines below index into the vector.
  ASSERT_EQ(animals_.size(), 6u);
  EXPECT_EQ(Animal(0).id, "dog");
  EXPECT_EQ(Animal(0).emoji, "🐶");
  EXPECT_EQ(Animal(0).tint, 0xFFB347u);
  EXPECT_EQ(Animal(2).id, "frog");
  // A joined sequence stays whole, and a Windows line end is not part of the tint.
  EXPECT_EQ(Animal(5).emoji, "🐻‍❄️");
  EXPECT_EQ(Animal(5).tint, 0x5EC8C8u);

  ASSERT_EQ(heroes_.size(), 6u);
  EXPECT_EQ(Hero(0).id, 101);
  EXPECT_EQ(Hero(0).emoji, "🧙");
  EXPECT_EQ(Hero(5).id, 210);
  EXPECT_EQ(Hero(5).tint, 0x2EC4D6u);
}

// One malformed recipe and the complaint it must cause. The message leaves out the file name
// because TempFile makes up a new one for each case.
struct BadRecipe {
  const char* text;
  const char* message;  // after "<file>: "
};

// Holds no state; it exists so that the animal cases and the hero cases form separate suites, each
// running its own loader.
class BadAnimalRecipe : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadAnimalRecipe, NamesTheFileAndRow) {
  TempFile file(GetParam().text);
  try {
    contentc::art::LoadAnimalLooks(file.path());
    // FAIL records the failure and returns, so by default it does not end up in the catch below.
    // An exception of another type is not caught here and fails the test through gtest.
    FAIL() << "no error for " << GetParam().text;
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), file.path().string() + ": " + GetParam().message);
  }
}

// Row numbers are line numbers counted from 1, with comments and blank lines included: after "#
// looks", the header and an empty line, the dog row is row 4. In the UTF-8 case the cell holds
// only the first two bytes of a four-byte character.
INSTANTIATE_TEST_SUITE_P(
    Rows, BadAnimalRecipe,
    ::testing::Values(
        BadRecipe{"id\temoji\ttint\ndog\t🐶\t#FFB34\n", "row 2: tint \"#FFB34\" is not #RRGGBB"},
        BadRecipe{"id\temoji\ttint\ndog\t🐶\tFFB347\n", "row 2: tint \"FFB347\" is not #RRGGBB"},
        BadRecipe{"id\temoji\ttint\ndog\t🐶\t#GGB347\n", "row 2: tint \"#GGB347\" is not #RRGGBB"},
        BadRecipe{"# looks\nid\temoji\ttint\n\ndog\t🐶\n", "row 4: has 2 cells, the header has 3"},
        BadRecipe{"id\temoji\ttint\ndog\t🐶\t#FFB347\ncat\t🐱\t#8FD3FF\ndog\t🐕\t#FFB347\n",
                  "row 4: id \"dog\" repeats row 2"},
        BadRecipe{"id\temoji\ttint\n\t🐶\t#FFB347\n", "row 2: the id is empty"},
        BadRecipe{"id\temoji\ttint\ndog\t\t#FFB347\n", "row 2: emoji \"\": the emoji is empty"},
        BadRecipe{"id\temoji\ttint\ndog\tQ\t#FFB347\n", "row 2: emoji \"Q\": the emoji font has no U+0051"},
        BadRecipe{"id\temoji\ttint\ndog\t\xF0\x9F\t#FFB347\n",
                  "row 2: emoji \"\xF0\x9F\": the emoji is not valid UTF-8"},
        BadRecipe{"id\tpicture\ttint\ndog\t🐶\t#FFB347\n", "row 1: the header has no column \"emoji\""},
        BadRecipe{"# nothing yet\n\n", "no header line"}));

class BadHeroRecipe : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadHeroRecipe, NamesTheFileAndRow) {
  TempFile file(GetParam().text);
  try {
    contentc::art::LoadHeroLooks(file.path());
    FAIL() << "no error for " << GetParam().text;
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), file.path().string() + ": " + GetParam().message);
  }
}

// The level is the ID modulo 100, so 200 gives level 0 and is refused, while 201 would give 1. In
// the last case the emoji cell can be drawn and the head cell cannot, yet the message still calls
// the bad value an emoji.
INSTANTIATE_TEST_SUITE_P(
    Rows, BadHeroRecipe,
    ::testing::Values(
        BadRecipe{"ID\temoji\ttint\nmage\t🧙\t#7B6CFF\n",
                  "row 2: ID \"mage\" is not a positive whole number"},
        BadRecipe{"ID\temoji\ttint\n101x\t🧙\t#7B6CFF\n",
                  "row 2: ID \"101x\" is not a positive whole number"},
        BadRecipe{"ID\temoji\ttint\n-101\t🧙\t#7B6CFF\n",
                  "row 2: ID \"-101\" is not a positive whole number"},
        BadRecipe{"ID\temoji\ttint\n200\t🧙\t#7B6CFF\n", "row 2: ID 200 has level 0 (ID % 100)"},
        BadRecipe{"ID\temoji\ttint\n101\t🧙\t#7B6CFF\n101\t🧝\t#4FC46A\n", "row 3: ID 101 repeats row 2"},
        BadRecipe{"id\temoji\ttint\n101\t🧙\t#7B6CFF\n", "row 1: the header has no column \"ID\""},
        BadRecipe{"ID\temoji\ttint\tweapon\n101\t🧙\t#7B6CFF\tgun\n",
                  "row 2: weapon \"gun\" is not one of none, sword, bow, wand, staff"},
        BadRecipe{"ID\temoji\ttint\tbody\n101\t🧙\t#7B6CFF\tblob\n",
                  "row 2: body \"blob\" is not one of chibi, figure"},
        BadRecipe{"ID\temoji\ttint\tfacing\n101\t🧙\t#7B6CFF\tup\n",
                  "row 2: facing \"up\" is not one of right, left"},
        BadRecipe{"ID\temoji\ttint\thead\n101\t🏹\t#7B6CFF\tQ\n",
                  "row 2: emoji \"Q\": the emoji font has no U+0051"}));

TEST(ArtRecipeFile, MissingFileIsNamed) {
  // Relies on the temporary directory having no folder of this name, so that opening the file has
  // to fail.
  std::filesystem::path missing = std::filesystem::temp_directory_path() / "no-such-folder" / "animals.tsv";
  try {
    contentc::art::LoadAnimalLooks(missing);
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), missing.string() + ": cannot be read");
  }
}

TEST_F(ArtTest, AnimalPictureShowsTheEmojiOnItsTint) {
  std::string png = contentc::art::AnimalPicture(Animal(0));
  Preview("animal_" + Animal(0).id, png);
  auto picture = Decoded(png);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->width(), 256);
  ASSERT_EQ(picture->height(), 256);
  EXPECT_EQ(At(*picture, 0, 0).a, 0) << "the corners are transparent";
  EXPECT_EQ(At(*picture, 255, 255).a, 0);
  EXPECT_GT(CountNear(*picture, Animal(0).tint, 12), 1500) << "the backdrop shows the tint";

  // The same tint with another animal: the centre changes, the rim stays.
  AnimalLook other = Animal(1);
  // With the tint made equal, only the emoji can tell the two pictures apart.
  other.tint = Animal(0).tint;
  auto otherPicture = Decoded(contentc::art::AnimalPicture(other));
  ASSERT_NE(otherPicture, nullptr);
  // The box is 100 by 100 pixels, so more than 3000 of its 10000 must differ clearly. The strip
  // checked next is the top 20 rows at full width, which the emoji must not reach.
  EXPECT_GT(ShareDifferent(*picture, *otherPicture, 78, 78, 178, 178), 0.3);
  EXPECT_EQ(ShareDifferent(*picture, *otherPicture, 0, 0, 256, 20), 0);
}

TEST_F(ArtTest, EveryAnimalIsDrawnOpaqueInTheMiddle) {
  for (const AnimalLook& animal : animals_) {
    std::string png = contentc::art::AnimalPicture(animal);
    Preview("animal_" + animal.id, png);
    auto picture = Decoded(png);
    ASSERT_NE(picture, nullptr);
    // Samples 8 by 8 points, 96 to 152 in both directions. The fatal assert stops at the first
    // hole instead of reporting up to 64 for one animal.
    for (int y = 96; y < 160; y += 8)
      for (int x = 96; x < 160; x += 8)
        ASSERT_EQ(At(*picture, x, y).a, 255) << animal.id << " at " << x << "," << y;
  }
}

TEST_F(ArtTest, HybridShowsBothParents) {
  const AnimalLook &dog = Animal(0), &cat = Animal(1), &frog = Animal(2);
  std::string dogCat = contentc::art::HybridPicture(dog, cat);
  std::string dogFrog = contentc::art::HybridPicture(dog, frog);
  std::string catDog = contentc::art::HybridPicture(cat, dog);
  Preview("hybrid_dog_cat", dogCat);
  Preview("hybrid_dog_frog", dogFrog);
  Preview("hybrid_cat_dog", catDog);
  Preview("hybrid_lion_polar_bear", contentc::art::HybridPicture(Animal(4), Animal(5)));
  // Dog-cat and dog-frog share their first parent, so they must agree where the first parent is
  // drawn and differ where the second is. Cat-dog swaps the parents, to show that their order
  // matters.
  auto dc = Decoded(dogCat), df = Decoded(dogFrog), cd = Decoded(catDog);
  auto plainDog = Decoded(contentc::art::AnimalPicture(dog));
  ASSERT_TRUE(dc && df && cd && plainDog);
  ASSERT_EQ(dc->width(), 256);
  ASSERT_EQ(dc->height(), 256);

  EXPECT_GT(CountNear(*dc, dog.tint, 12), 600);
  EXPECT_GT(CountNear(*dc, cat.tint, 12), 600);
  // The frog is no parent of this picture. A count of zero shows that the tolerance of 12 does not
  // pick up a foreign tint by chance, which gives the counts for the two parents their meaning.
  EXPECT_EQ(CountNear(*dc, frog.tint, 12), 0);
  EXPECT_GT(CountNear(*df, frog.tint, 12), 600);

  // The lower right belongs to the second parent, the upper left to the first.
  EXPECT_GT(ShareDifferent(*dc, *df, 128, 128, 256, 256), 0.3);
  EXPECT_LT(ShareDifferent(*dc, *df, 40, 40, 100, 100), 0.05);
  EXPECT_GT(ShareDifferent(*dc, *cd, 0, 0, 256, 256), 0.3);
  EXPECT_GT(ShareDifferent(*dc, *plainDog, 0, 0, 256, 256), 0.2);
}

TEST_F(ArtTest, HeroPicturesHaveTheirSizes) {
  struct Kind {
    const char* name;
    std::function<std::string(const HeroLook&)> make;
    int width, height;
  };
  // The four functions share one signature, so one loop can run them over the looks. Only the size
  // and the exemption from the tint check differ between kinds.
  const Kind kinds[] = {{"icon", contentc::art::HeroIcon, 256, 256},
                        {"icon_off", contentc::art::HeroIconOff, 256, 256},
                        {"buy", contentc::art::HeroBuyIcon, 208, 256},
                        {"portrait", contentc::art::HeroPortrait, 256, 320}};
  for (const Kind& kind : kinds)
    for (const HeroLook& hero : heroes_) {
      std::string png = kind.make(hero);
      Preview("hero_" + std::to_string(hero.id) + "_" + kind.name, png);
      auto picture = Decoded(png);
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->width(), kind.width) << kind.name;
      EXPECT_EQ(picture->height(), kind.height) << kind.name;
      EXPECT_EQ(At(*picture, 0, 0).a, 0) << kind.name << " has a transparent corner";
      // Comparing with a std::string compares the characters; two const char* would compare
      // addresses. The off icon is exempt because its colours are greyed, so the exact tint is not
      // expected in it.
      if (kind.name != std::string("icon_off")) {
        EXPECT_GT(CountNear(*picture, hero.tint, 12), 300)
            << kind.name << " " << hero.id << " shows the tint";
      }
    }
}

TEST_F(ArtTest, PortraitStandsOnATransparentBackground) {
  auto portrait = Decoded(contentc::art::HeroPortrait(Hero(0)));
  ASSERT_NE(portrait, nullptr);
  int transparent = 0;
  for (int y = 0; y < portrait->height(); ++y)
    for (int x = 0; x < portrait->width(); ++x) transparent += At(*portrait, x, y).a == 0;
  // A portrait is 256 by 320, which is 81920 pixels, so more than 20480 must be fully transparent.
  // Faint pixels do not count, because alpha has to be exactly 0.
  EXPECT_GT(transparent, portrait->width() * portrait->height() / 4);
  // The hero's body fills the middle.
  EXPECT_EQ(At(*portrait, 128, 170).a, 255);
}

TEST_F(ArtTest, OffIconIsGreyedAndDimmed) {
  for (const HeroLook& hero : heroes_) {
    // Each off icon is measured against the on icon of the same hero, so the limits suit pale and
    // strong tints alike. If the on icon has a mean saturation of 0.6, the off icon must stay
    // below 0.3.
    auto on = Decoded(contentc::art::HeroIcon(hero)), off = Decoded(contentc::art::HeroIconOff(hero));
    ASSERT_TRUE(on && off);
    EXPECT_LT(MeanSaturation(*off), MeanSaturation(*on) * 0.5) << hero.id;
    EXPECT_LT(MeanBrightness(*off), MeanBrightness(*on)) << hero.id;
  }
}

TEST_F(ArtTest, LevelBadgeFollowsTheId) {
  HeroLook levelOne = Hero(0), levelTwo = Hero(0);
  // Both looks keep the emoji and tint of hero 101, so the level, 101 % 100 = 1 against 102 % 100
  // = 2, is the only thing that changes.
  levelTwo.id = 102;
  auto one = Decoded(contentc::art::HeroIcon(levelOne)), two = Decoded(contentc::art::HeroIcon(levelTwo));
  ASSERT_TRUE(one && two);
  // The box is 70 by 70, so more than 245 of its 4900 pixels must differ for the new digit to
  // count as visible.
  EXPECT_GT(ShareDifferent(*one, *two, 170, 170, 240, 240), 0.05) << "the badge in the corner changes";
  EXPECT_EQ(ShareDifferent(*one, *two, 0, 0, 256, 150), 0) << "nothing else does";
}

TEST_F(ArtTest, AHeroWithAHeadOfItsOwnShowsThatHeadInEveryPicture) {
  // Three looks are compared: a bow emoji with a child's head, a plain child emoji, and further
  // down a bow emoji without a head. The first two must give equal bytes, so a head takes the
  // place of the emoji completely. The third must differ, which shows that the head was not simply
  // ignored.
  HeroLook archer = Hero(0), child = Hero(0);
  archer.emoji = "🏹", archer.head = "🧒";
  child.emoji = "🧒";
  for (auto* draw : {contentc::art::HeroIcon, contentc::art::HeroIconOff, contentc::art::HeroBuyIcon,
                     contentc::art::HeroPortrait}) {
    EXPECT_EQ(draw(archer), draw(child)) << "the head the board shows";
    HeroLook bow = Hero(0);
    bow.emoji = "🏹";
    EXPECT_NE(draw(archer), draw(bow));
  }
}

TEST_F(ArtTest, SameLookGivesTheSameBytes) {
  // Compares encoded PNG bytes rather than pixels, so both the drawing and the encoding have to be
  // repeatable.
  EXPECT_EQ(contentc::art::AnimalPicture(Animal(3)), contentc::art::AnimalPicture(Animal(3)));
  EXPECT_EQ(contentc::art::HybridPicture(Animal(3), Animal(4)),
            contentc::art::HybridPicture(Animal(3), Animal(4)));
  EXPECT_EQ(contentc::art::HeroPortrait(Hero(2)), contentc::art::HeroPortrait(Hero(2)));
  EXPECT_EQ(contentc::art::HeroBuyIcon(Hero(2)), contentc::art::HeroBuyIcon(Hero(2)));
}

TEST_F(ArtTest, UndrawableEmojiNamesTheLook) {
  // Built by hand, so it skips the checks the loader makes on an emoji. The drawing function has
  // to refuse it by itself, and having no file or row to report, it names the look.
  AnimalLook broken{"ghost_cat", "", 0xFFFFFF};
  try {
    contentc::art::AnimalPicture(broken);
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), "animal \"ghost_cat\": cannot draw \"\": the emoji is empty");
  }
  HeroLook hero;
  hero.id = 105, hero.emoji = "Q", hero.tint = 0xFFFFFF;
  try {
    contentc::art::HeroIcon(hero);
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), "hero 105: cannot draw \"Q\": the emoji font has no U+0051");
  }
}

// Drawn once: the set is the same every time.
const std::vector<contentc::art::GeneratedPicture>& Interface() {
  // Initialised on the first call and kept until the program ends, so the returned reference and
  // the pictures behind it stay valid across tests.
  static const std::vector<contentc::art::GeneratedPicture> pictures = contentc::art::InterfaceArt();
  return pictures;
}

TEST(InterfaceArt, HasTheWholeSetWithUsableSlices) {
  std::set<std::string> names;
  for (const auto& picture : Interface()) {
    // insert reports false in second when the name is already in the set, so a duplicate is caught
    // as it arrives.
    EXPECT_TRUE(names.insert(picture.name).second) << picture.name << " twice";
    Preview(picture.name, picture.png);
    auto texture = Decoded(picture.png);
    ASSERT_NE(texture, nullptr) << picture.name;
    const engine::SpriteBorder& b = picture.border;
    // Opposite borders must leave at least one pixel between them to stretch. In a picture 64
    // wide, borders of 32 and 32 fail, while 32 and 31 leave one column.
    EXPECT_LT(b.left + b.right, texture->width()) << picture.name;
    EXPECT_LT(b.bottom + b.top, texture->height()) << picture.name;
  }
  // These names must exist; further pictures in the set are allowed.
  for (const char* name :
       {"UI/panel_light",   "UI/panel_dark",     "UI/button_green", "UI/button_orange", "UI/button_blue",
        "UI/button_grey",   "UI/star_on",        "UI/star_off",     "UI/cell_common",   "UI/cell_rare",
        "UI/cell_epic",     "UI/cell_legendary", "UI/red_dot",      "UI/guide_finger",  "UI/progress_bg",
        "UI/progress_fill", "UI/button_close",   "UI/icon_coin",    "UI/icon_diamond",  "UI/bg_merge",
        "UI/bg_fight",      "UI/star_red",       "UI/star_purple"})
    EXPECT_TRUE(names.count(name)) << name << " is missing";
}

// How lit a picture's opaque pixels look, whatever their hue: the mean of
// their strongest channel, 0 to 255.
double MeanStrongestChannel(const Texture& t) {
  // A plain average would punish strong colours: pure red (255, 0, 0) averages 85 but scores 255
  // here, the same as white. The cutoff of 240 leaves out soft, half-transparent edges.
  double sum = 0;
  int count = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x)
      if (Rgba p = At(t, x, y); p.a > 240) sum += std::max({p.r, p.g, p.b}), ++count;
  return count ? sum / count : 0;
}

// A rarer result's stars must not look dimmer than the gold ones.
TEST(InterfaceArt, RareStarsAreAtLeastAsBrightAsGold) {
  std::map<std::string, double> brightness;
  for (const auto& picture : Interface())
    if (picture.name.starts_with("UI/star_"))
      brightness[picture.name] = MeanStrongestChannel(*Decoded(picture.png));
  // The names are star_on, star_off, star_red and star_purple. The count is checked before the
  // lookups because operator[] on a map would quietly add a missing name with brightness 0. A new
  // picture whose name starts with "UI/star_" makes this count fail.
  ASSERT_EQ(brightness.size(), 4u);
  // Allows 5 percent of slack: if gold scores 240, a rare star needs at least 228, and the unlit
  // one must stay below 192.
  for (const char* rare : {"UI/star_red", "UI/star_purple"})
    EXPECT_GE(brightness[rare], brightness["UI/star_on"] * 0.95) << rare;
  EXPECT_LT(brightness["UI/star_off"], brightness["UI/star_on"] * 0.8) << "an unlit star reads as unlit";
}

TEST(InterfaceArt, IsTheSameEveryTime) {
  // Draws the set afresh instead of taking the cached one, since comparing the cache with itself
  // would prove nothing.
  std::vector<contentc::art::GeneratedPicture> again = contentc::art::InterfaceArt();
  ASSERT_EQ(again.size(), Interface().size());
  for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].png, Interface()[i].png) << again[i].name;
}

TEST(InterfaceArt, BackgroundsFillThePortraitScreen) {
  for (const auto& picture : Interface()) {
    if (!picture.name.starts_with("UI/bg_")) continue;
    auto texture = Decoded(picture.png);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 720);
    EXPECT_EQ(texture->height(), 1280);
    // Samples 20 rows of 15 points, 300 in all. One point that is not fully opaque would let
    // whatever lies behind the backdrop show through.
    for (int y = 0; y < 1280; y += 64)
      for (int x = 0; x < 720; x += 48) ASSERT_EQ(At(*texture, x, y).a, 255) << picture.name;
  }
}

// The home title's white letters need sky behind them: no cloud-white pixel
// in the title's band of the merge backdrop, at any window shape the
// picture is stretched to.
TEST(InterfaceArt, TheMergeBackdropKeepsTheTitleBandFreeOfClouds) {
  for (const auto& picture : Interface()) {
    // The loop checks nothing when no picture has this name; HasTheWholeSetWithUsableSlices is the
    // test that requires it to exist.
    if (picture.name != "UI/bg_merge") continue;
    auto texture = Decoded(picture.png);
    ASSERT_NE(texture, nullptr);
    int white = 0;
    // The band covers x from 140 to 579 and y from 98 to 329. A pixel counts as white only when
    // all three channels exceed 235, so light blue with a weaker red channel passes.
    for (int y = 98; y < 330; ++y)
      for (int x = 140; x < 580; ++x) {
        const Rgba p = At(*texture, x, y);
        white += p.r > 235 && p.g > 235 && p.b > 235;
      }
    EXPECT_EQ(white, 0);
  }
}

}  // namespace

namespace {

// Looks with the body columns: a chibi of each weapon and a figure facing
// either way.
std::vector<HeroLook> BodyLooks() {
  // An empty cell still needs its tab, because a row must have as many cells as the header. Tests
  // use these rows by index: 1 has a head of its own, 2 has an empty facing, and 4 and 5 are the
  // same figure facing left and right. The file is removed on return, after the looks have been
  // loaded.
  TempFile file(
      "ID\temoji\ttint\tbody\thead\tweapon\tfacing\n"
      "101\t🧑\t#F6D2A2\tchibi\t\tsword\tright\n"
      "201\t🏹\t#BFE9D9\tchibi\t🧒\tbow\tright\n"
      "203\t🤠\t#6FD0C3\tchibi\t\twand\t\n"
      "205\t🧙\t#4AA3D6\tchibi\t\tstaff\tright\n"
      "106\t🏇\t#D94A3A\tfigure\t\t\tleft\n"
      "206\t🏇\t#4C86DB\tfigure\t\t\tright\n");
  return contentc::art::LoadHeroLooks(file.path());
}

TEST(HeroBody, ReadsTheBodyColumnsWithTheirDefaults) {
  const std::vector<HeroLook> looks = BodyLooks();
  ASSERT_EQ(looks.size(), 6u);
  EXPECT_EQ(looks[1].head, "🧒");
  EXPECT_EQ(looks[1].weapon, HeroLook::Weapon::Bow);
  EXPECT_FALSE(looks[2].facesLeft) << "an empty facing is right";
  EXPECT_EQ(looks[4].body, HeroLook::Body::Figure);
  EXPECT_TRUE(looks[4].facesLeft);
  EXPECT_EQ(looks[5].weapon, HeroLook::Weapon::None);
}

TEST(HeroBody, StandsOnThePicturesCentreWithNothingBelowItsFeet) {
  for (const HeroLook& look : BodyLooks()) {
    const std::string png = contentc::art::HeroBody(look);
    Preview("hero_body_" + std::to_string(look.id), png);
    auto body = Decoded(png);
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->width(), contentc::art::kHeroBodyWidth);
    ASSERT_EQ(body->height(), contentc::art::kHeroBodyHeight);
    // The feet stand at half the picture's height, so placing the picture by its centre puts the
    // feet on that point.
    const int feet = body->height() / 2;
    int below = 0, atFeet = 0;
    for (int x = 0; x < body->width(); ++x) {
      // The first 16 rows under the feet are not checked; below them even the faintest pixel
      // counts as a fault.
      for (int y = feet + 16; y < body->height(); ++y) below += At(*body, x, y).a > 0;
      // Looks at one row, 6 pixels above the feet. More than 20 fully opaque pixels there mean
      // that the body reaches down to its feet instead of floating above them.
      atFeet += At(*body, x, feet - 6).a == 255;
    }
    EXPECT_EQ(below, 0) << look.id;
    EXPECT_GT(atFeet, 20) << look.id << " stands on its feet";
    if (look.body == HeroLook::Body::Chibi) {
      EXPECT_GT(CountNear(*body, look.tint, 16), 200) << look.id << " wears its tint";
    }
  }
}

TEST(HeroBody, AFigureFacingLeftIsMirroredToFaceRight) {
  const std::vector<HeroLook> looks = BodyLooks();
  auto left = Decoded(contentc::art::HeroBody(looks[4])), right = Decoded(contentc::art::HeroBody(looks[5]));
  ASSERT_TRUE(left && right);
  // The same emoji, one mirrored: its mirror image matches the other.
  auto mirrored = std::make_shared<Texture>(left->width(), left->height());
  // Column x goes to width - 1 - x, so in a picture 100 wide column 0 lands in column 99.
  for (int y = 0; y < left->height(); ++y)
    for (int x = 0; x < left->width(); ++x) mirrored->At(left->width() - 1 - x, y) = left->At(x, y);
  // Only the half above the feet is compared. The two looks have different tints, so a match
  // within 3 percent also means that a figure's tint hardly shows there.
  EXPECT_LT(ShareDifferent(*mirrored, *right, 0, 0, right->width(), right->height() / 2), 0.03);
  // Guards the check above: if the emoji were nearly symmetric, the mirrored match would hold even
  // without any mirroring.
  EXPECT_GT(ShareDifferent(*left, *right, 0, 0, right->width(), right->height() / 2), 0.05);
}

// Every recipe of a set drawn, by name.
std::map<std::string, std::shared_ptr<Texture>> Drawn(const std::vector<contentc::art::PictureRecipe>& set) {
  // Pictures are drawn here, when draw() runs. A failed decode is stored as a null pointer, and
  // two recipes with one name would leave only the later picture.
  std::map<std::string, std::shared_ptr<Texture>> out;
  for (const auto& recipe : set) {
    const std::string png = recipe.draw();
    Preview(recipe.name, png);
    out[recipe.name] = Decoded(png);
  }
  return out;
}

TEST(FightArt, TilesHaveTheBoardsSizeAndTheAirplaneFliesRight) {
  auto pictures = Drawn(contentc::art::FightArt());
  // FloorTile returns an image to encode rather than PNG bytes, so the tiles are encoded here and
  // join the map under names made up for this test.
  pictures["own tile"] = Decoded(contentc::art::FloorTile(true).EncodePng());
  pictures["enemy tile"] = Decoded(contentc::art::FloorTile(false).EncodePng());
  for (const char* tile : {"own tile", "enemy tile", "Fight/tile_select"}) {
    // Catches two failures at once: operator[] gives a null pointer for a name the set lacks, and
    // Decoded gives one for bytes it cannot read.
    ASSERT_TRUE(pictures[tile]) << tile;
    EXPECT_EQ(pictures[tile]->width(), 280) << tile;
    EXPECT_EQ(pictures[tile]->height(), 276) << tile;
    EXPECT_EQ(At(*pictures[tile], 0, 0).a, 0) << tile << " has rounded corners";
  }
  // The point (140, 138) is the middle of a 280 by 276 tile.
  const Rgba middle = At(*pictures["own tile"], 140, 138);
  EXPECT_GT(middle.b, middle.r) << "the own side is blue";
  EXPECT_LT(middle.a, 200) << "and lets the ground show through";
  const Rgba enemy = At(*pictures["enemy tile"], 140, 138);
  EXPECT_GT(enemy.r, enemy.b) << "the enemy side is red";
  ASSERT_TRUE(pictures["Fight/airplane"]);
}

TEST(FightArt, BulletsPointRightFromThePicturesCentre) {
  auto pictures = Drawn(contentc::art::ModelArt());
  for (const char* name : {"arrow", "bullet", "petal", "fireball", "orb", "laser"}) {
    const auto& bullet = pictures[std::string("Texture/Bullet/") + name];
    ASSERT_TRUE(bullet) << name;
    // Counts pixels more than half opaque on either side of the middle column. The left half must
    // have none, so a bullet turned about its centre swings round its tail; fainter pixels on the
    // left are tolerated.
    int left = 0, right = 0;
    for (int y = 0; y < bullet->height(); ++y)
      for (int x = 0; x < bullet->width(); ++x)
        (x < bullet->width() / 2 ? left : right) += At(*bullet, x, y).a > 128;
    EXPECT_EQ(left, 0) << name << ": its tail is at the pivot";
    EXPECT_GT(right, 300) << name;
  }
  for (const char* part :
       {"Texture/Hero/shadow", "Texture/Life/frame_blue", "Texture/Life/frame_red", "Texture/Life/fill_blue",
        "Texture/Life/fill_red", "Texture/Effect/star", "Texture/Effect/confetti"})
    EXPECT_TRUE(pictures[part]) << part;
}

TEST(SceneryArt, BackdropsCoverTheViewAndPropsStandOnTheirCentre) {
  int backdrops = 0, props = 0;
  for (const auto& [name, picture] : Drawn(contentc::art::SceneryArt())) {
    ASSERT_TRUE(picture) << name;
    // The name's ending decides which rules apply: a "_ground" picture must be opaque and fill the
    // view, and the others are treated as props.
    if (name.ends_with("_ground")) {
      ++backdrops;
      EXPECT_EQ(picture->width(), 1080);
      EXPECT_EQ(picture->height(), 2000);
      for (int y = 0; y < picture->height(); y += 50)
        for (int x = 0; x < picture->width(); x += 45) ASSERT_EQ(At(*picture, x, y).a, 255) << name;
      continue;
    }
    ++props;
    int below = 0;
    // Uses the same 16 rows of slack below the centre as the hero body test, so props and heroes
    // placed by their centres stand on the ground alike.
    for (int y = picture->height() / 2 + 16; y < picture->height(); ++y)
      for (int x = 0; x < picture->width(); ++x) below += At(*picture, x, y).a > 0;
    EXPECT_EQ(below, 0) << name;
  }
  // The number of backdrops is exact, so adding one means changing it here, while props only have
  // a lower limit.
  EXPECT_EQ(backdrops, 5);
  EXPECT_GE(props, 10);
}

}  // namespace
