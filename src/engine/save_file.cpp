/*
 * Turns typed values into JSON entries and back, and ties a SaveFile's memory map to its file.
 * Construction decodes the file into entries_ through ReadStoreFile, Save and DeleteKey change
 * that map, and Sync encodes it again for WriteStoreFile. Encode and Decode must stay mirror
 * images, since a single entry that Decode refuses makes the whole file count as damaged. Describe
 * decodes the same way but throws where opening would start empty.
 */
#include "engine/save_file.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/regular_file.h"
#include "engine/store_file.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using Value = SaveFile::Value;
using DateTime = SaveFile::DateTime;

constexpr StoreFileKind kKind{"savefile", "Save file"};

std::string EncodeDateTime(DateTime value) {
  // Rounding down, not toward zero, keeps nanos between 0 and 999999999 before 1970 too: a quarter
  // second before the epoch becomes second -1 plus 750000000, written
  // 1969-12-31T23:59:59.750000000Z.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(value);
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(value - seconds).count();
  const std::time_t time = std::chrono::system_clock::to_time_t(seconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%09lldZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<long long>(nanos));
  return text;
}

constexpr int kFirstYear = 1678, kLastYear = 2261;

std::optional<DateTime> DecodeDateTime(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string text = value.get<std::string>();
  std::tm utc{};
  long long nanos = 0;
  int consumed = 0;
  // Seven conversions prove neither the closing Z nor the end of the text; the comparison with the
  // re-encoded text does.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%9lldZ%n", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                  &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &nanos, &consumed) != 7)
    return std::nullopt;
  // The clock counts nanoseconds in 64 bits: years 1678 to 2261 fit.
  if (utc.tm_year < kFirstYear || utc.tm_year > kLastYear) return std::nullopt;
  // tm counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11.
  utc.tm_year -= 1900;
  utc.tm_mon -= 1;
  // timegm rolls impossible days over instead of failing: 2026-02-30 becomes 2026-03-02, whose
  // text then differs from the input.
  const DateTime result = std::chrono::system_clock::from_time_t(timegm(&utc)) +
                          std::chrono::duration_cast<DateTime::duration>(std::chrono::nanoseconds(nanos));
  // sscanf is lenient (signs, spaces, month 13); only the exact text we write is accepted.
  if (EncodeDateTime(result) != text) return std::nullopt;
  return result;
}

// All or nothing: one item the decoder refuses rejects the list, so [1, 2.5] read as "ints" gives
// nothing. An empty array is a valid empty list.
template <typename T, typename Decoder>
std::optional<Value> DecodeList(const Json& value, Decoder decode) {
  if (!value.is_array()) return std::nullopt;
  std::vector<T> list;
  for (const Json& item : value) {
    auto decoded = decode(item);
    if (!decoded) return std::nullopt;
    list.push_back(std::move(*decoded));
  }
  return Value(std::move(list));
}

std::optional<std::string> DecodeString(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

Json Encode(const Value& value) {
  // Two pairs that each start with a string make nlohmann build an object, not an array. The type
  // names are the ones Decode compares with and ReportOtherType logs, so a change here must be
  // made in Decode too.
  struct Visitor {
    Json operator()(int32_t v) const { return {{"type", "int"}, {"value", v}}; }
    Json operator()(bool v) const { return {{"type", "bool"}, {"value", v}}; }
    Json operator()(const std::string& v) const { return {{"type", "string"}, {"value", v}}; }
    Json operator()(double v) const { return {{"type", "double"}, {"value", EncodeStoreNumber(v)}}; }
    Json operator()(DateTime v) const { return {{"type", "datetime"}, {"value", EncodeDateTime(v)}}; }
    Json operator()(const std::vector<std::string>& v) const { return {{"type", "strings"}, {"value", v}}; }
    Json operator()(const std::vector<int32_t>& v) const { return {{"type", "ints"}, {"value", v}}; }
  };
  return std::visit(Visitor{}, value);
}

std::optional<Value> Decode(const Json& entry) {
  // Reading a missing key from a const Json with [] is undefined, so both are checked first.
  // Further members of the entry are ignored.
  if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) return std::nullopt;
  const Json& type = entry["type"];
  const Json& value = entry["value"];
  if (type == "int") {
    if (const auto number = DecodeStoreInt(value)) return Value(*number);
  } else if (type == "bool") {
    if (value.is_boolean()) return Value(value.get<bool>());
  } else if (type == "string") {
    if (auto text = DecodeString(value)) return Value(std::move(*text));
  } else if (type == "double") {
    if (const auto number = DecodeStoreNumber(value)) return Value(*number);
  } else if (type == "datetime") {
    if (const auto time = DecodeDateTime(value)) return Value(*time);
  } else if (type == "strings") {
    return DecodeList<std::string>(value, DecodeString);
  } else if (type == "ints") {
    return DecodeList<int32_t>(value, DecodeStoreInt);
  }
  return std::nullopt;
}

}  // namespace

