/*
 * Feeds short TSV texts and hand-built tables through parsing, compiling and validating, and
 * compares the error messages word for word. Text first becomes a TsvTable, which is then turned
 * into typed binary rows or into a sheet of items. The validators work one step later, on
 * AuthoredTables that the helper functions fill with just enough data for the rule under test. An
 * empty string from ContentErrorOf stands for success, so accepted input is checked by the same
 * comparison as rejected input.
 */
#include <gtest/gtest.h>

#include "content/binary_table_loader.h"
#include "contentc/content_error.h"
#include "contentc/table_compile.h"
#include "contentc/tsv.h"
#include "contentc/validate.h"
#include "tools/content_error_of.h"

namespace {

using contentc::ContentError;
using contentc::TsvTable;

TEST(TsvTable, SkipsCommentsAndBlankLinesAndCountsLinesForMessages) {
  const TsvTable table = TsvTable::Parse("t.tsv", "# note\r\nid\tname\r\n\r\n1\tone\r\n# more\n2\ttwo");
  ASSERT_EQ(table.rows().size(), 2u);
  EXPECT_EQ(table.rows()[0].line, 4);
  EXPECT_EQ(table.Cell(table.rows()[1], "name"), "two");
  EXPECT_EQ(ContentErrorOf([&] { table.Cell(table.rows()[1], "size"); }), "t.tsv: row 6: no column \"size\"");
}

TEST(TsvTable, RejectsBadShapes) {
  // Columns are counted from 1 in messages, so the empty name between two tabs is column 2.
  const std::pair<const char*, const char*> cases[] = {
      {"id\tname\n1\n", "t.tsv: row 2: has 1 cells, the header has 2"},
      {"id\tid\n", "t.tsv: row 1: column \"id\" appears twice"},
      {"id\t\tname\n", "t.tsv: row 1: column 2 has no name"},
      {"# only a comment\n", "t.tsv: no header line"},
  };
  for (const auto& [text, message] : cases)
    EXPECT_EQ(ContentErrorOf([&] { TsvTable::Parse("t.tsv", text); }), message);
}

// The twelve columns must stand in exactly this order, because a binary table is checked against
// the order of the fields as well as their names.
constexpr const char* kPayHeader =
    "ID\tpackId\tpackKey\tpackIcon\tdiamond\tprice\tspecialOffer\tfirstMore\ttype\tgift1\ticonFirst\ticon\n";

TEST(BinaryTableCompile, RowsRoundTripThroughTheGamesLoader) {
  const TsvTable table = TsvTable::Parse("PayData.tsv", std::string(kPayHeader) +
                                                            "1\tp1\tk1\ti1\t60\t6\t\t10\ttrue\tg\tf\tic\n"
                                                            "2\tp2\tk2\ti2\t300\t30\tx\t0\tfalse\t\t\t\n");
  // Goes the full way round: text to typed rows, rows to bytes, and bytes back through the loader
  // into a map keyed by ID. A disagreement between writer and loader about a field would show up
  // in the values below.
  const auto rows = contentc::ReadBinaryRows<PayData>(table);
  const auto bytes = WriteTable<PayData>(rows);
  std::map<int32_t, PayData> loaded;
  BinaryTableLoader().LoadTable("PayData", bytes, loaded);
  // Checked before the lookups, because operator[] would add an empty PayData for an ID that was
  // not loaded.
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[1].diamond, 60);
  EXPECT_TRUE(loaded[1].type);
  EXPECT_EQ(loaded[2].specialOffer, "x");
  EXPECT_EQ(loaded[2].icon, "");
}

TEST(BinaryTableCompile, ErrorsNameTheFileTheRowAndTheColumn) {
  // The first two cases put a wrong value in one typed column, and the third repeats an ID. The
  // last has a short header and no rows, so the column check does not depend on there being any
  // data.
  const std::pair<std::string, std::string> cases[] = {
      {std::string(kPayHeader) + "1\tp\tk\ti\tmany\t6\t\t0\ttrue\t\t\t\n",
       "PayData.tsv: row 2: column \"diamond\" is not a 32-bit integer: \"many\""},
      {std::string(kPayHeader) + "1\tp\tk\ti\t6\t6\t\t0\tyes\t\t\t\n",
       "PayData.tsv: row 2: column \"type\" is not true or false: \"yes\""},
      {std::string(kPayHeader) + "1\tp\tk\ti\t6\t6\t\t0\ttrue\t\t\t\n1\tp\tk\ti\t6\t6\t\t0\ttrue\t\t\t\n",
       "PayData.tsv: row 3: ID 1 repeats row 2"},
      {"ID\tpackKey\n",
       "PayData.tsv: row 1: the columns must be, in order: ID, packId, packKey, packIcon, diamond, "
       "price, specialOffer, firstMore, type, gift1, iconFirst, icon"},
  };
  for (const auto& [text, message] : cases)
    EXPECT_EQ(
        ContentErrorOf([&] { contentc::ReadBinaryRows<PayData>(TsvTable::Parse("PayData.tsv", text)); }),
        message);
}

