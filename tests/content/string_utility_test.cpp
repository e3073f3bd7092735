/*
 * Checks the text parsers, the joiner and the text filters of StringUtility against literal inputs
 * and results. Many tests walk a table of cases, with SCOPED_TRACE naming the input, and open an
 * engine::LogCapture around the calls so that the returned value and the logged faults are checked
 * together. A malformed text has two possible outcomes: by default a fallback value, in many cases
 * with a log entry, or a CellParseError while a StringUtility::Strict object is alive. The fixture
 * mutes the log's echo to stderr while a test runs, since much of the input is faulty on purpose.
 */
#include "content/string_utility.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "sample_kind.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::LogLevel;
using engine::Vector2;
using engine::Vector3;
using S = StringUtility;

// Gives a braced list an element type, which EXPECT_EQ cannot deduce by itself. The call's
// parentheses also keep the commas of the list from being read as separators of macro arguments.
template <class T>
std::vector<T> V(std::initializer_list<T> items) {
  return items;
}

class StringUtilityTest : public ::testing::Test {
 protected:
  // The echo switch is static, so it outlives the fixture object. The destructor turns it on again
  // without regard to its earlier setting.
  StringUtilityTest() { engine::Log::SetEchoToStderr(false); }
  ~StringUtilityTest() override { engine::Log::SetEchoToStderr(true); }
};

TEST_F(StringUtilityTest, ScalarsParseOrReadAsZeroWithAWarningNamingTheText) {
  struct Case {
    const char* text;
    int32_t asInt;
    float asFloat;
    bool asBool;
    uint8_t asByte;
    size_t warnings;  // over the four parsers
  };
  // The last column is a sum over the four calls. "300" is a fine int and float but neither a bool
  // nor a byte, which makes 2. "99999999999" is too large for 32 bits and reads as 0 instead of
  // being clamped, so only the float parser accepts it and the sum is 3. The empty text reads as
  // zero or false without a warning.
  const Case cases[] = {
      {"12", 12, 12, false, 12, 1},   {" -3 ", -3, -3, false, 0, 2},
      {"+7", 7, 7, false, 7, 1},      {"2.5", 0, 2.5f, false, 0, 3},
      {"TrUe", 0, 0, true, 0, 3},     {"false", 0, 0, false, 0, 3},
      {"", 0, 0, false, 0, 0},        {"x", 0, 0, false, 0, 4},
      {"300", 300, 300, false, 0, 2}, {"99999999999", 0, 99999999999.0f, false, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::LogCapture log;
    EXPECT_EQ(S::StringToInt(c.text), c.asInt);
    EXPECT_FLOAT_EQ(S::StringToFloat(c.text), c.asFloat);
    EXPECT_EQ(S::StringToBool(c.text), c.asBool);
    EXPECT_EQ(S::StringToByte(c.text), c.asByte);
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
  }
  // The captures of the loop ended with their iterations, so this one holds nothing but the entry
  // of the call below.
  engine::LogCapture log;
  S::StringToInt("x");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"x\" is not a 32-bit integer"));
}

TEST_F(StringUtilityTest, OneDimensionalArraysKeepEmptyParts) {
  // An item that cannot be read becomes 0 in its own place, so the later items keep their index.
  EXPECT_EQ(S::StringToIntArray("1|2|x"), V<int32_t>({1, 2, 0}));
  EXPECT_EQ(S::StringToIntArray("1||3"), V<int32_t>({1, 0, 3}));
  EXPECT_EQ(S::StringToIntArray("4;5", ';'), V<int32_t>({4, 5}));
  // A wholly empty text gives no array at all, which callers must tell apart from an array with
  // empty parts.
  EXPECT_EQ(S::StringToIntArray(""), std::nullopt);
  EXPECT_EQ(S::StringToStringArray("a||b"), V<std::string>({"a", "", "b"}));
  EXPECT_EQ(S::StringToFloatArray("0.5|-1"), V<float>({0.5f, -1}));
  // The trailing separator opens a third, empty item, which reads as false.
  EXPECT_EQ(S::StringToBoolArray("true|FALSE|"), V<bool>({true, false, false}));
  EXPECT_EQ(S::StringToVector2Array("1,2|3,4"), V<Vector2>({{1, 2}, {3, 4}}));
  EXPECT_EQ(S::StringToVector3IntArray("1,2,3"), V<engine::Vector3Int>({{1, 2, 3}}));
  // Three parts get the full alpha of 255, while a written alpha of 0 is kept.
  EXPECT_EQ(S::StringToColor32Array("255,0,0|0,0,0,0"), V<Color32>({{255, 0, 0, 255}, {0, 0, 0, 0}}));
  // Names and numbers may be mixed in one array; the empty last item is None.
  EXPECT_EQ(S::StringToEnumArray<Kind>("Melee|2|"), V<Kind>({Kind::Melee, Kind::Ranged, Kind::None}));
}

