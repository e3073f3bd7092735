#include "engine/store_file.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/atomic_file.h"
#include "engine/log.h"

namespace engine {
namespace {

using Json = nlohmann::json;
constexpr int kVersion = 1;

}  // namespace

std::string DecodeStoreFile(const std::string& bytes, const StoreFileKind& kind,
                            const std::function<bool(const std::string&, const Json&)>& take) {
  Json doc;
  try {
    doc = Json::parse(bytes);
  } catch (const Json::parse_error& e) {
    // The exception's own text quotes the bytes it stopped at, which may be a value.
    return "not valid JSON or UTF-8 at byte " + std::to_string(e.byte);
  } catch (const Json::exception&) {
    return "a number too large for JSON";
  }
  if (!doc.is_object()) return "not a JSON object";
  if (!doc.contains("format") || doc["format"] != kind.marker)
    return "no " + std::string(kind.marker) + " format marker";
  if (!doc.contains("version") || doc["version"] != kVersion) return "unsupported version";
  if (!doc.contains("entries") || !doc["entries"].is_object()) return "no entries object";
  for (const auto& [key, entry] : doc["entries"].items())
    if (!take(key, entry)) return "entry \"" + key + "\" is not a well-formed typed value";
  return "";
}

namespace {

constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kNegativeInfinity = "-Infinity";

}  // namespace

nlohmann::ordered_json EncodeStoreNumber(double value) {
  if (std::isnan(value)) return kNaN;
  if (std::isinf(value)) return value > 0 ? kInfinity : kNegativeInfinity;
  return value;
}

std::optional<double> DecodeStoreNumber(const nlohmann::ordered_json& value) {
  if (value.is_number()) return value.get<double>();
  if (value == kNaN) return NAN;
  if (value == kInfinity) return INFINITY;
  if (value == kNegativeInfinity) return -INFINITY;
  return std::nullopt;
}

std::optional<int32_t> DecodeStoreInt(const nlohmann::ordered_json& value) {
  if (value.is_number_unsigned()) {
    const uint64_t number = value.get<uint64_t>();
    if (number <= INT32_MAX) return static_cast<int32_t>(number);
  } else if (value.is_number_integer()) {
    const int64_t number = value.get<int64_t>();
    if (number >= INT32_MIN && number <= INT32_MAX) return static_cast<int32_t>(number);
  }
  return std::nullopt;
}

void ReadStoreFile(const std::string& path, const StoreFileKind& kind,
                   const std::function<bool(const std::string&, const Json&)>& take,
                   const std::function<void()>& clear) {
  const std::string noun(kind.noun);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error(noun + " " + path + " could not be read; starting empty");
    return;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string damage = DecodeStoreFile(bytes, kind, take);
  if (damage.empty()) return;
  clear();
  const std::string aside = MoveAside(path);
  Log::Error(noun + " " + path + " is damaged (" + damage + "); " +
             (aside.empty() ? "could not move it aside" : "moved it to " + aside) + "; starting empty");
}

bool WriteStoreFile(const std::string& path, const StoreFileKind& kind, Json entries) {
  const Json doc = {{"format", kind.marker}, {"version", kVersion}, {"entries", std::move(entries)}};
  // Bytes that are not UTF-8 are written as U+FFFD rather than failing the write.
  const std::string bytes = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  std::string failure;
  if (WriteFileAtomically(path, bytes, failure)) return true;
  Log::Error(std::string(kind.noun) + " could not be written to " + path + ": " + failure);
  return false;
}

}  // namespace engine
