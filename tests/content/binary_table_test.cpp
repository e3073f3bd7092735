/*
 * Pins down the binary table format from both ends: bytes written by hand are decoded, and rows
 * written by the table writer are read back. A table is a 32-bit record count followed by records
 * whose fields stand in schema order, with strings behind a variable-length byte count. The row
 * schemas drive writing, loading, JSON dumps and the helpers here, so one generic test can cover
 * several row types. The later tests damage the input and check two things together: the byte
 * offset in the error and the rows already stored when it was thrown.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/binary_table_loader.h"
#include "content/table_rows.h"

// Test-only rows: the key sits after another int field, and one type has no
// "ID" at all.
struct Probe {
  std::int32_t level = 0;
  std::int32_t ID = 0;
  std::string text;
};

// The order of kFields is the order of the bytes in a record, and the names are what the loader
// uses to find the key. The specialization stands outside the unnamed namespace because it must be
// declared in a namespace that encloses its primary template, and before anything uses
// RowSchema<Probe>.
template <>
struct RowSchema<Probe> {
  static constexpr std::array<TableField<Probe>, 3> kFields{{
      {"level", &Probe::level},
      {"ID", &Probe::ID},
      {"text", &Probe::text},
  }};
};

struct NoId {
  std::string text;
};

template <>
struct RowSchema<NoId> {
  static constexpr std::array<TableField<NoId>, 1> kFields{{{"text", &NoId::text}}};
};

namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns a fresh map, so a throwing load loses its partial rows here; tests that inspect those
// rows call LoadTable on a map of their own.
template <class T>
std::map<std::int32_t, T> Load(const Bytes& bytes, std::string_view path = "Bin/Test.bytes") {
  std::map<std::int32_t, T> table;
  BinaryTableLoader::Instance().LoadTable(path, bytes, table);
  return table;
}

// Every field gets a value no other field of the row has, and none is the default.
template <class T>
T DistinctRow(int seed) {
  T row;
  int index = 0;
  for (const auto& field : RowSchema<T>::kFields) {
    // Seed 1 numbers the fields 100, 101, 102 and so on, and seed 2 starts at 200, so two seeds
    // never meet while a row has fewer than 100 fields. The index also advances for bool fields,
    // which keeps each number tied to its field's position.
    const int n = seed * 100 + index++;
    std::visit(
        [&](auto member) {
          auto& value = row.*member;
          using V = std::remove_reference_t<decltype(value)>;
          if constexpr (std::is_same_v<V, std::string>) {
            // The middle dot takes two bytes in UTF-8, so a length counted in characters would
            // break the round trip.
            value = std::string(field.name) + "·" + std::to_string(n);
          } else if constexpr (std::is_same_v<V, bool>) {
            value = true;
          } else if constexpr (std::is_same_v<V, float>) {
            // Halves and quarters of such small numbers are exact in binary, so the rows can be
            // compared with plain equality.
            value = static_cast<float>(n) + 0.5f;
          } else if constexpr (std::is_same_v<V, double>) {
            value = n + 0.25;
          } else {
            value = n + 1;
          }
        },
        field.member);
  }
  return row;
}

// Compares the fields listed in the schema only; a member left out of kFields would go unnoticed
// here.
template <class T>
void ExpectSameRow(const T& expected, const T& actual) {
  for (const auto& field : RowSchema<T>::kFields) {
    std::visit([&](auto member) { EXPECT_EQ(expected.*member, actual.*member) << field.name; }, field.member);
  }
}

std::string ReadOneString(const Bytes& bytes) {
  TableReader reader("Bin/Test.bytes", bytes);
  return reader.ReadString();
}

}  // namespace

TEST(BinaryTableFormat, LengthPrefixIsSevenBitGroupsLowestFirst) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  };
  // Each byte carries seven bits, and its top bit says that another follows. For 200, the low
  // seven bits are 72 (0x48), which with the top bit set is 0xC8, and the remaining 200 >> 7 is
  // 0x01. The pairs 127/128 and 16383/16384 sit on either side of the points where the prefix
  // grows by a byte.
  const std::vector<Case> cases = {
      {0, {0x00}},         {127, {0x7F}},         {128, {0x80, 0x01}},
      {200, {0xC8, 0x01}}, {16383, {0xFF, 0x7F}}, {16384, {0x80, 0x80, 0x01}},
  };
  for (const Case& c : cases) {
    const std::string text(c.length, 'a');
    TableWriter writer;
    writer.WriteString(text);
    const Bytes& bytes = writer.Bytes();
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.prefix.size())), c.prefix)
        << c.length;
    EXPECT_EQ(ReadOneString(bytes), text) << c.length;
  }
}

TEST(BinaryTableFormat, LengthCountsUtf8BytesNotCharacters) {
  const std::string text = "汉字🙂é";  // 3 + 3 + 4 + 2 bytes
  TableWriter writer;
  writer.WriteString(text);
  // Twelve is below 128, so the first byte is the whole prefix; counting characters would have
  // given 4.
  ASSERT_EQ(writer.Bytes().front(), 12);
  EXPECT_EQ(ReadOneString(writer.Bytes()), text);
}

TEST(BinaryTableFormat, InvalidUtf8ReadsAsReplacementCharacter) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string raw;
    std::string expected;
  };
  // One replacement stands for the longest run that could still have begun a valid character. F0
  // 9F 98 is such a run and gives one, while E0 80 80 gives three, because 80 may not follow E0
  // and each byte is then bad by itself. The literal before "A" is split because the compiler
  // would otherwise read A as another hex digit of the escape.
  const std::vector<Case> cases = {
      {"ok é汉🙂", "ok é汉🙂"},
      {"a\x80z", "a" + fffd + "z"},
      {"a\xC3", "a" + fffd},   // cut-off two-byte sequence
      {"\xF0\x9F\x98", fffd},  // cut-off four-byte sequence is one subpart
      {"\xF0\x9F\x98"
       "A",
       fffd + "A"},
      {"\xC0\xAF", fffd + fffd},                        // overlong
      {"\xE0\x80\x80", fffd + fffd + fffd},             // overlong three-byte
      {"\xED\xA0\x80", fffd + fffd + fffd},             // surrogate
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
      {"\xFF\xFE", fffd + fffd},
  };
  for (const Case& c : cases) {
    TableWriter writer;
    writer.WriteString(c.raw);
    EXPECT_EQ(ReadOneString(writer.Bytes()), c.expected) << testing::PrintToString(c.raw);
  }
}

TEST(BinaryTableFormat, StageRecordDecodesInFieldOrder) {
  TableWriter w;
  // The first number is the record count, the second the ID, which is why the row is found under
  // 7.
  w.WriteInt32(1);
  w.WriteInt32(7);
  w.WriteString("101,102");
  w.WriteString("");
  w.WriteDouble(12.5);
  w.WriteInt32(3);
  w.WriteInt32(-4);
  w.WriteDouble(0.125);
  w.WriteDouble(1e300);
  w.WriteString("Scene/stage7");
  w.WriteDouble(-2.0);
  Bytes bytes = w.Bytes();
  // The flags are appended as raw bytes because a bool argument could not carry a 2.
  bytes.push_back(2);  // any non-zero byte is true
  bytes.push_back(0);

  const auto table = Load<StageData>(bytes);
  ASSERT_EQ(table.size(), 1u);
  const StageData& s = table.at(7);
  EXPECT_EQ(s.ID, 7);
  EXPECT_EQ(s.roleIds, "101,102");
  EXPECT_EQ(s.cellIndex, "");
  EXPECT_EQ(s.bonus, 12.5);
  EXPECT_EQ(s.bonusBuff, 3);
  EXPECT_EQ(s.diamond, -4);
  EXPECT_EQ(s.buyRate, 0.125);
  // 1e300 is far beyond the range of a float, so it comes back only if the field is read and
  // stored as a double.
  EXPECT_EQ(s.buyCoefficient, 1e300);
  EXPECT_EQ(s.scene, "Scene/stage7");
  EXPECT_EQ(s.hpCoefficient, -2.0);
  EXPECT_TRUE(s.skip);
  EXPECT_FALSE(s.startShow);
}

TEST(BinaryTableFormat, RoleRecordDecodesInFieldOrder) {
  TableWriter w;
  w.WriteInt32(1);
  // Numeric values follow the field's position in the record: the eight ints are 1 to 8, the first
  // double is 9.5 as ninth field, and the last float is 26.5 as twenty-sixth. Two swapped fields
  // of the same type therefore show up as swapped numbers.
  for (std::int32_t i = 1; i <= 8; ++i) w.WriteInt32(i);  // ID .. roleName
  for (double d : {9.5, 10.5, 11.5, 12.5}) w.WriteDouble(d);
  for (const char* s : {"model", "icon", "iconoff", "buyIcon"}) w.WriteString(s);
  w.WriteBool(true);
  w.WriteString("attackSound");
  w.WriteString("dieSound");
  for (float f : {20.5f, 21.5f, 22.5f}) w.WriteFloat(f);
  w.WriteDouble(23.5);
  w.WriteString("bulletRes");
  w.WriteString("bulletPosition");
  w.WriteFloat(26.5f);

  const auto table = Load<RoleData>(w.Bytes());
  ASSERT_EQ(table.size(), 1u);
  const RoleData& r = table.at(1);
  // Fields are gathered by type rather than in record order, so bulletFlySpeed, the last field,
  // sits beside the three floats written earlier.
  EXPECT_EQ(std::vector<std::int32_t>(
                {r.ID, r.level, r.fight, r.price, r.type, r.upgradeId, r.lowerId, r.roleName}),
            std::vector<std::int32_t>({1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(std::vector<double>({r.lifeValueShow, r.lifeValue, r.attackValueShow, r.attackValue}),
            std::vector<double>({9.5, 10.5, 11.5, 12.5}));
  EXPECT_EQ(std::vector<std::string>({r.model, r.icon, r.iconoff, r.buyIcon, r.attackSound, r.dieSound,
                                      r.bulletRes, r.bulletPosition}),
            std::vector<std::string>({"model", "icon", "iconoff", "buyIcon", "attackSound", "dieSound",
                                      "bulletRes", "bulletPosition"}));
  EXPECT_TRUE(r.card);
  EXPECT_EQ(std::vector<float>({r.attackDistance, r.speed, r.radius, r.bulletFlySpeed}),
            std::vector<float>({20.5f, 21.5f, 22.5f, 26.5f}));
  EXPECT_EQ(r.attackFactor, 23.5);
}

template <class T>
class BinaryTableRows : public testing::Test {};
using RowTypes = testing::Types<Language, RoleData, StageData, PayData>;
TYPED_TEST_SUITE(BinaryTableRows, RowTypes);

TYPED_TEST(BinaryTableRows, RoundTripKeepsEveryField) {
  // ID is the first field in these four schemas, so the seeds give the keys 101 and 201 and the
  // rows cannot collide.
  const std::vector<TypeParam> rows = {DistinctRow<TypeParam>(1), DistinctRow<TypeParam>(2)};
  const auto table = Load<TypeParam>(WriteTable<TypeParam>(rows));
  ASSERT_EQ(table.size(), 2u);
  for (const TypeParam& row : rows) {
    ASSERT_TRUE(table.contains(row.ID));
    ExpectSameRow(row, table.at(row.ID));
  }
}

TEST(BinaryTableRows, JsonDumpListsFieldsInDeclarationOrder) {
  // The order can be checked because ordered_json keeps keys as inserted, whereas the plain json
  // type sorts them by name. Default rows are enough, since only the names matter.
  const auto keys = [](const nlohmann::ordered_json& object) {
    std::vector<std::string> names;
    for (const auto& item : object.items()) names.push_back(item.key());
    return names;
  };
  EXPECT_EQ(keys(RowToJson(Language{})),
            (std::vector<std::string>{"ID", "SimplifiedChinese", "TraditionalChinese", "English",
                                      "Portuguese", "Indonesian", "Vietnamese", "Thai", "Spanish", "Japanese",
                                      "Arabic", "Russian", "German", "French", "Korean"}));
  EXPECT_EQ(keys(RowToJson(RoleData{})), (std::vector<std::string>{"ID",
                                                                   "level",
                                                                   "fight",
                                                                   "price",
                                                                   "type",
                                                                   "upgradeId",
                                                                   "lowerId",
                                                                   "roleName",
                                                                   "lifeValueShow",
                                                                   "lifeValue",
                                                                   "attackValueShow",
                                                                   "attackValue",
                                                                   "model",
                                                                   "icon",
                                                                   "iconoff",
                                                                   "buyIcon",
                                                                   "card",
                                                                   "attackSound",
                                                                   "dieSound",
                                                                   "attackDistance",
                                                                   "speed",
                                                                   "radius",
                                                                   "attackFactor",
                                                                   "bulletRes",
                                                                   "bulletPosition",
                                                                   "bulletFlySpeed"}));
  EXPECT_EQ(
      keys(RowToJson(StageData{})),
      (std::vector<std::string>{"ID", "roleIds", "cellIndex", "bonus", "bonusBuff", "diamond", "buyRate",
                                "buyCoefficient", "scene", "hpCoefficient", "skip", "startShow"}));
  EXPECT_EQ(keys(RowToJson(PayData{})),
            (std::vector<std::string>{"ID", "packId", "packKey", "packIcon", "diamond", "price",
                                      "specialOffer", "firstMore", "type", "gift1", "iconFirst", "icon"}));

  // With seed 3, ID is field 0 and an int, so 300 + 1; packKey is field 2, so its text ends in
  // 302; type is a bool and thus true.
  const nlohmann::ordered_json pay = RowToJson(DistinctRow<PayData>(3));
  EXPECT_EQ(pay["ID"], 301);
  EXPECT_EQ(pay["packKey"], "packKey·302");
  EXPECT_EQ(pay["type"], true);
}

TEST(BinaryTableKeys, KeyIsTheFieldNamedIdWherever) {
  // The values are level, ID, text. A loader that took the first int as the key would store these
  // rows under 1 and 2 instead of 50 and 40.
  const std::vector<Probe> rows = {{1, 50, "a"}, {2, 40, "b"}};
  const auto table = Load<Probe>(WriteTable<Probe>(rows));
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.at(50).text, "a");
  EXPECT_EQ(table.at(40).level, 2);
}

TEST(BinaryTableKeys, DuplicateKeyStopsTheLoadAndKeepsEarlierRows) {
  const std::vector<Probe> rows = {{1, 5, "first"}, {2, 6, "other"}, {3, 5, "again"}, {4, 7, "never"}};
  const Bytes bytes = WriteTable<Probe>(rows);
  std::map<std::int32_t, Probe> table;
  try {
    BinaryTableLoader::Instance().LoadTable("Bin/Probe.bytes", bytes, table);
    FAIL() << "duplicate accepted";
  } catch (const TableError& error) {
    // A record takes 4 + 4 bytes for the ints, 1 for the prefix and 5 for the letters, 14 in all,
    // so the third starts at 4 + 28 = 32. The error names the start of the repeated record, not
    // the ID four bytes into it.
    const std::size_t thirdRecord = 4 + 2 * (4 + 4 + 1 + 5);
    EXPECT_EQ(error.Offset(), thirdRecord);
    EXPECT_NE(std::string(error.what()).find("Bin/Probe.bytes"), std::string::npos);
  }
  // Size two also proves that the row after the duplicate, with key 7, was not loaded.
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.at(5).text, "first");
}

TEST(BinaryTableKeys, RowsWithoutIdAllGetKeyZero) {
  EXPECT_EQ(Load<NoId>(WriteTable<NoId>(std::vector<NoId>{{"only"}})).at(0).text, "only");
  // With no ID field both rows fall on key 0, so the second counts as a duplicate and the first
  // one stays.
  std::map<std::int32_t, NoId> table;
  EXPECT_THROW(BinaryTableLoader::Instance().LoadTable(
                   "Bin/NoId.bytes", WriteTable<NoId>(std::vector<NoId>{{"a"}, {"b"}}), table),
               TableError);
  EXPECT_EQ(table.at(0).text, "a");
}

TEST(BinaryTableLoad, CountOfZeroOrLessMeansNoRecords) {
  // The count is signed and little-endian: four 0xFF bytes are -1, and 0, 0, 0, 0x80 is the lowest
  // 32-bit value. The letters after that one are left unread.
  for (const Bytes& bytes :
       {Bytes{0, 0, 0, 0}, Bytes{0xFF, 0xFF, 0xFF, 0xFF}, Bytes{0, 0, 0, 0x80, 'x', 'y'}}) {
    EXPECT_TRUE(Load<Probe>(bytes).empty());
  }
}

TEST(BinaryTableLoad, ReloadReplacesEveryRow) {
  std::map<std::int32_t, Probe> table;
  BinaryTableLoader::Instance().LoadTable("Bin/Probe.bytes",
                                          WriteTable<Probe>(std::vector<Probe>{{0, 1, "a"}}), table);
  BinaryTableLoader::Instance().LoadTable("Bin/Probe.bytes",
                                          WriteTable<Probe>(std::vector<Probe>{{0, 2, "b"}}), table);
  // Key 1 from the first load would make this two if the map were not emptied before the new rows
  // go in.
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.at(2).text, "b");
}

TEST(BinaryTableLoad, BytesAfterTheLastRecordAreIgnored) {
  Bytes bytes = WriteTable<Probe>(std::vector<Probe>{{0, 9, "x"}});
  // Read as a further record these six bytes would be cut short and raise an error, so the clean
  // load shows that the count alone ends the reading.
  bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x12});
  const auto table = Load<Probe>(bytes);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.at(9).text, "x");
}

TEST(BinaryTableLoad, DamagedInputErrorsAtTheOffendingByte) {
  // Writes level and ID, the two ints of a Probe. After the 4-byte count they fill bytes 4 to 11,
  // so the first record's text prefix starts at 12, the base for the offsets below.
  const auto record = [](TableWriter& w, std::int32_t id) {
    w.WriteInt32(0);
    w.WriteInt32(id);
  };
  struct Case {
    const char* name;
    Bytes bytes;
    // Where the error must point, followed by how many complete rows must remain in the map.
    std::size_t offset;
    std::size_t rowsKept;
  };
  std::vector<Case> cases;
  // Two bytes cannot hold the count, and the error points to where the count starts, not to where
  // the bytes run out.
  cases.push_back({"no count", {0x01, 0x00}, 0, 0});
  {
    TableWriter w;
    w.WriteInt32(0x7FFFFFFF);  // must not be trusted for an allocation
    record(w, 1);
    w.WriteString("a");
    // The one real record ends at byte 14, which is also the end of the input; it is kept, and the
    // error falls where the second record would begin.
    cases.push_back({"huge count", w.Bytes(), w.Bytes().size(), 1});
  }
  {
    TableWriter w;
    w.WriteInt32(1);
    record(w, 1);
    w.WriteLengthPrefix(10);
    // The prefix 10 fits in byte 12, so the text starts at 13, and the three letters added below
    // fall short of the ten announced.
    cases.push_back({"string past the end", w.Bytes(), 13, 0});
    cases.back().bytes.insert(cases.back().bytes.end(), {'a', 'b', 'c'});
  }
  {
    TableWriter w;
    w.WriteInt32(1);
    record(w, 1);
    // A fifth prefix byte has room for only four more bits of a 32-bit length. 0x10 sets the fifth
    // of them, so the prefix itself is rejected, at its start.
    cases.push_back({"prefix overflows", w.Bytes(), 12, 0});
    cases.back().bytes.insert(cases.back().bytes.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0x10});
    // 0x0F fills all 32 bits, which as a signed number is -1.
    cases.push_back({"prefix gives a negative length", w.Bytes(), 12, 0});
    cases.back().bytes.insert(cases.back().bytes.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
    // 0x07 leaves the sign bit clear, giving 2147483647. The prefix is valid this time, so the
    // error moves past its five bytes, to 12 + 5 = 17, where the text is missing.
    cases.push_back({"largest length, no bytes", w.Bytes(), 17, 0});
    cases.back().bytes.insert(cases.back().bytes.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0x07});
    // The top bit of 0x80 promises another byte; the error points to byte 13, where that byte
    // should be.
    cases.push_back({"prefix cut short", w.Bytes(), 13, 0});
    cases.back().bytes.push_back(0x80);
  }
  for (const Case& c : cases) {
    std::map<std::int32_t, Probe> table;
    try {
      BinaryTableLoader::Instance().LoadTable("Bin/Probe.bytes", c.bytes, table);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const TableError& error) {
      EXPECT_EQ(error.Offset(), c.offset) << c.name;
      EXPECT_NE(std::string(error.what()).find("Bin/Probe.bytes at byte " + std::to_string(c.offset)),
                std::string::npos)
          << c.name << ": " << error.what();
    }
    EXPECT_EQ(table.size(), c.rowsKept) << c.name;
  }
}

// Every cut of a valid table must fail cleanly, keeping exactly the records
// that were complete before the cut.
TEST(BinaryTableLoad, EveryTruncationErrorsAndKeepsCompleteRecords) {
  const std::vector<RoleData> rows = {DistinctRow<RoleData>(1), DistinctRow<RoleData>(2),
                                      DistinctRow<RoleData>(3)};
  const Bytes full = WriteTable<RoleData>(rows);
  std::vector<std::size_t> recordEnds;
  TableWriter w;
  w.WriteInt32(3);
  for (const RoleData& row : rows) {
    WriteRow(w, row);
    recordEnds.push_back(w.Bytes().size());
  }
  // The record ends were measured on this second copy, written row by row, so they hold for the
  // full table only if both are identical.
  ASSERT_EQ(w.Bytes(), full);

  // Stops one byte short of the full size, since the uncut table is valid and is loaded after the
  // loop.
  for (std::size_t cut = 0; cut < full.size(); ++cut) {
    const Bytes bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    std::map<std::int32_t, RoleData> table;
    try {
      BinaryTableLoader::Instance().LoadTable("Bin/RoleData.bytes", bytes, table);
      ADD_FAILURE() << "cut at " << cut << ": no error";
    } catch (const TableError& error) {
      // The offset may equal the cut, when a field would start exactly where the bytes end, but it
      // cannot lie beyond it.
      EXPECT_LE(error.Offset(), cut);
    }
    // A record ending exactly at the cut counts as complete. Cuts before the first record end,
    // including those inside the 4-byte count, leave this at zero.
    std::size_t complete = 0;
    while (complete < recordEnds.size() && recordEnds[complete] <= cut) ++complete;
    ASSERT_EQ(table.size(), complete) << "cut at " << cut;
    for (std::size_t i = 0; i < complete; ++i) ExpectSameRow(rows[i], table.at(rows[i].ID));
  }
  EXPECT_EQ(Load<RoleData>(full).size(), 3u);
}
