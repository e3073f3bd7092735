#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class StoreMedium;

// The file form of the typed key-value stores (preferences, save files):
//
//   {"format": "<marker>", "version": 1,
//    "entries": {"<key>": {"type": "<type name>", "value": <value>}, ...}}
//
// The stores decide their own types; this keeps the envelope, the reading,
// the recovery from damage and the atomic write in one place. Reading and
// writing take time in proportion to the entries.
struct StoreFileKind {
  std::string_view marker;  // "prefs", "savefile"
  std::string_view noun;    // "Preferences file", "Save file", for the log
};

// A real store holds a few kilobytes; one this large is taken as damage
// rather than read into memory.
constexpr size_t kMaxStoreBytes = 4 * 1024 * 1024;

// What is wrong with a file's bytes, or an empty string when every entry was
// taken; the text names keys but never values.
std::string DecodeStoreFile(
    const std::string& bytes, const StoreFileKind& kind,
    const std::function<bool(const std::string& key, const nlohmann::json& entry)>& take);

// Reads the file's entries, handing each to `take`, which returns false for
// one it cannot accept. A missing file is an empty store. A file that cannot
// be read, or a damaged one, logs one error naming it (never a value); a
// damaged one (also a folder, pipe or device at the path, or a file beyond
// kMaxStoreBytes) is moved aside, and `clear` then empties what was taken.
// Temporary files a killed writer left beside it are removed.
void ReadStoreFile(const std::string& path, const StoreFileKind& kind,
                   const std::function<bool(const std::string& key, const nlohmann::json& entry)>& take,
                   const std::function<void()>& clear);

// Logs that an entry is read as another type than the one it holds and,
// the first time for a store (keptCopy still false), keeps a copy of its
// file aside, since the store goes on and its next write drops the entry.
void ReportOtherType(const StoreFileKind& kind, const std::string& path, const std::string& key,
                     const std::string& held, const std::string& wanted, bool& keptCopy);

// The number forms both stores write: a double outside JSON's number range
// as the word "NaN", "Infinity" or "-Infinity", and 32-bit integers checked
// for range when read. Decoders give nothing for any other value.
nlohmann::json EncodeStoreNumber(double value);
std::optional<double> DecodeStoreNumber(const nlohmann::json& value);
std::optional<int32_t> DecodeStoreInt(const nlohmann::json& value);

// Writes all entries (a JSON object of typed values) to the medium, or
// atomically to disk; false with one error logged on failure.
bool WriteStoreFile(StoreMedium& medium, const std::string& path, const StoreFileKind& kind,
                    nlohmann::json entries);
bool WriteStoreFile(const std::string& path, const StoreFileKind& kind, nlohmann::json entries);

// Told after every store write whether it reached the disk, so the game can
// tell the player when saving stops working. One listener; empty clears it.
void SetStoreWriteListener(std::function<void(bool written)> listener);

}  // namespace engine