TEST_F(StringUtilityTest, VectorArraysSplitComponentsAtCommasWhateverTheArraySeparator) {
  engine::LogCapture log;
  // The array is split first, into "1" and "2". Each piece then has a single component where two
  // are needed, hence two zero vectors and two warnings.
  EXPECT_EQ(S::StringToVector2Array("1,2", ','), V<Vector2>({{0, 0}, {0, 0}}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "String to Vector2 error"));
}

TEST_F(StringUtilityTest, TwoDimensionalArraysHaveAbsentEmptyRowsExceptForStrings) {
  const auto ints = S::StringToIntArray2D("1|2&&3");
  // ASSERT leaves the test here when there is no value, before the lines below dereference the
  // optional.
  ASSERT_TRUE(ints);
  ASSERT_EQ(ints->size(), 3u);
  EXPECT_EQ((*ints)[0].array, V<int32_t>({1, 2}));
  // The row between the two '&' still takes index 1 but holds no array, so code that walks the
  // rows must check each one before reading it.
  EXPECT_EQ((*ints)[1].array, std::nullopt);
  EXPECT_EQ((*ints)[2].array, V<int32_t>({3}));
  const auto strings = S::StringToStringArray2D("a|b&&c");
  ASSERT_TRUE(strings);
  // The string version of the same empty row is present and holds one empty string.
  EXPECT_EQ((*strings)[1].array, V<std::string>({""}));
  EXPECT_EQ(S::StringToFloatArray2D(""), std::nullopt);
  const auto colours = S::StringToColorArray2D("1,0,0|0,1,0&0,0,1");
  ASSERT_TRUE(colours);
  EXPECT_EQ((*colours)[0].array, V<Color>({{1, 0, 0, 1}, {0, 1, 0, 1}}));
  EXPECT_EQ((*colours)[1].array, V<Color>({{0, 0, 1, 1}}));
  const auto kinds = S::StringToEnumArray2D<Kind>("1&Ranged|0");
  ASSERT_TRUE(kinds);
  EXPECT_EQ((*kinds)[1].array, V<Kind>({Kind::Ranged, Kind::None}));
}

// The count of parts is checked before any part is read. "1,2" is therefore rejected whole as
// zeros, while "1,,x" has its three parts and is read one by one: 1, a silent 0 for the empty
// part, and 0 with a warning for "x".
TEST_F(StringUtilityTest, VectorsNeedTheirPartsAndIgnoreExtraOnes) {
  struct Case {
    const char* text;
    Vector3 asVector3;
    const char* warning;  // or none
  };
  const Case cases[] = {
      {"1,2,3", {1, 2, 3}, nullptr},
      {"1,2,3,4", {1, 2, 3}, nullptr},
      {"1,2", {0, 0, 0}, "String to Vector3 error"},
      {"", {0, 0, 0}, "String to Vector3 error"},
      {"1,,x", {1, 0, 0}, "\"x\" is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::LogCapture log;
    EXPECT_EQ(S::StringToVector3(c.text), c.asVector3);
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warning ? 1u : 0u);
    if (c.warning) {
      EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
    }
  }
  EXPECT_EQ(S::StringToVector2("1,2,9"), (Vector2{1, 2}));
  EXPECT_EQ(S::StringToVector2Int("4;5", ';'), (engine::Vector2Int{4, 5}));
  engine::LogCapture log;
  EXPECT_EQ(S::StringToVector3Int("1,2"), (engine::Vector3Int{0, 0, 0}));
  EXPECT_EQ(S::StringToVector2Int("7"), (engine::Vector2Int{0, 0}));
  // A failed Vector3Int is logged under the name Vector3, unlike Vector2Int, which is logged under
  // its own.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "String to Vector3 error"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "String to Vector2Int error"));
}