TEST(SheetCompile, KeepsTextKeysAsTextAndChecksEachRowWithTheGamesReader) {
  // The id 0112 has to stay text: as a number it would lose its leading zero and become 112, a
  // different key. Star in the same row does become a number.
  const auto data = contentc::CompileSheet(
      TsvTable::Parse("MixAnimal.tsv", "id\tStar\tAnimalName\tDesc\n0112\t3\t狮虎\t大\n"), "MixAnimal");
  ASSERT_EQ(data["items"].size(), 1u);
  EXPECT_EQ(data["items"][0]["id"], "0112");
  EXPECT_EQ(data["items"][0]["Star"], 3);

  EXPECT_EQ(ContentErrorOf([] {
              contentc::CompileSheet(TsvTable::Parse("Shop.tsv",
                                                     "id\tproduct_name\tprice\tproduct_type\n"
                                                     "1\ta\t0.99\t1\n1\tb\t1.99\t1\n"),
                                     "Shop");
            }),
            "Shop.tsv: row 3: id 1 repeats row 2");
  // There are no data rows here, so the unknown column has to be found from the header alone.
  EXPECT_EQ(ContentErrorOf([] {
              contentc::CompileSheet(TsvTable::Parse("LevelConfig.tsv", "id\tlevel_name\tcolour\n"),
                                     "LevelConfig");
            }),
            "LevelConfig.tsv: row 1: unknown column \"colour\"");
}

// Animals 11, 12, 13 in group 1 and 21, 22 in group 2, with the merge rows given.
contentc::AuthoredTables Animals(const std::string& mixRows, const std::string& extraAnimals = "") {
  // Both sheets are compiled from text, so malformed rows would already fail here, before
  // validation starts. mixRows comes without a header, and extraAnimals is added after the five
  // fixed animals.
  contentc::AuthoredTables tables;
  tables.files = {{"OriginalAnimal", "OriginalAnimal.tsv"}, {"MixAnimal", "MixAnimal.tsv"}};
  tables.sheets["OriginalAnimal"] = contentc::CompileSheet(
      TsvTable::Parse("OriginalAnimal.tsv",
                      "id\tAnimalName\tAnimalType\tUnlockType\tAnimalGroup\tMiniGroup\tUnlockTime\tIsShow\n"
                      "11\ta\t1\t0\t1\t1\t0\t1\n12\tb\t1\t0\t1\t1\t0\t1\n13\tc\t1\t1\t1\t1\t0\t1\n"
                      "21\td\t1\t0\t2\t1\t0\t1\n22\te\t1\t1\t2\t1\t0\t1\n" +
                          extraAnimals),
      "OriginalAnimal");
  tables.sheets["MixAnimal"] = contentc::CompileSheet(
      TsvTable::Parse("MixAnimal.tsv", "id\tStar\tAnimalName\tDesc\n" + mixRows), "MixAnimal");
  return tables;
}

// A key is the smaller id followed by the larger one. Three animals in group 1 make three pairs
// (11-12, 11-13 and 12-13), and two in group 2 make one, so four rows are complete.
constexpr const char* kAllPairs = "1112\t1\tx\ty\n1113\t2\tx\ty\n1213\t8\tx\ty\n2122\t4\tx\ty\n";

TEST(ValidateAnimals, AcceptsEverySameGroupPairOnce) {
  EXPECT_EQ(ContentErrorOf([] { contentc::ValidateAnimals(Animals(kAllPairs)); }), "");
  // The ids are given in the wrong order on purpose: 13 and 11 must still give "1113".
  EXPECT_EQ(contentc::MergeKey(13, 11), "1113");
}

TEST(ValidateAnimals, RejectsBrokenKeysAndMissingPairs) {
  // The cases that extend kAllPairs break one rule with one extra row. In the last case the other
  // pairs are missing too, yet the Star range is what gets reported, so the rows are checked
  // before the completeness of the pairs.
  const std::pair<std::string, std::string> cases[] = {
      {"1112\t1\tx\ty\n1113\t2\tx\ty\n2122\t4\tx\ty\n",
       "MixAnimal.tsv: key 1213: no row for this same-group pair"},
      {std::string(kAllPairs) + "1221\t3\tx\ty\n",
       "MixAnimal.tsv: row with id \"1221\": the two animals are of different groups"},
      {std::string(kAllPairs) + "1311\t3\tx\ty\n",
       "MixAnimal.tsv: row with id \"1311\": the smaller id comes first, and the two differ"},
      {std::string(kAllPairs) + "1199\t3\tx\ty\n",
       "MixAnimal.tsv: row with id \"1199\": names an animal that is not in OriginalAnimal"},
      {std::string(kAllPairs) + "111\t3\tx\ty\n",
       "MixAnimal.tsv: row with id \"111\": a key is two animal ids"},
      {"1112\t9\tx\ty\n", "MixAnimal.tsv: row with id \"1112\": Star must be 1 to 8"},
  };
  for (const auto& [rows, message] : cases)
    EXPECT_EQ(ContentErrorOf([&] { contentc::ValidateAnimals(Animals(rows)); }), message) << rows;
  // Animal 100 is alone in group 3, so it needs no merge row and only the length of its id is at
  // fault. With two digits per id, a four-digit key splits in one way only.
  EXPECT_EQ(
      ContentErrorOf([] { contentc::ValidateAnimals(Animals(kAllPairs, "100\tf\t1\t0\t3\t1\t0\t1\n")); }),
      "OriginalAnimal.tsv: row with id 100: every animal id must have 2 digits");
}

