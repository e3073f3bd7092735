// The bundle container, opened from a file at offset 0 and, as a content
// bundle file holds it, at offset 8.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle.h"
#include "engine/bundle_writer.h"
#include "engine/log.h"
#include "fuzz_support.h"

namespace {

using engine::Bundle;
using fuzz::Require;

// Holds its own copies of the strings, so CheckOpen can still use the names after the bundle is
// closed.
struct Asset {
  std::string name;
  std::string typeName;
  std::string bytes;
};

// A name the bundle does not hold.
std::string AbsentName(const Bundle& bundle) {
  // Tries "absent", "absent_", "absent__" and so on. It ends because a bundle holds a finite
  // number of names.
  std::string name = "absent";
  while (bundle.Contains(name)) name += '_';
  return name;
}

// Every listed asset, checked against its index entry and the file's bytes.
std::vector<Asset> ReadAll(Bundle& bundle, std::string_view container) {
  std::vector<Asset> assets;
  std::set<std::string> seen;
  for (const std::string& name : bundle.AllAssetNames()) {
    Require(!name.empty() && seen.insert(name).second, "listed names are unique and not empty");
    const Bundle::Entry* entry = bundle.Find(name);
    Require(entry != nullptr && entry->name == name && bundle.Contains(name), "a listed name is found");
    // Offsets count from the start of the container, not of the file. The size is compared with
    // what is left after the offset because a sum could wrap: in 64 bits, offset 90 plus the
    // largest size gives 89, which would pass for a container of 100 bytes. The first half keeps
    // the subtraction itself from wrapping.
    Require(entry->offset <= container.size() && entry->size <= container.size() - entry->offset,
            "an entry lies inside the container");
    const auto bytes = bundle.LoadBytes(name);
    Require(bytes.has_value(), "every listed asset loads");
    Require(*bytes == container.substr(entry->offset, entry->size), "an asset is its entry's bytes");
    // Both ways of loading must agree byte for byte, not just both succeed.
    Require(bundle.LoadBytesAsync(name)->bytes() == bytes, "a load request gives what LoadBytes gives");
    assets.push_back({name, entry->typeName, *bytes});
  }
  Require(!bundle.LoadBytes(AbsentName(bundle)), "an absent name loads nothing");
  return assets;
}

// True when the blobs follow the index in listing order with nothing
// between or after them: the layout the writer produces.
bool IsWriterLayout(const Bundle& bundle, const std::vector<Asset>& assets, std::size_t containerSize) {
  // First finds where the index ends, then walks the blobs from there. A single asset "a" of type
  // "T" with 3 bytes must start at kHeaderSize + kEntryFixedSize + 2, and the container must end 3
  // bytes later. An empty asset moves the position by nothing, so the next one shares its offset.
  std::uint64_t at = Bundle::kHeaderSize;
  for (const Asset& asset : assets) at += Bundle::kEntryFixedSize + asset.name.size() + asset.typeName.size();
  for (const Asset& asset : assets) {
    if (bundle.Find(asset.name)->offset != at) return false;
    at += asset.bytes.size();
  }
  return at == containerSize;
}

// Writes the assets anew and reads them back.
void CheckRewrite(const Bundle& bundle, const std::vector<Asset>& assets, std::string_view container) {
  engine::BundleWriter writer;
  for (const Asset& asset : assets) writer.Add(asset.name, asset.typeName, asset.bytes);
  const std::string rewritten = writer.ToBytes();
  // A container with gaps, reordered blobs or trailing bytes may open as well, but it cannot
  // rewrite to itself, so only the writer's layout is compared byte for byte.
  if (IsWriterLayout(bundle, assets, container.size()))
    Require(rewritten == container, "a container in the writer's layout rewrites to the same bytes");

  // A different name from the input's file, because the bundle under test is still open on that
  // one.
  const auto path = fuzz::ScratchDir() / "rewritten.bundle";
  fuzz::WriteFile(path, rewritten);
  std::string error;
  const auto reopened = Bundle::Open(path.string(), 0, error);
  Require(reopened != nullptr, "a rewritten bundle opens");
  // ReadAll repeats its index and content checks on the rewritten bundle before the two lists are
  // compared.
  const auto again = ReadAll(*reopened, rewritten);
  Require(again.size() == assets.size(), "a rewritten bundle holds as many assets");
  for (std::size_t i = 0; i < assets.size(); ++i) {
    Require(again[i].name == assets[i].name && again[i].typeName == assets[i].typeName &&
                again[i].bytes == assets[i].bytes,
            "a rewritten bundle holds the same assets in the same order");
  }
}

// Opens the same place directly and by request. Both must succeed or both fail with the same
// error, and a refusal is a normal result that ends the check.
void CheckOpen(const std::string& path, std::string_view file, std::uint64_t offset) {
  std::string error;
  const auto bundle = Bundle::Open(path, offset, error);
  const auto request = Bundle::OpenAsync(path, offset);
  Require((request->bundle() != nullptr) == (bundle != nullptr), "an open request agrees with Open");
  if (!bundle) {
    Require(error.starts_with(path + ": "), "an open failure names the file");
    Require(request->error() == error, "an open request fails as Open does");
    return;
  }
  Require(bundle->path() == path && bundle->IsOpen(), "an open bundle keeps its file");
  // Has to come before substr, which throws when the offset lies past the end.
  Require(offset <= file.size(), "a bundle opens only at an offset inside the file");
  const std::string_view container = file.substr(offset);
  const auto assets = ReadAll(*bundle, container);
  CheckRewrite(*bundle, assets, container);

  // Closed twice on purpose: a second Close must do no harm.
  bundle->Close();
  bundle->Close();
  Require(!bundle->IsOpen() && bundle->AllAssetNames().empty(), "a closed bundle lists nothing");
  for (const Asset& asset : assets) Require(!bundle->LoadBytes(asset.name), "a closed bundle loads nothing");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file = fuzz::AsText(data, size);
  const auto path = fuzz::ScratchDir() / "input.bundle";
  // Each input overwrites the same file, so the folder does not grow as the fuzzer runs.
  fuzz::WriteFile(path, file);
  // An input shorter than 8 bytes still goes through the second pass, where CheckOpen requires
  // that it does not open.
  for (const std::uint64_t offset : {0, 8}) CheckOpen(path.string(), file, offset);
  return 0;
}
