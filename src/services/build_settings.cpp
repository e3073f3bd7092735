/*
 * Loads the build settings from a JSON resource and serves them from a cache. The first Get calls
 * Load, which fetches and parses the text and passes the document to FromJson; that fills the
 * fields group by group through Reader. Asset, JSON and key errors are logged here: an unusable
 * file yields default settings, and a bad key leaves just its own field at the default. Callers
 * must therefore cope with default values.
 */
#include "services/build_settings.h"

#include <limits>
#include <memory>
#include <optional>

#include "engine/assets.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace {

constexpr const char* kSource = "BuildSettings.json";

// A function-local static is built on first use, so the cache is ready whenever the first caller
// arrives.
std::optional<BuildSettings>& Cache() {
  static std::optional<BuildSettings> cache;
  return cache;
}

// Reads the members of one object into fields, reporting each key that is
// missing or of another type; the field then keeps its default.
class Reader {
 public:
  // The object and the source name are held by reference and must outlive the Reader; only the
  // prefix is its own copy.
  Reader(const nlohmann::json& object, const std::string& source, std::string where)
      : object_(object), source_(source), where_(std::move(where)) {}

  void Text(const char* key, std::string& out) const {
    // The type is tested before get, which would throw on a mismatch. The cast to void gives both
    // branches the same type, as the conditional needs.
    if (const nlohmann::json* v = Find(key))
      v->is_string() ? void(out = v->get<std::string>()) : Fail(key, "a text");
  }
  // A key that may be left out; only one of another type is reported.
  void OptionalText(const char* key, std::string& out) const {
    // A key present with the value null still goes to Text and is reported as not a text.
    if (object_.contains(key)) Text(key, out);
  }
  void Int32(const char* key, int32_t& out) const {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    using Limits = std::numeric_limits<int32_t>;
    // The unsigned test comes first because nlohmann's is_number_integer is also true for unsigned
    // values. 3000000000 is stored unsigned, exceeds 2147483647 and is reported instead of
    // wrapping; -5 takes the signed branch. A number written as 1.0 is a float and is refused.
    const bool fits = v->is_number_unsigned() ? v->get<uint64_t>() <= uint64_t(Limits::max())
                      : v->is_number_integer()
                          ? v->get<int64_t>() >= Limits::min() && v->get<int64_t>() <= Limits::max()
                          : false;
    fits ? void(out = v->get<int32_t>()) : Fail(key, "a 32-bit integer");
  }
  void Flag(const char* key, bool& out) const {
    if (const nlohmann::json* v = Find(key))
      v->is_boolean() ? void(out = v->get<bool>()) : Fail(key, "true or false");
  }

 private:
  // Logs the missing key itself, so a caller only has to skip on null. The pointer leads into the
  // parsed document and is valid only while that lives unchanged.
  const nlohmann::json* Find(const char* key) const {
    auto it = object_.find(key);
    if (it != object_.end()) return &*it;
    engine::Log::Error(source_ + ": \"" + where_ + key + "\" is missing");
    return nullptr;
  }
  void Fail(const char* key, const char* expected) const {
    engine::Log::Error(source_ + ": \"" + where_ + key + "\" is not " + expected);
  }

  const nlohmann::json& object_;
  const std::string& source_;
  std::string where_;  // the enclosing key, "device.", or nothing
};

// An optional object member: nothing when absent, an error when not an object.
const nlohmann::json* OptionalObject(const nlohmann::json& document, const char* key,
                                     const std::string& source) {
  // Null stands for both absent and wrongly typed; the callers skip the group in either case, and
  // its fields keep their defaults.
  auto it = document.find(key);
  if (it == document.end()) return nullptr;
  if (it->is_object()) return &*it;
  engine::Log::Error(source + ": \"" + key + "\" is not an object");
  return nullptr;
}

void ReadWebApi(const nlohmann::json& document, const std::string& source, BuildSettings& settings) {
  const nlohmann::json* web = OptionalObject(document, "webApi", source);
  if (!web) return;
  const Reader reader(*web, source, "webApi.");
  reader.Text("releaseEndpoint", settings.releaseEndpoint);
  reader.Text("testEndpoint", settings.testEndpoint);
}

