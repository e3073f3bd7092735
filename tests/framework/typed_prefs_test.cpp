/*
 * Checks the typed layer over the engine's preferences: how each type is stored, when a default is
 * written back and what damaged text gives. Values go in through prefs_, and store_ reads the same
 * preferences raw to see the encoding or to plant a bad value.
 */
#include "framework/typed_prefs.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine_fixture.h"

namespace {

class TypedPrefsTest : public EngineTest {
 protected:
  // The store is emptied before and after each test, so keys such as "ids" and "big" can be used
  // again by several tests.
  TypedPrefsTest() { engine_.Prefs().DeleteAll(); }
  ~TypedPrefsTest() override { engine_.Prefs().DeleteAll(); }

  TypedPrefs prefs_;
  engine::Preferences& store_ = engine_.Prefs();
};

TEST_F(TypedPrefsTest, EveryEncodingRoundTrips) {
  prefs_.SetInt("i", -7);
  prefs_.SetFloat("f", 2.5f);
  prefs_.SetString("s", "狮子");
  prefs_.SetBool("t", true);
  prefs_.SetBool("n", false);
  prefs_.SetBigInt("b", BigInteger(-42));
  EXPECT_EQ(prefs_.GetInt("i", 0), -7);
  EXPECT_FLOAT_EQ(prefs_.GetFloat("f", 0), 2.5f);
  EXPECT_EQ(prefs_.GetString("s", "x"), "狮子");
  EXPECT_TRUE(prefs_.GetBool("t", false));
  EXPECT_FALSE(prefs_.GetBool("n", true));
  EXPECT_EQ(prefs_.GetBigInt("b", "0").ToString(), "-42");
  EXPECT_EQ(store_.GetInt("t"), 1);
  // The default 9 tells a stored 0 from a missing key.
  EXPECT_EQ(store_.GetInt("n", 9), 0);
  EXPECT_EQ(store_.GetString("b"), "-42");
}

TEST_F(TypedPrefsTest, TextsAndBooleansWriteTheirDefaultBackNumbersDoNot) {
  EXPECT_TRUE(prefs_.GetBool("fresh", true));
  EXPECT_EQ(store_.GetInt("fresh"), 1);
  // The first read stored its default as 1, so the opposite default no longer has any effect.
  EXPECT_TRUE(prefs_.GetBool("fresh", false));
  EXPECT_EQ(prefs_.GetString("name", "默认"), "默认");
  EXPECT_EQ(store_.GetString("name"), "默认");
  EXPECT_EQ(prefs_.GetInt("count", 7), 7);
  EXPECT_FLOAT_EQ(prefs_.GetFloat("ratio", 0.5f), 0.5f);
  EXPECT_EQ(prefs_.GetBigInt("big", "123").ToString(), "123");
  EXPECT_TRUE(prefs_.GetIntList("list").empty());
  for (const char* key : {"count", "ratio", "big", "list"}) EXPECT_FALSE(prefs_.HasKey(key)) << key;
}

TEST_F(TypedPrefsTest, ABooleanIsTrueOnlyForAStoredOne) {
  // The default true is not used here, because the key exists. Any stored number other than 1
  // reads as false, even 2.
  for (const int32_t stored : {0, 2, -1}) {
    store_.SetInt("flag", stored);
    EXPECT_FALSE(prefs_.GetBool("flag", true)) << stored;
  }
}

TEST_F(TypedPrefsTest, ABigIntegerBeyond64BitsSurvives) {
  const std::string digits = "-123456789012345678901234567890123456789";
  prefs_.SetBigInt("gold", *BigInteger::Parse(digits));
  EXPECT_EQ(prefs_.GetBigInt("gold").ToString(), digits);
  EXPECT_EQ(BigInteger::Parse("007")->ToString(), "7");
  EXPECT_EQ(BigInteger::Parse("-0")->ToString(), "0");
  // The lowest 64-bit value has no positive counterpart in that type, so its sign cannot simply be
  // flipped before the digits are written.
  EXPECT_EQ(BigInteger(INT64_MIN).ToString(), "-9223372036854775808");
}

TEST_F(TypedPrefsTest, IntListsAppendInOrder) {
  prefs_.SetIntList("ids", 5);
  // Each call adds one number to the stored text and does not replace the list: "5" becomes
  // "5,-2".
  prefs_.SetIntList("ids", -2);
  EXPECT_EQ(store_.GetString("ids"), "5,-2");
  EXPECT_EQ(prefs_.GetIntList("ids"), (std::vector<int32_t>{5, -2}));
}

TEST_F(TypedPrefsTest, DamagedStoredTextsReadAsTheDefaultWithOneWarning) {
  // One bad entry loses the whole list: "1,x" does not give 1. Trailing commas, leading spaces,
  // plus signs and numbers beyond 32 bits are refused as well.
  const char* damagedLists[] = {"", "1,,2", "1,x", "1,2,", "99999999999", " 1", "+1"};
  for (const char* text : damagedLists) {
    SCOPED_TRACE(text);
    store_.SetString("ids", text);
    // Made anew for each text, so exactly one warning is counted per read.
    engine::LogCapture log;
    EXPECT_TRUE(prefs_.GetIntList("ids").empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  }
  for (const char* text : {"", "12a", "--3", "1.5", "-"}) {
    SCOPED_TRACE(text);
    store_.SetString("big", text);
    engine::LogCapture log;
    EXPECT_EQ(prefs_.GetBigInt("big", "8").ToString(), "8");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  }
  // The key still holds "-" from the last round, so the default is needed. A default that is no
  // number itself is an error of the caller and throws.
  EXPECT_THROW(prefs_.GetBigInt("big", "eight"), std::invalid_argument);
}

TEST_F(TypedPrefsTest, DeleteRemovesTheKey) {
  prefs_.SetBool("k", true);
  ASSERT_TRUE(prefs_.HasKey("k"));
  prefs_.Delete("k");
  EXPECT_FALSE(prefs_.HasKey("k"));
}

}  // namespace
