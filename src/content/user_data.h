#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

// A stored player record that cannot be read. The text says what is wrong
// and names members, never values.
class UserDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The fight world's saved progress, stored as one JSON text whose members
// are these fields, in this order.
class UserData {
 public:
  double gold = 2;
  int32_t diamonds = 0;
  int32_t stage = 1;
  int32_t bestLongLevel = 1;
  int32_t bestShortLevel = 1;
  int32_t shortBuysTotal = 1;
  int32_t longBuysTotal = 1;
  int32_t longBuysStage = 1;
  int32_t shortBuysStage = 1;
  int32_t stageLosses = 0;
  int32_t wheelCount = 0;
  int32_t long2Count = 0;
  int32_t long4Count = 0;
  int32_t short2Count = 0;
  int32_t short4Count = 0;
  // Cell (1 to 15) to the id of the own hero standing there.
  std::map<int32_t, int32_t> board;

  std::string ToJson() const;
  // Members the record lacks are left at their defaults and unknown ones
  // are ignored. Throws UserDataError for a text that is not a JSON object
  // or a member of the wrong type (an int member must hold a 32-bit integer).
  static UserData FromJson(std::string_view text);

  friend bool operator==(const UserData&, const UserData&) = default;
};
