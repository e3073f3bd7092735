/*
 * Checks how a UserData record is written to JSON and read back, down to the exact text, and how
 * unusable text is refused. Round trips start from a record whose fields all differ from their
 * defaults, so a lost or swapped member shows up in the comparison. Faulty texts must end in a
 * UserDataError with a fixed message.
 */
#include "content/user_data.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every field off its default, so a field that is dropped or crossed shows.
UserData Played() {
  UserData record;
  record.gold = 12345.75;
  record.diamonds = 2;
  record.stage = 3;
  record.bestLongLevel = 4;
  record.bestShortLevel = 5;
  record.shortBuysTotal = 6;
  record.longBuysTotal = 7;
  record.longBuysStage = 8;
  record.shortBuysStage = 9;
  record.stageLosses = 10;
  record.wheelCount = 11;
  record.long2Count = 12;
  record.long4Count = 13;
  record.short2Count = 14;
  record.short4Count = 15;
  record.board = {{1, 101}, {3, 202}, {15, 110}};
  return record;
}

TEST(UserDataTest, ARecordComesBackWithAllSixteenFields) {
  const UserData record = Played();
  EXPECT_EQ(UserData::FromJson(record.ToJson()), record);
  // Guards the comparison above: it would also hold if equality were true for any two records.
  EXPECT_NE(UserData::FromJson(UserData().ToJson()), record);
}

TEST(UserDataTest, MembersAreStoredInFieldOrderWithTheBoardByCell) {
  // The whole text is compared, so the order of members is part of the format. Board keys sort as
  // numbers, 3 before 15; sorted as strings, "15" would come before "3".
  EXPECT_EQ(Played().ToJson(),
            R"({"gold":12345.75,"diamonds":2,"stage":3,"bestLongLevel":4,"bestShortLevel":5,)"
            R"("shortBuysTotal":6,"longBuysTotal":7,"longBuysStage":8,"shortBuysStage":9,"stageLosses":10,)"
            R"("wheelCount":11,"long2Count":12,"long4Count":13,"short2Count":14,"short4Count":15,)"
            R"("board":{"1":101,"3":202,"15":110}})");
}

TEST(UserDataTest, AnEmptyObjectIsTheDefaultsWithAnEmptyBoard) {
  const UserData record = UserData::FromJson("{}");
  // Defaults are not all zero, as the gold of 2 and the stage of 1 show, so a missing member must
  // not be read as 0.
  EXPECT_EQ(record, UserData());
  EXPECT_EQ(record.gold, 2);
  EXPECT_EQ(record.stage, 1);
  EXPECT_EQ(record.shortBuysTotal, 1);
  EXPECT_EQ(record.diamonds, 0);
  EXPECT_TRUE(record.board.empty());
}

TEST(UserDataTest, AMemberOfALaterVersionLoadsAndIsDroppedOnTheNextSave) {
  const UserData record = UserData::FromJson(R"({"stage":7,"pets":[1,2],"board":{"2":201}})");
  EXPECT_EQ(record.stage, 7);
  EXPECT_EQ(record.board, (std::map<int32_t, int32_t>{{2, 201}}));
  EXPECT_EQ(record.ToJson().find("pets"), std::string::npos);
}

TEST(UserDataTest, GoldKeepsItsFractionAndTakesAWholeNumber) {
  UserData record;
  record.gold = 2.5;
  EXPECT_EQ(UserData::FromJson(record.ToJson()).gold, 2.5);
  // A number without a fraction is accepted for gold, although gold is a floating-point field.
  EXPECT_EQ(UserData::FromJson(R"({"gold":40})").gold, 40);
}

TEST(UserDataTest, TextsThatAreNoRecordThrowNamingTheMemberButNoValue) {
  // Byte positions count from 1. In "not json" the 'o' breaks the only literal that starts with
  // 'n', at byte 2; the unfinished object has 9 bytes, so its end is met at byte 10. Whole-number
  // members take neither 2.5 nor 3000000000, which is beyond the 32-bit maximum of 2147483647;
  // both are refused, not rounded or wrapped.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"not json", "not valid JSON at byte 2"},
      {R"({"gold":2)", "not valid JSON at byte 10"},
      {"[1]", "not a JSON object"},
      {"null", "not a JSON object"},
      {R"({"gold":"x"})", R"(member "gold" has the wrong type)"},
      {R"({"gold":null})", R"(member "gold" has the wrong type)"},
      {R"({"diamonds":2.5})", R"(member "diamonds" has the wrong type)"},
      {R"({"stage":"3"})", R"(member "stage" has the wrong type)"},
      {R"({"short4Count":3000000000})", R"(member "short4Count" has the wrong type)"},
      {R"({"board":[101]})", R"(member "board" has the wrong type)"},
      {R"({"board":{"3":"hero"}})", R"(member "board" has the wrong type)"},
      {R"({"board":{"three":101}})", R"(member "board" has a key that is not a cell number)"},
      {R"({"gold":1e999})", "a number too large for JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      UserData::FromJson(c.text);
      ADD_FAILURE() << "no error";
    } catch (const UserDataError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

// A record nested far too deep once overflowed the stack at every start.
TEST(UserDataTest, ARecordNestedTooDeepIsRefusedAsDamage) {
  // The brackets balance, so depth is the only fault in this text and the syntax error cannot be
  // reported in its place.
  const std::string deep = R"({"board":)" + std::string(60000, '[') + std::string(60000, ']') + "}";
  try {
    UserData::FromJson(deep);
    ADD_FAILURE() << "no error";
  } catch (const UserDataError& e) {
    EXPECT_STREQ(e.what(), "nested deeper than 128 levels");
  }
}

}  // namespace