void ReadSdkIds(const nlohmann::json& document, const std::string& source, BuildSettings& settings) {
  const nlohmann::json* tables = OptionalObject(document, "SDKID", source);
  if (!tables) return;
  // Only the first entry spells out std::pair; it fixes the element type, and the braced entries
  // after it convert to that type.
  for (auto [name, table] : {std::pair{"Android_Overseas", &settings.androidOverseas},
                             {"IOS_Overseas", &settings.iosOverseas},
                             {"IOS_Chinese", &settings.iosChinese}}) {
    const std::string where = std::string("SDKID.") + name;
    const nlohmann::json* ids = OptionalObject(*tables, name, source);
    // One absent platform table does not stop the others from being read.
    if (!ids) continue;
    // The prefix makes errors name the full path: a missing BuglyId in the last table is logged as
    // "SDKID.IOS_Chinese.BuglyId".
    const Reader reader(*ids, source, where + ".");
    SdkIdentifiers& t = *table;
    for (auto [key, field] : {std::pair{"ProjectId", &t.ProjectId},
                              {"BuglyId", &t.BuglyId},
                              {"AfDevKey", &t.AfDevKey},
                              {"AfAppId", &t.AfAppId},
                              {"DBTId", &t.DBTId},
                              {"TpAppId", &t.TpAppId},
                              {"TpRewardVideoId", &t.TpRewardVideoId},
                              {"TpInsertId", &t.TpInsertId},
                              {"TpBannerId", &t.TpBannerId},
                              {"TpSpId", &t.TpSpId},
                              {"TpAdmobAppID", &t.TpAdmobAppID}})
      reader.Text(key, *field);
  }
}

BuildSettings Load() {
  std::shared_ptr<engine::TextAsset> file;
  try {
    file = engine::Resources::Load<engine::TextAsset>(BuildSettings::kResourcePath);
  } catch (const engine::AssetError& e) {
    engine::Log::Error(e.what());
    return {};
  }
  // A null result is handled apart from the AssetError above, since the pointer is dereferenced
  // next.
  if (!file) {
    engine::Log::Error(std::string(kSource) + ": not found among the built-in resources");
    return {};
  }
  try {
    return BuildSettings::FromJson(engine::ReadJson(file->text()), kSource);
  } catch (const engine::JsonError& e) {
    engine::Log::Error(std::string(kSource) + ": " + e.what());
  }
  return {};
}

}  // namespace

const BuildSettings& BuildSettings::Get() {
  std::optional<BuildSettings>& cache = Cache();
  // Defaults returned after a failed load are cached as well, so the failure is logged once and
  // the file is not tried again until Forget empties the cache.
  if (!cache) cache = Load();
  return *cache;
}

// References handed out by Get point into the cache and must not be used after this; the next Get
// loads the file again.
void BuildSettings::Forget() { Cache().reset(); }

// Get then returns these settings without reading the file. If the cache is already filled, its
// object is assigned in place, so references from an earlier Get see the new values.
void BuildSettings::Use(BuildSettings settings) { Cache() = std::move(settings); }

BuildSettings BuildSettings::FromJson(const nlohmann::json& document, const std::string& source) {
  BuildSettings settings;
  if (!document.is_object()) {
    engine::Log::Error(source + ": the settings are not a JSON object");
    return settings;
  }
  // The empty prefix makes top-level keys appear bare in the log.
  const Reader top(document, source, "");
  top.Text("AppKey", settings.AppKey);
  top.Int32("VideoId", settings.VideoId);
  top.Int32("InsertID", settings.InsertID);
  top.Int32("LanguageID", settings.LanguageID);
  top.Text("applicationIdentifier", settings.applicationIdentifier);
  top.OptionalText("privacyPolicyUrl", settings.privacyPolicyUrl);
  top.OptionalText("termsUrl", settings.termsUrl);
  ReadWebApi(document, source, settings);
  ReadSdkIds(document, source, settings);

  // Unlike "webApi" and "SDKID", this object is required, so its absence is an error. It is read
  // last, and the early return still hands back everything read before it.
  auto device = document.find("device");
  if (device == document.end() || !device->is_object()) {
    engine::Log::Error(source + ": \"device\" is " +
                       (device == document.end() ? "missing" : "not an object"));
    return settings;
  }
  engine::DeviceFacts& facts = settings.device;
  const Reader reader(*device, source, "device.");
  for (auto [key, field] : {std::pair{"id", &facts.id},
                            {"manu", &facts.manu},
                            {"board", &facts.board},
                            {"brand", &facts.brand},
                            {"model", &facts.model},
                            {"buildVersion", &facts.buildVersion},
                            {"country", &facts.country},
                            {"provider", &facts.provider},
                            {"network", &facts.network}})
    reader.Text(key, *field);
  reader.Flag("isTablet", facts.isTablet);
  return settings;
}
