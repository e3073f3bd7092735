// The typed stores' files: every input is read as a preferences file and as
// a save file. Each store either keeps every entry or, for a damaged file,
// moves it aside whole, reports it once and starts empty; what it keeps is
// saved and read back unchanged.

#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/save_file.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Preferences;
using engine::SaveFile;
using fuzz::Require;

// Floating point compares by bits, so that a NaN read back matches.
template <class T>
bool Same(const T& a, const T& b) {
  return a == b;
}
// Also tells 0.0 from -0.0, which == calls equal. For two floats or two doubles these plain
// overloads are preferred to the template above.
bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool Same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }
// The alternatives are compared before the values, because std::get throws when the other variant
// holds a different one. The inner call picks the overload for the held type, so a float inside a
// variant is still compared by bits.
template <class... Ts>
bool Same(const std::variant<Ts...>& a, const std::variant<Ts...>& b) {
  return a.index() == b.index() &&
         std::visit([&b](const auto& held) { return Same(held, std::get<std::decay_t<decltype(held)>>(b)); },
                    a);
}

// Adds `read(first)` when reading with a second default gives the same: the
// key then holds a T.
template <class Value, class T, class Read>
void AddIfHeld(std::vector<Value>& held, T first, T second, Read read) {
  // The two defaults must differ. A key holding 7 reads 7 both times and is added; a missing key
  // reads 0 and then 1 and is not.
  T value = read(first);
  if (Same(value, read(second))) held.push_back(std::move(value));
}

// One of the two kinds CheckStore is instantiated with. Both offer the same static names, so a
// single template can open, read and write either store.
struct PreferencesStore {
  using Store = Preferences;
  using Value = Preferences::Value;

  static fs::path Path() { return fuzz::ScratchDir() / "preferences.json"; }
  static Preferences Open() { return Preferences(Path().string()); }
  static bool Write(Preferences& store) { return store.Save(); }
  static std::vector<Value> Held(const Preferences& store, const std::string& key) {
    std::vector<Value> held;
    AddIfHeld<Value, std::int32_t>(held, 0, 1, [&](std::int32_t d) { return store.GetInt(key, d); });
    AddIfHeld<Value, float>(held, 0, 1, [&](float d) { return store.GetFloat(key, d); });
    AddIfHeld<Value, std::string>(held, "", "x",
                                  [&](const std::string& d) { return store.GetString(key, d); });
    return held;
  }
};

struct SaveFileStore {
  using Store = SaveFile;
  using Value = SaveFile::Value;
  static constexpr const char* kName = "GlobleData/GlobleData.es3";

  // This must be the folder the engine is given as dataDir, since Open() passes only the relative
  // name and CheckStore expects the store's path to equal Path().
  static fs::path DataDir() { return fuzz::ScratchDir() / "data"; }
  static fs::path Path() { return DataDir() / kName; }
  static SaveFile Open() { return SaveFile(kName); }
  static bool Write(SaveFile& store) { return store.Sync(); }
  static std::vector<Value> Held(const SaveFile& store, const std::string& key) {
    using DateTime = SaveFile::DateTime;
    using Strings = std::vector<std::string>;
    using Ints = std::vector<std::int32_t>;
    std::vector<Value> held;
    AddIfHeld<Value, std::int32_t>(held, 0, 1, [&](std::int32_t d) { return store.Load(key, d); });
    // False and true are the only defaults a bool has, and they are enough: a stored false reads
    // false twice, while a missing key follows the default.
    AddIfHeld<Value, bool>(held, false, true, [&](bool d) { return store.Load(key, d); });
    AddIfHeld<Value, std::string>(held, "", "x", [&](const std::string& d) { return store.Load(key, d); });
    AddIfHeld<Value, double>(held, 0, 1, [&](double d) { return store.Load(key, d); });
    AddIfHeld<Value, DateTime>(held, DateTime{}, DateTime{} + std::chrono::seconds(1),
                               [&](DateTime d) { return store.Load(key, d); });
    AddIfHeld<Value, Strings>(held, {}, {"x"}, [&](const Strings& d) { return store.Load(key, d); });
    AddIfHeld<Value, Ints>(held, {}, {1}, [&](const Ints& d) { return store.Load(key, d); });
    return held;
  }
};