SaveFile::SaveFile(std::string_view name)
    : path_(Engine::Get().App().PersistentDataPath() + "/" + std::string(name)) {
  Open();
}

// Entries go into the map while the file is still being checked, so the second callback has to
// empty it when a later entry turns out bad.
void SaveFile::Open() {
  ReadStoreFile(
      path_, kKind,
      [this](const std::string& key, const Json& entry) {
        auto value = Decode(entry);
        if (value) entries_.insert_or_assign(key, std::move(*value));
        // Moving the value out leaves the optional engaged, so a stored entry still reports true.
        return value.has_value();
      },
      [this] { entries_.clear(); });
}

nlohmann::ordered_json SaveFile::Describe(const std::string& path) {
  const FileContents file = ReadRegularFile(path, kMaxStoreBytes);
  if (file.status == FileStatus::Missing) throw std::runtime_error(path + ": cannot be read");
  if (file.status != FileStatus::Read) throw std::runtime_error(path + ": cannot be read: " + file.error);
  const std::string& bytes = file.bytes;
  std::map<std::string, Value> entries;
  const std::string damage = DecodeStoreFile(bytes, kKind, [&](const std::string& key, const Json& entry) {
    auto value = Decode(entry);
    if (value) entries.insert_or_assign(key, std::move(*value));
    return value.has_value();
  });
  if (!damage.empty()) throw std::runtime_error(path + ": damaged save file: " + damage);
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& [key, value] : entries) {
    Json encoded = Encode(value);
    // Encoded again from the decoded value, so tools see the form Sync writes, such as the word
    // "NaN" for a double that is not a number.
    list.push_back({{"key", key}, {"type", encoded["type"]}, {"value", encoded["value"]}});
  }
  return list;
}

// reported_ and keptCopy_ are mutable because the const Load ends up here. The set limits the log
// to one line per key, while the flag is shared by the whole store: two keys read as the wrong
// type give two lines but one attempt at a copy.
void SaveFile::ReportOtherType(const std::string& key, const Value& held, const Value& wanted) const {
  if (reported_.insert(key).second)
    engine::ReportOtherType(kKind, path_, key, Encode(held)["type"].get<std::string>(),
                            Encode(wanted)["type"].get<std::string>(), keptCopy_);
}

bool SaveFile::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void SaveFile::DeleteKey(std::string_view key) {
  // An absent key is left alone without an error.
  if (const auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
}

// entries_ is only read, so after a failed write the memory copy is still complete and Sync can be
// called again. An empty store is written with an empty entries object.
bool SaveFile::Sync() {
  Json list = Json::object();
  // Keys come in order, so each lands at the end of the map at once.
  auto& object = list.get_ref<Json::object_t&>();
  for (const auto& [key, value] : entries_) object.emplace_hint(object.end(), key, Encode(value));
  return WriteStoreFile(path_, kKind, std::move(list));
}

}  // namespace engine