TEST_F(StringUtilityTest, ColoursTakeThreeOrFourPartsAndFallBackToWhiteSilently) {
  engine::LogCapture log;
  EXPECT_EQ(S::StringToColor("0.5,1,0"), (Color{0.5f, 1, 0, 1}));
  EXPECT_EQ(S::StringToColor("0.5,1,0,0.25,9"), (Color{0.5f, 1, 0, 0.25f}));
  // With fewer than three parts the result is opaque white, not the zeros that a short vector
  // gives.
  EXPECT_EQ(S::StringToColor("1,0"), (Color{1, 1, 1, 1}));
  EXPECT_EQ(S::StringToColor32("255,0,0"), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(S::StringToColor32(""), (Color32{255, 255, 255, 255}));
  // The capture accumulates, so this count has to be taken before the call below, which does warn.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  // Only the channel that does not fit falls back to 0. The three parts are there, so the colour
  // is not replaced by white.
  EXPECT_EQ(S::StringToColor32("300,0,0"), (Color32{0, 0, 0, 255}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"300\" is not a byte (0 to 255)"));
}

TEST_F(StringUtilityTest, EnumsByNumberOrCaseSensitiveName) {
  struct Case {
    const char* text;
    Kind value;
    size_t errors;
  };
  // Enum faults are logged as errors, not warnings. An unknown name such as "melee" logs two of
  // them, a number without an enumerator one, and an empty text none.
  const Case cases[] = {{"", Kind::None, 0},      {"2", Kind::Ranged, 0}, {"Melee", Kind::Melee, 0},
                        {"melee", Kind::None, 2}, {"9", Kind::None, 1},   {"-1", Kind::None, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::LogCapture log;
    EXPECT_EQ(S::StringToEnum<Kind>(c.text), c.value);
    EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
    if (c.errors) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, "解析枚举错误 Kind : " + std::string(c.text)));
    }
  }
}