// The keys of the file's "entries" object, whether the stores accept them or not.
std::vector<std::string> EntryKeys(std::string_view bytes) {
  // With exceptions off, bad JSON gives a discarded value. That is not an object, so the next test
  // returns no keys.
  const auto doc = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
  std::vector<std::string> keys;
  if (!doc.is_object()) return keys;
  const auto entries = doc.find("entries");
  if (entries == doc.end() || !entries->is_object()) return keys;
  // A name repeated in the JSON comes out once, because the parsed object holds each key a single
  // time.
  for (const auto& item : entries->items()) keys.push_back(item.key());
  return keys;
}

// True when the store took the file as damaged: it then moved the bytes
// aside whole and logged one error naming the file; otherwise the file stays
// and nothing is logged.
bool TookAsDamaged(const LogCapture& log, const fs::path& path, std::string_view bytes) {
  // The file was written just before the store opened, so its absence now means the store moved
  // it. Call this only after opening the store, with a capture that was started earlier.
  if (fs::exists(path)) {
    Require(log.Lines().empty(), "an accepted file logs nothing");
    return false;
  }
  Require(log.Lines().size() == 1 && log.Count(LogLevel::Error) == 1 &&
              log.Lines()[0].text.find(path.string()) != std::string::npos,
          "a damaged file is reported once, by name");
  const std::string asideStart = path.filename().string() + ".corrupt-";
  // Files left aside by a previous input would match the name as well and be compared with the
  // wrong bytes, so the scratch folder is cleared after each input.
  bool keptWhole = false;
  for (const auto& entry : fs::directory_iterator(path.parent_path())) {
    if (entry.path().filename().string().starts_with(asideStart))
      keptWhole = fuzz::ReadFile(entry.path()) == bytes;
  }
  Require(keptWhole, "a damaged file is moved aside with all its bytes");
  return true;
}

// Works in two rounds. The first opens the raw input, notes the value under each key and writes
// the store back; the second opens that written file and must find the same values. A damaged file
// ends after the first round.
template <class Kind>
void CheckStore(std::string_view bytes, const std::vector<std::string>& keys) {
  using Value = typename Kind::Value;
  const fs::path path = Kind::Path();
  fuzz::WriteFile(path, bytes);

  std::map<std::string, Value> kept;
  {
    // The capture starts before the store opens, so that it sees what loading logs. The
    // surrounding block ends both before the file is opened again.
    LogCapture log;
    typename Kind::Store store = Kind::Open();
    Require(store.Path() == path.string(), "a store keeps its file's path");
    const bool damaged = TookAsDamaged(log, path, bytes);
    for (const std::string& key : keys) {
      const auto held = Kind::Held(store, key);
      Require(store.HasKey(key) == !held.empty(), "a key is there exactly when it holds a value");
      Require(held.size() <= 1, "a key holds one type");
      // Both sides are bools, so this demands opposites. One entry the store cannot take must
      // condemn the whole file: dropping just that key would leave an accepted file with a key
      // missing.
      Require(damaged != store.HasKey(key), "an accepted file keeps every entry, a damaged one none");
      if (!held.empty()) kept.emplace(key, held.front());
    }
    if (damaged) return;
    Require(Kind::Write(store), "an accepted store can be written back");
  }

  // The store's own output is the reference, not the input: the same entries may arrive with other
  // spacing or key order, which a rewrite need not preserve.
  const std::string written = fuzz::ReadFile(path);
  LogCapture log;
  typename Kind::Store reread = Kind::Open();
  Require(log.Lines().empty(), "a written store reads back without complaint");
  for (const auto& [key, value] : kept) {
    const auto held = Kind::Held(reread, key);
    Require(held.size() == 1 && Same(held.front(), value), "a written store reads back the same values");
  }
  Require(Kind::Write(reread) && fuzz::ReadFile(path) == written,
          "writing what was read gives the same file");
  // Comes last because the checks above need the entries in place.
  for (const std::string& key : keys) {
    reread.DeleteKey(key);
    Require(!reread.HasKey(key), "a deleted key is gone");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Save files live in the engine's data folder.
  static engine::Engine engine([] {
    // Built once, on the first input, and before any SaveFile is opened, so every save file
    // resolves against the scratch data folder.
    engine::Engine::Options options;
    options.dataDir = SaveFileStore::DataDir().string();
    return options;
  }());

  const std::string_view bytes = fuzz::AsText(data, size);
  // Worked out once from the raw bytes, independently of the stores, and used for both of them.
  const auto keys = EntryKeys(bytes);
  CheckStore<PreferencesStore>(bytes, keys);
  CheckStore<SaveFileStore>(bytes, keys);
  fuzz::ClearScratch();
  return 0;
}