// Hero 101 is the only role, so another id in a stage's roleIds is reported as not a hero.
contentc::AuthoredTables Stages(std::vector<StageData> stages) {
  contentc::AuthoredTables tables;
  tables.files = {{"StageData", "StageData.tsv"}};
  RoleData hero;
  hero.ID = 101;
  tables.roles = {hero};
  tables.stages = std::move(stages);
  return tables;
}

// roles and cells are comma-separated lists that must have equally many entries, so "101,101" with
// "3,8" is two entries in each. The default scene is the template that Sceneries provides, so a
// test that does not care about scenery can leave it out.
StageData Stage(int id, std::string roles, std::string cells,
                std::string scene = "Prefab/Scene/meadow.prefab") {
  StageData stage;
  stage.ID = id;
  stage.roleIds = std::move(roles);
  stage.cellIndex = std::move(cells);
  stage.hpCoefficient = 1;
  stage.scene = std::move(scene);
  return stage;
}

// The content the stages may name: one scenery template, and a picture.
contentc::ContentSet Sceneries() {
  contentc::ContentSet content;
  // Content keys carry the "Assets/AssetsPackage/" prefix that the scene names in the stages leave
  // out. The picture is there so that a path that exists but is no template can be tested apart
  // from one that does not exist.
  content.indata["Assets/AssetsPackage/Prefab/Scene/meadow.prefab"] = {
      "Template", R"({"name": "meadow"})", {}};
  content.indata["Assets/AssetsPackage/Prefab/Scene/snow.png"] = {"Texture", "", {}};
  return content;
}

void ValidateStages(std::vector<StageData> stages) {
  // The contentc:: qualifier is needed: this helper has the same name as the function it calls.
  contentc::ValidateStages(Stages(std::move(stages)), Sceneries());
}

TEST(ValidateStages, ChecksLayoutsAndNumbering) {
  // One hero may appear twice in a stage as long as the cells differ, and 15 is accepted as a
  // cell.
  EXPECT_EQ(ContentErrorOf([] { ValidateStages({Stage(1, "101,101", "3,8"), Stage(2, "101", "15")}); }), "");
  // The cell cases probe both ends, since 0 and 16 are refused while 15 passes above. Two empty
  // lists have the same length but are still refused, with the message about the number of
  // entries. The numbering case jumps from stage 1 to stage 3, and stage 3 gets the blame.
  const std::pair<std::vector<StageData>, std::string> cases[] = {
      {{Stage(1, "101,101", "3")},
       "StageData.tsv: row with ID 1: roleIds and cellIndex must list the same number of entries"},
      {{Stage(1, "", "")},
       "StageData.tsv: row with ID 1: roleIds and cellIndex must list the same number of entries"},
      {{Stage(1, "101,102", "3,4")}, "StageData.tsv: row with ID 1: roleIds entry 2 is not a hero"},
      {{Stage(1, "101", "0")}, "StageData.tsv: row with ID 1: cellIndex entry 1 is not a cell"},
      {{Stage(1, "101,101", "15,16")}, "StageData.tsv: row with ID 1: cellIndex entry 2 is not a cell"},
      {{Stage(1, "101,101", "4,4")}, "StageData.tsv: row with ID 1: cell 4 is used twice"},
      {{Stage(1, "101", "4"), Stage(3, "101", "4")},
       "StageData.tsv: row with ID 3: stages are numbered 1, 2, 3, ... without gaps"},
      {{Stage(1, "101", "4", "Prefab/Scene/beach.prefab")},
       "StageData.tsv: row with ID 1: scene \"Prefab/Scene/beach.prefab\" names no template in the content"},
      {{Stage(1, "101", "4", "Prefab/Scene/snow.png")},
       "StageData.tsv: row with ID 1: scene \"Prefab/Scene/snow.png\" names no template in the content"},
  };
  for (const auto& [stages, message] : cases)
    EXPECT_EQ(ContentErrorOf([&] { ValidateStages(stages); }), message);
}

}  // namespace
