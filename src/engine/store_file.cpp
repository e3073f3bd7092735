/*
 * Checks, reads and writes the JSON envelope of the typed stores, leaving the entries' types to
 * the caller's take callback. DecodeStoreFile judges bytes alone; ReadStoreFile adds the disk side
 * and turns damage into an empty store with the file moved aside. WriteStoreFile builds the text,
 * gives it to a medium and passes the outcome to one listener shared by the whole process.
 */
#include "engine/store_file.h"

#include <cmath>

#include "engine/atomic_file.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "engine/regular_file.h"
#include "engine/store_medium.h"

namespace engine {
namespace {

using Json = nlohmann::json;
constexpr int kVersion = 1;

}  // namespace

// Stops at the first fault, but entries before it have already gone to take: if the third of five
// is bad, two were taken. The caller has to drop them when the result is not empty.
std::string DecodeStoreFile(const std::string& bytes, const StoreFileKind& kind,
                            const std::function<bool(const std::string&, const Json&)>& take) {
  Json doc;
  try {
    doc = ReadJson(bytes);
  } catch (const JsonError& e) {
    return e.what();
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

Json EncodeStoreNumber(double value) {
  // JSON has no form for these and nlohmann would dump them as null, which DecodeStoreNumber
  // refuses.
  if (std::isnan(value)) return kNaN;
  if (std::isinf(value)) return value > 0 ? kInfinity : kNegativeInfinity;
  return value;
}

std::optional<double> DecodeStoreNumber(const Json& value) {
  // Whole numbers count as well, so 3 reads as 3.0.
  if (value.is_number()) return value.get<double>();
  if (value == kNaN) return NAN;
  if (value == kInfinity) return INFINITY;
  if (value == kNegativeInfinity) return -INFINITY;
  return std::nullopt;
}

std::optional<int32_t> DecodeStoreInt(const Json& value) {
  // Unsigned values are tested first because is_number_integer is true for them too, and reading a
  // huge one as int64_t would wrap: 18446744073709551615 would become -1 and pass the range check.
  // A number with a fraction part, even 5.0, matches neither branch.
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
  RemoveTemporaries(path);
  const FileContents file = ReadRegularFile(path, kMaxStoreBytes);
  if (file.status == FileStatus::Missing) return;
  // Nothing is known about the contents here, so the file stays in place, and take has not run, so
  // there is nothing to clear.
  if (file.status == FileStatus::Failed) {
    Log::Error(noun + " " + path + " could not be read (" + file.error + "); starting empty");
    return;
  }
  // Statuses other than Read carry no bytes to decode; their error text serves as the damage and
  // the path is moved aside too.
  const std::string damage =
      file.status == FileStatus::Read ? DecodeStoreFile(file.bytes, kind, take) : file.error;
  if (damage.empty()) return;
  clear();
  const std::string aside = MoveAside(path);
  Log::Error(noun + " " + path + " is damaged (" + damage + "); " +
             (aside.empty() ? "could not move it aside" : "moved it to " + aside) + "; starting empty");
}

void ReportOtherType(const StoreFileKind& kind, const std::string& path, const std::string& key,
                     const std::string& held, const std::string& wanted, bool& keptCopy) {
  std::string kept;
  if (!keptCopy) {
    // Set before copying, so a failed copy is not tried again for the next key.
    keptCopy = true;
    const std::string aside = CopyAside(path);
    kept = aside.empty() ? "; could not keep a copy of the file" : "; kept a copy of the file at " + aside;
  }
  Log::Error(std::string(kind.noun) + " " + path + ": entry \"" + key + "\" has type \"" + held +
             "\", not \"" + wanted + "\"; reading the default" + kept);
}

namespace {
std::function<void(bool)>& StoreWriteListener() {
  // Built on first use, so a listener can be set even while other globals are still being
  // initialised.
  static std::function<void(bool)> listener;
  return listener;
}
}  // namespace

void SetStoreWriteListener(std::function<void(bool written)> listener) {
  StoreWriteListener() = std::move(listener);
}

bool WriteStoreFile(StoreMedium& medium, const std::string& path, const StoreFileKind& kind, Json entries) {
  // The envelope keeps its order for people reading the file; the entries
  // are a sorted map, so building them stays linear.
  nlohmann::ordered_json doc = {{"format", kind.marker}, {"version", kVersion}};
  doc["entries"] = nlohmann::ordered_json(std::move(entries));
  // Bytes that are not UTF-8 are written as U+FFFD rather than failing the write.
  const std::string bytes = doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  std::string failure;
  const bool written = medium.Write(path, bytes, failure);
  if (!written) Log::Error(std::string(kind.noun) + " could not be written to " + path + ": " + failure);
  // Runs after success and failure alike, and for whichever medium was passed in.
  if (const auto& listener = StoreWriteListener()) listener(written);
  return written;
}

bool WriteStoreFile(const std::string& path, const StoreFileKind& kind, Json entries) {
  return WriteStoreFile(*DiskStore::Shared(), path, kind, std::move(entries));
}

}  // namespace engine
