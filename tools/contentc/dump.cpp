/*
 * Prints bundles, binary tables, the manifest and save files as indented JSON for a person to
 * read. Bundles are opened through OpenBundle, which first works out where the container starts,
 * and tables are decoded by TableRows for the row type the caller names. Failures found here are
 * thrown as ContentError.
 */
#include "contentc/dump.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "content/table_reader.h"
#include "content/table_rows.h"
#include "contentc/content_error.h"
#include "contentc/content_writer.h"
#include "contentc/manifest_encoding.h"
#include "engine/bundle.h"
#include "engine/save_file.h"

namespace contentc {
namespace fs = std::filesystem;
namespace {

std::string ReadWhole(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file + ": cannot be read");
  return {std::istreambuf_iterator<char>(in), {}};
}

// A content bundle file has its prefix before the container; other bundle
// files start with it.
uint64_t ContainerOffset(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  // Twelve bytes cover the 8-byte prefix and the 4-byte magic after it. The gcount checks keep a
  // short file from being compared against bytes that were never read.
  char head[12] = {};
  in.read(head, sizeof head);
  const std::string_view magic = engine::Bundle::kMagic;
  if (in.gcount() >= 4 && std::string_view(head, 4) == magic) return 0;
  if (in.gcount() >= 12 && std::string_view(head + kBundlePrefix.size(), 4) == magic)
    return kBundlePrefix.size();
  // With no magic in either place, or a file that cannot be read, the offset falls back to 0 and
  // Bundle::Open decides what to report.
  return 0;
}

std::shared_ptr<engine::Bundle> OpenBundle(const std::string& file) {
  std::string error;
  auto bundle = engine::Bundle::Open(file, ContainerOffset(file), error);
  if (!bundle) throw ContentError(error);
  return bundle;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    // The cast to uint8_t comes first because char may be signed, and a byte of 0x80 or more would
    // otherwise spread ones over the upper bits. For "Hi" the group is 0x486900, which splits into
    // 18, 6, 36 and a padded place: "SGk=".
    uint32_t group = uint32_t(uint8_t(bytes[i])) << 16;
    if (n > 1) group |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (n > 2) group |= uint8_t(bytes[i + 2]);
    text += kDigits[(group >> 18) & 63];
    text += kDigits[(group >> 12) & 63];
    text += n > 1 ? kDigits[(group >> 6) & 63] : '=';
    text += n > 2 ? kDigits[group & 63] : '=';
  }
  return text;
}

template <class T>
nlohmann::ordered_json TableRows(const std::string& file) {
  const std::string bytes = ReadWhole(file);
  // The reader is given a pointer into bytes, so bytes has to stay alive and unchanged until the
  // last row is read.
  TableReader reader(file, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  // The row count comes first in the file; zero or a negative count gives an empty array.
  const int32_t count = reader.ReadInt32();
  for (int32_t i = 0; i < count; ++i) {
    T row;
    ReadRow(reader, row);
    rows.push_back(RowToJson(row));
  }
  return rows;
}

}  // namespace

void DumpBundle(const std::string& file, const std::string& asset, std::ostream& out) {
  auto bundle = OpenBundle(file);
  // An empty asset name asks for the index of the bundle instead of one asset's content.
  if (asset.empty()) {
    nlohmann::ordered_json index = nlohmann::ordered_json::array();
    for (const auto& name : bundle->AllAssetNames()) {
      const auto* entry = bundle->Find(name);
      index.push_back({{"name", entry->name},
                       {"type", entry->typeName},
                       {"offset", entry->offset},
                       {"size", entry->size}});
    }
    out << index.dump(2) << "\n";
    return;
  }
  const auto* entry = bundle->Find(asset);
  if (!entry) throw ContentError(file + ": no asset \"" + asset + "\"");
  const auto bytes = bundle->LoadBytes(asset);
  if (!bytes) throw ContentError(file + ": asset \"" + asset + "\" cannot be read");
  nlohmann::ordered_json shown = {{"name", entry->name}, {"type", entry->typeName}, {"size", entry->size}};
  // Passing false turns parse errors into a discarded value instead of an exception, so the bytes
  // themselves decide the form. An asset holding just 42 is shown as the JSON number 42, while an
  // empty one fails to parse and is shown as an empty base64 string.
  auto parsed = nlohmann::ordered_json::parse(*bytes, nullptr, false);
  if (!parsed.is_discarded())
    shown["json"] = std::move(parsed);
  else
    shown["base64"] = Base64(*bytes);
  out << shown.dump(2) << "\n";
}

void DumpTable(const std::string& rowType, const std::string& file, std::ostream& out) {
  nlohmann::ordered_json rows;
  if (rowType == "RoleData")
    rows = TableRows<RoleData>(file);
  else if (rowType == "StageData")
    rows = TableRows<StageData>(file);
  else if (rowType == "PayData")
    rows = TableRows<PayData>(file);
  else if (rowType == "Language")
    rows = TableRows<Language>(file);
  else
    throw ContentError("unknown row type \"" + rowType + "\" (RoleData, StageData, PayData or Language)");
  out << rows.dump(2) << "\n";
}

void DumpManifest(const std::string& dir, std::ostream& out) {
  fs::path file = fs::path(dir) / kManifestBundle;
  // The directory may be the one holding the bundles or the root of a content folder; the second
  // is tried only when the first has no manifest bundle.
  if (!fs::exists(file)) file = fs::path(dir) / "assets" / "AssetBundle" / kPlatform / kManifestBundle;
  auto bundle = OpenBundle(file.string());
  out << DecodeManifestTables(*bundle, file.string()).dump(2) << "\n";
}

void DumpSave(const std::string& file, std::ostream& out) {
  try {
    out << engine::SaveFile::Describe(file).dump(2) << "\n";
  } catch (const std::runtime_error& e) {
    // Rethrown so that callers can handle a bad save like other content errors. Exceptions not
    // derived from std::runtime_error pass through unchanged.
    throw ContentError(e.what());
  }
}

}  // namespace contentc