TEST_F(StringUtilityTest, UnderStrictEveryFaultThrowsNamingTheText) {
  // Strict mode holds for the lifetime of this object, so it also covers the parse after the loop.
  const StringUtility::Strict strict;
  const struct {
    const char* what;
    // Wrapping the calls as void functions lets parsers with different return types share one
    // table.
    std::function<void()> parse;
    const char* message;
  } cases[] = {
      {"int", [] { S::StringToInt("1x"); }, "\"1x\" is not a 32-bit integer"},
      {"empty int", [] { S::StringToInt(""); }, "\"\" is not a 32-bit integer"},
      {"vector", [] { S::StringToVector2("1"); }, "String to Vector2 error: \"1\""},
      {"array item", [] { S::StringToFloatArray("1|a"); }, "\"a\" is not a number"},
      {"enum", [] { S::StringToEnum<Kind>("9"); }, "解析枚举错误 Kind : 9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The message names the piece that failed, not the whole cell: "1|a" reports "a". An empty
    // int, silent by default, throws here too.
    try {
      c.parse();
      ADD_FAILURE() << "no error";
    } catch (const CellParseError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // Well-formed text parses under strict mode as it does without it.
  EXPECT_EQ(S::StringToIntArray("1|2"), V<int32_t>({1, 2}));
}

TEST_F(StringUtilityTest, JoinGivesNothingForNoItems) {
  EXPECT_EQ(S::Join<int32_t>(V<int32_t>({1, 2, 3})), "1,2,3");
  EXPECT_EQ(S::Join<float>(V<float>({0.5f, 2}), "|"), "0.5|2");
  // An empty vector and an absent one both join to no value, which is not the same as an empty
  // string.
  EXPECT_EQ(S::Join<int32_t>(std::vector<int32_t>{}), std::nullopt);
  EXPECT_EQ(S::Join<std::string>(std::nullopt), std::nullopt);
}

TEST_F(StringUtilityTest, TextOperations) {
  // Each channel becomes two hex digits, alpha included. 0.5 of 255 is 127.5 and has to come out
  // as 128, hex 80; cutting it off would give 7F.
  EXPECT_EQ(S::AddColor("a", "b", {1, 0, 0.5f, 1}), "<color=#FF0080FF>ab</color>");
  EXPECT_EQ(S::AddColor("x", "y", "z", {0, 0, 0, 0}), "<color=#00000000>xyz</color>");
  struct Abbrev {
    const char* text;
    int32_t width;
    const char* result;
  };
  // A Chinese character counts as two columns, so "狮子abc" is 7 wide. Width 5 keeps 4 columns of
  // Chinese and one letter, and the suffix comes on top of the width. Width 0 leaves the text
  // uncut.
  for (const Abbrev& c : {Abbrev{"狮子abc", 4, "狮子..."}, Abbrev{"狮子abc", 10, "狮子abc"},
                          Abbrev{"狮子abc", 5, "狮子a..."}, Abbrev{"abc", 0, "abc"}, Abbrev{"", 3, ""}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(S::AbbrevStringWithinLength(c.text, c.width, "..."), c.result);
  }
  EXPECT_EQ(S::ToDBC("ＡＢ１　！～中"), "AB1 !~中");
  EXPECT_EQ(S::Asc("A"), 65);
  EXPECT_EQ(S::Asc("狮"), 63);
  EXPECT_EQ(S::Chr(97), "a");
  EXPECT_EQ(S::Chr(200), "?");
  engine::LogCapture log;
  EXPECT_EQ(S::Asc("ab"), -1);
  EXPECT_EQ(S::Chr(256), "");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Character is not valid."));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ASCII Code is not valid."));
}

TEST_F(StringUtilityTest, RandomStringsDrawFromTheFirst63Characters) {
  const std::string drawn = S::GetRandomString(2000);
  EXPECT_EQ(drawn.size(), 2000u);
  const std::string allowed = "abcdefghijklmnopqrstuvwxyzo0123456789QWERTYUIOPASDFGHJKLZXCCVBM";
  // The draw is random, so only membership can be checked, and repeated letters in the set make no
  // difference. ASSERT stops at the first stray character instead of reporting up to 2000.
  for (const char c : drawn) ASSERT_NE(allowed.find(c), std::string::npos) << c;
  EXPECT_EQ(S::GetRandomString(0), "");
}

TEST_F(StringUtilityTest, EmojiFilterRemovesAstralPrivateUnassignedAndDingbats) {
  struct Case {
    const char* text;
    const char* filtered;
  };
  const Case cases[] = {{"狮子😀!", "狮子!"},
                        {"a\u2702b\u27B0c\u27B1", "abc\u27B1"},
                        {"x\uE000y", "xy"},
                        {"\u0378z", "z"},  // unassigned
                        {"plain 文本", "plain 文本"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(S::FilterEmoji(c.text), c.filtered);
    // The predicate must agree with the filter: true exactly when filtering changes the text.
    EXPECT_EQ(S::IsFilterEmoji(c.text), std::string(c.text) != c.filtered);
  }
}

TEST_F(StringUtilityTest, KeysSplitIntoPrefixMiddleAndTrailingDigits) {
  EXPECT_EQ(S::Get3Segment("hero_attack12", "hero_"), (std::array<std::string, 3>{"hero_", "attack", "12"}));
  EXPECT_EQ(S::Get3Segment("hero_speed", "hero_"), (std::array<std::string, 3>{"hero_", "speed", ""}));
  // The prefix is not compared with the key. Its length, 3, is cut from "abcdef9", and the prefix
  // passed in is returned as the first segment.
  EXPECT_EQ(S::Get3Segment("abcdef9", "xyz"), (std::array<std::string, 3>{"xyz", "def", "9"}));
  const std::map<std::string, int> values = {
      {"hero_attack1", 10}, {"hero_attack2", 20}, {"hero_life1", 5}, {"boss_life1", 99}};
  // Entries are grouped by their trailing digits, and "boss_life1" is left out for lack of the
  // prefix. Group "1" thus holds attack 10 and life 5.
  const auto groups = S::GetValuesWithoutPrefix(values, "hero_");
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].first, "1");
  EXPECT_EQ(groups[0].second, (std::vector<std::pair<std::string, int>>{{"attack", 10}, {"life", 5}}));
  EXPECT_EQ(groups[1].first, "2");
  EXPECT_EQ(groups[1].second, (std::vector<std::pair<std::string, int>>{{"attack", 20}}));
  // With no prefix given the four keys still end in just 1 or 2, so there are two groups again.
  EXPECT_EQ(S::GetValuesWithoutPrefix(values).size(), 2u);
}

}  // namespace
