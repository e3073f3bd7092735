/*
 * Turns the animal and hero tables into lists of looks for the picture code, checking each cell
 * the loaders read on the way. A loader first checks the header, then walks the rows in file
 * order, parses each cell with a small helper and refuses a repeated key. Helpers report a bad
 * cell through the table with its row, and they count on that call not returning. Columns that
 * shape a hero's body may be absent and then take defaults.
 */
#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>

#include "contentc/art/art.h"
#include "contentc/art/glyphs.h"
#include "contentc/tsv.h"

namespace contentc::art {
namespace {

// A recipe needs these columns; the header names them.
void RequireColumns(const TsvTable& table, std::initializer_list<const char*> columns) {
  for (const char* column : columns)
    if (!table.HasColumn(column))
      table.FailHeader("the header has no column \"" + std::string(column) + "\"");
}

// The length is tested before the first character is read, so an empty cell is refused without
// touching it. "#FFA226" gives 0xFFA226, and six digits cannot overflow 32 bits.
uint32_t ParseTint(const TsvTable& table, const TsvTable::Row& row, std::string_view cell) {
  uint32_t tint = 0;
  const char* end = cell.data() + cell.size();
  bool ok = cell.size() == 7 && cell[0] == '#' &&
            std::all_of(cell.begin() + 1, cell.end(),
                        [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }) &&
            std::from_chars(cell.data() + 1, end, tint, 16).ptr == end;
  if (!ok) table.Fail(row, "tint \"" + std::string(cell) + "\" is not #RRGGBB");
  return tint;
}

std::string ParseEmoji(const TsvTable& table, const TsvTable::Row& row, std::string_view cell) {
  // An empty answer from EmojiProblem means the cell is usable; otherwise its text becomes the end
  // of the message.
  if (std::string problem = EmojiProblem(cell); !problem.empty())
    table.Fail(row, "emoji \"" + std::string(cell) + "\": " + problem);
  return std::string(cell);
}

int ParseHeroId(const TsvTable& table, const TsvTable::Row& row, std::string_view cell) {
  int id = 0;
  auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), id);
  // The end check catches trailing text such as "12a", which from_chars would read as 12. An empty
  // or overflowing cell comes back as an error.
  if (error != std::errc() || end != cell.data() + cell.size() || id <= 0)
    table.Fail(row, "ID \"" + std::string(cell) + "\" is not a positive whole number");
  // The last two digits are the level shown on the hero's badge: 1203 is level 3, while 1200 is
  // refused.
  if (id % 100 == 0) table.Fail(row, "ID " + std::string(cell) + " has level 0 (ID % 100)");
  return id;
}

// A column the recipe may leave out: its cell, or empty.
std::string OptionalCell(const TsvTable& table, const TsvTable::Row& row, std::string_view column) {
  return table.HasColumn(column) ? table.Cell(row, column) : std::string();
}

// The first choice is also the default, taken when the column is absent or the cell blank, so the
// order of the list matters. Names match exactly, case included. There is no return after Fail, so
// it must not come back.
template <typename Value>
Value ParseChoice(const TsvTable& table, const TsvTable::Row& row, std::string_view column,
                  std::initializer_list<std::pair<const char*, Value>> choices) {
  const std::string cell = OptionalCell(table, row, column);
  if (cell.empty()) return choices.begin()->second;
  std::string names;
  for (const auto& [name, value] : choices) {
    if (cell == name) return value;
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  table.Fail(row, std::string(column) + " \"" + cell + "\" is not one of " + names);
}

// The columns that shape the full-body picture.
void ParseBodyColumns(const TsvTable& table, const TsvTable::Row& row, HeroLook& look) {
  using Body = HeroLook::Body;
  using Weapon = HeroLook::Weapon;
  look.body = ParseChoice<Body>(table, row, "body", {{"chibi", Body::Chibi}, {"figure", Body::Figure}});
  look.weapon = ParseChoice<Weapon>(table, row, "weapon",
                                    {{"none", Weapon::None},
                                     {"sword", Weapon::Sword},
                                     {"bow", Weapon::Bow},
                                     {"wand", Weapon::Wand},
                                     {"staff", Weapon::Staff}});
  look.facesLeft = ParseChoice<bool>(table, row, "facing", {{"right", false}, {"left", true}});
  // A blank head stays empty, and the pictures then show the hero's main emoji.
  if (std::string head = OptionalCell(table, row, "head"); !head.empty())
    look.head = ParseEmoji(table, row, head);
}

// Remembers the rows that named each key, so a repeat names both.
template <typename Key>
class UniqueKeys {
 public:
  void Add(const TsvTable& table, const TsvTable::Row& row, const Key& key, const std::string& shown) {
    // emplace keeps the entry already there, so a repeat reports the row that first used the key.
    auto [it, added] = lines_.emplace(key, row.line);
    if (!added) table.Fail(row, shown + " repeats row " + std::to_string(it->second));
  }

 private:
  std::map<Key, int> lines_;
};

}  // namespace

std::vector<AnimalLook> LoadAnimalLooks(const std::filesystem::path& file) {
  const TsvTable table = TsvTable::Read(file);
  RequireColumns(table, {"id", "emoji", "tint"});
  std::vector<AnimalLook> looks;
  UniqueKeys<std::string> ids;
  for (const TsvTable::Row& row : table.rows()) {
    const std::string& id = table.Cell(row, "id");
    // Checked before the id is remembered, so two blank ids are reported as empty and not as
    // repeats.
    if (id.empty()) table.Fail(row, "the id is empty");
    ids.Add(table, row, id, "id \"" + id + "\"");
    looks.push_back({id, ParseEmoji(table, row, table.Cell(row, "emoji")),
                     ParseTint(table, row, table.Cell(row, "tint"))});
  }
  return looks;
}

std::vector<HeroLook> LoadHeroLooks(const std::filesystem::path& file) {
  const TsvTable table = TsvTable::Read(file);
  RequireColumns(table, {"ID", "emoji", "tint"});
  std::vector<HeroLook> looks;
  UniqueKeys<int> ids;
  for (const TsvTable::Row& row : table.rows()) {
    int id = ParseHeroId(table, row, table.Cell(row, "ID"));
    // Keyed by the parsed number, not the cell's text, so "0101" and "101" count as the same hero.
    ids.Add(table, row, id, "ID " + std::to_string(id));
    HeroLook look;
    look.id = id;
    look.emoji = ParseEmoji(table, row, table.Cell(row, "emoji"));
    look.tint = ParseTint(table, row, table.Cell(row, "tint"));
    ParseBodyColumns(table, row, look);
    looks.push_back(std::move(look));
  }
  return looks;
}

}  // namespace contentc::art
