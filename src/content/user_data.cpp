/*
 * Turns the player record into JSON text and back. Both directions walk kIntMembers for the int
 * fields and treat gold and board separately, so a new int field needs an entry there to be saved
 * and loaded. Reading starts from a default record and overwrites what the text holds, and the
 * problems found on the way are thrown as UserDataError.
 */
#include "content/user_data.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/json_reader.h"
#include "engine/store_file.h"

namespace {

using Json = nlohmann::json;
using IntMember = int32_t UserData::*;

// The int members in stored order; gold comes before them and board after.
constexpr std::array<std::pair<const char*, IntMember>, 14> kIntMembers{{
    {"diamonds", &UserData::diamonds},
    {"stage", &UserData::stage},
    {"bestLongLevel", &UserData::bestLongLevel},
    {"bestShortLevel", &UserData::bestShortLevel},
    {"shortBuysTotal", &UserData::shortBuysTotal},
    {"longBuysTotal", &UserData::longBuysTotal},
    {"longBuysStage", &UserData::longBuysStage},
    {"shortBuysStage", &UserData::shortBuysStage},
    {"stageLosses", &UserData::stageLosses},
    {"wheelCount", &UserData::wheelCount},
    {"long2Count", &UserData::long2Count},
    {"long4Count", &UserData::long4Count},
    {"short2Count", &UserData::short2Count},
    {"short4Count", &UserData::short4Count},
}};

UserDataError WrongType(std::string_view member) {
  return UserDataError("member \"" + std::string(member) + "\" has the wrong type");
}

int32_t ReadInt(const Json& value, std::string_view member) {
  const std::optional<int32_t> number = engine::DecodeStoreInt(value);
  if (!number) throw WrongType(member);
  return *number;
}

// The whole key must be a decimal int32: "12" gives 12, while "", "+3", " 3" and "3x" give
// nothing.
std::optional<int32_t> ParseCell(std::string_view key) {
  int32_t cell = 0;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), cell);
  if (error != std::errc() || end != key.data() + key.size()) return std::nullopt;
  return cell;
}

std::map<int32_t, int32_t> ReadBoard(const Json& value) {
  if (!value.is_object()) throw WrongType("board");
  std::map<int32_t, int32_t> board;
  for (const auto& [key, hero] : value.items()) {
    const std::optional<int32_t> cell = ParseCell(key);
    if (!cell) throw UserDataError("member \"board\" has a key that is not a cell number");
    // Keys are visited in sorted order, so if both "03" and "3" occur, "3" comes later and wins.
    board[*cell] = ReadInt(hero, "board");
  }
  return board;
}

// Rethrows the parser's error as UserDataError, so callers of FromJson need not know JsonError.
Json Parse(std::string_view text) {
  try {
    return engine::ReadJson(text);
  } catch (const engine::JsonError& e) {
    throw UserDataError(e.what());
  }
}

}  // namespace

std::string UserData::ToJson() const {
  nlohmann::ordered_json doc;
  doc["gold"] = gold;
  for (const auto& [name, member] : kIntMembers) doc[name] = this->*member;
  // Made an object explicitly, so that an empty board is stored as {}. A default value would be
  // null, which ReadBoard rejects.
  nlohmann::ordered_json cells = nlohmann::ordered_json::object();
  for (const auto& [cell, hero] : board) cells[std::to_string(cell)] = hero;
  doc["board"] = std::move(cells);
  return doc.dump();
}

UserData UserData::FromJson(std::string_view text) {
  const Json doc = Parse(text);
  if (!doc.is_object()) throw UserDataError("not a JSON object");
  // The defaults stay wherever the text is silent: {"stage":7} gives stage 7, gold 2 and an empty
  // board.
  UserData record;
  if (const auto gold = doc.find("gold"); gold != doc.end()) {
    if (!gold->is_number()) throw WrongType("gold");
    record.gold = gold->get<double>();
  }
  for (const auto& [name, member] : kIntMembers)
    if (const auto value = doc.find(name); value != doc.end()) record.*member = ReadInt(*value, name);
  if (const auto board = doc.find("board"); board != doc.end()) record.board = ReadBoard(*board);
  return record;
}
