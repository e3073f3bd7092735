#include "engine/preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Value = Preferences::Value;

constexpr const char* kFormat = "prefs";
constexpr int kVersion = 1;

// Floats outside JSON's number range are written as these words.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kNegativeInfinity = "-Infinity";

Json EncodeFloat(float value) {
  if (std::isnan(value)) return kNaN;
  if (std::isinf(value)) return value > 0 ? kInfinity : kNegativeInfinity;
  return static_cast<double>(value);
}

std::optional<float> DecodeFloat(const Json& value) {
  if (value.is_number()) {
    const double number = value.get<double>();
    if (std::fabs(number) <= FLT_MAX) return static_cast<float>(number);
    return std::nullopt;
  }
  if (value == kNaN) return NAN;
  if (value == kInfinity) return INFINITY;
  if (value == kNegativeInfinity) return -INFINITY;
  return std::nullopt;
}

std::optional<int32_t> DecodeInt(const Json& value) {
  if (value.is_number_unsigned()) {
    const uint64_t number = value.get<uint64_t>();
    if (number <= INT32_MAX) return static_cast<int32_t>(number);
  } else if (value.is_number_integer()) {
    const int64_t number = value.get<int64_t>();
    if (number >= INT32_MIN && number <= INT32_MAX) return static_cast<int32_t>(number);
  }
  return std::nullopt;
}

Json Encode(const Value& value) {
  if (const auto* number = std::get_if<int32_t>(&value)) return {{"type", "int"}, {"value", *number}};
  if (const auto* number = std::get_if<float>(&value))
    return {{"type", "float"}, {"value", EncodeFloat(*number)}};
  return {{"type", "string"}, {"value", std::get<std::string>(value)}};
}

std::optional<Value> Decode(const Json& entry) {
  if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) return std::nullopt;
  const Json& type = entry["type"];
  const Json& value = entry["value"];
  if (type == "int") {
    if (const auto number = DecodeInt(value)) return Value(*number);
  } else if (type == "float") {
    if (const auto number = DecodeFloat(value)) return Value(*number);
  } else if (type == "string" && value.is_string()) {
    return Value(value.get<std::string>());
  }
  return std::nullopt;
}

// Fills entries from the file's bytes. Returns what is wrong with them, or an
// empty string; the text names keys but never values.
std::string DecodeFile(const std::string& bytes, std::map<std::string, Value, std::less<>>& entries) {
  Json doc;
  try {
    doc = Json::parse(bytes);
  } catch (const Json::parse_error& e) {
    // The exception's own text quotes the bytes it stopped at, which may be a value.
    return "not valid JSON at byte " + std::to_string(e.byte);
  }
  if (!doc.is_object()) return "not a JSON object";
  if (!doc.contains("format") || doc["format"] != kFormat) return "no preferences format marker";
  if (!doc.contains("version") || doc["version"] != kVersion) return "unsupported version";
  if (!doc.contains("entries") || !doc["entries"].is_object()) return "no entries object";
  for (const auto& [key, entry] : doc["entries"].items()) {
    auto value = Decode(entry);
    if (!value) return "entry \"" + key + "\" is not a well-formed typed value";
    entries.insert_or_assign(key, std::move(*value));
  }
  return "";
}

// Moves a damaged file to <path>.corrupt-<local time>, never over an earlier
// one. Returns the new name, or an empty string when it could not be moved.
std::string MoveAside(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".corrupt-" + stamp;
  std::string target = base;
  std::error_code ec;
  for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  return ec ? "" : target;
}

std::string Failure(const std::string& what) { return what + " (" + std::strerror(errno) + ")"; }

bool WriteAll(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void SyncFolder(const fs::path& folder) {
  // Makes the rename itself durable. Either way the file is whole, old or
  // new, so a folder that cannot be synced is not a failure.
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Writes a sibling temporary file, syncs it and renames it over path, so a
// crash leaves either the old file or the new one. Returns what failed, or an
// empty string.
std::string WriteFileAtomically(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  if (path.has_parent_path() && !fs::is_directory(path.parent_path(), ec)) {
    fs::create_directories(path.parent_path(), ec);
    if (ec) return "cannot create the folder (" + ec.message() + ")";
  }
  const std::string temp = path.string() + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return Failure("cannot create " + temp);
  std::string failure;
  if (!WriteAll(fd, bytes) || fsync(fd) != 0) failure = Failure("cannot write " + temp);
  if (close(fd) != 0 && failure.empty()) failure = Failure("cannot write " + temp);
  if (failure.empty() && rename(temp.c_str(), path.c_str()) != 0)
    failure = Failure("cannot replace the file");
  if (!failure.empty()) {
    unlink(temp.c_str());
    return failure;
  }
  SyncFolder(path.parent_path());
  return "";
}

}  // namespace

Preferences::Preferences(std::string path) : path_(std::move(path)) { Load(); }

void Preferences::Load() {
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    Log::Error("Preferences file " + path_ + " could not be read; starting empty");
    return;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string damage = DecodeFile(bytes, entries_);
  if (damage.empty()) return;
  entries_.clear();
  const std::string aside = MoveAside(path_);
  Log::Error("Preferences file " + path_ + " is damaged (" + damage + "); " +
             (aside.empty() ? "could not move it aside" : "moved it to " + aside) + "; starting empty");
}

template <typename T>
T Preferences::Get(std::string_view key, T defaultValue) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : defaultValue;
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
  return Get(key, defaultValue);
}
float Preferences::GetFloat(std::string_view key, float defaultValue) const { return Get(key, defaultValue); }
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  return Get(key, std::string(defaultValue));
}

void Preferences::SetInt(std::string_view key, int32_t value) {
  entries_.insert_or_assign(std::string(key), value);
}
void Preferences::SetFloat(std::string_view key, float value) {
  entries_.insert_or_assign(std::string(key), value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
  entries_.insert_or_assign(std::string(key), std::string(value));
}

bool Preferences::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void Preferences::DeleteKey(std::string_view key) {
  if (const auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
}

void Preferences::DeleteAll() { entries_.clear(); }

bool Preferences::Save() {
  Json list = Json::object();
  for (const auto& [key, value] : entries_) list[key] = Encode(value);
  const Json doc = {{"format", kFormat}, {"version", kVersion}, {"entries", std::move(list)}};
  // Bytes that are not UTF-8 are written as U+FFFD rather than failing the save.
  const std::string bytes = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  const std::string failure = WriteFileAtomically(path_, bytes);
  if (failure.empty()) return true;
  Log::Error("Preferences could not be saved to " + path_ + ": " + failure);
  return false;
}

}  // namespace engine
