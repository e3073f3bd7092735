/*
 * Plans which bundle holds each asset, then writes the whole content folder. Plan assigns urls to
 * bundles and rejects bad names, missing dependencies and cycles, so the writing functions can
 * rely on a consistent layout. WriteContent builds the tree in a sibling folder and renames it
 * into place at the end.
 */
#include "contentc/content_writer.h"

#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "contentc/content_error.h"
#include "contentc/manifest_encoding.h"
#include "engine/bundle_writer.h"
#include "engine/content_listing.h"

namespace contentc {
namespace fs = std::filesystem;
namespace {

std::string BundleOf(const ContentSet& content, const std::string& url) {
  std::string bundle, matched;
  // Since matched starts empty, >= rather than > lets an empty prefix serve as a catch-all. With
  // prefixes "a/" and "a/b/", the url "a/b/c" goes to the bundle of "a/b/".
  for (const auto& [prefix, name] : content.bundleOfPrefix)
    if (url.rfind(prefix, 0) == 0 && prefix.size() >= matched.size()) matched = prefix, bundle = name;
  if (bundle.empty()) throw ContentError(url + ": no content bundle takes this path (assets/bundles.tsv)");
  return bundle;
}

// Depth-first walk that reports the first cycle it meets, with its path.
void RejectCycles(const std::map<std::string, std::vector<std::string>>& edges, const std::string& what) {
  std::map<std::string, int> state;  // 1: on the current path, 2: done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& node) {
    state[node] = 1;
    path.push_back(node);
    if (auto it = edges.find(node); it != edges.end()) {
      for (const auto& next : it->second) {
        // Meeting a node that is still on the current path closes a cycle. With a -> b -> c -> b
        // the path is a, b, c, and the message starts at the first b: "b -> c -> b". A node that
        // depends on itself is caught the same way.
        if (state[next] == 1) {
          std::string cycle;
          for (auto at = std::find(path.begin(), path.end(), next); at != path.end(); ++at)
            cycle += *at + " -> ";
          throw ContentError(what + " dependency cycle: " + cycle + next);
        }
        // Finished nodes are skipped, so a dependency shared by many is walked once.
        if (state[next] == 0) visit(next);
      }
    }
    path.pop_back();
    state[node] = 2;
  };
  for (const auto& [node, next] : edges)
    if (state[node] == 0) visit(node);
}

void WriteFile(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Checking after the flush catches a failed open and a failed write alike; left to the
  // destructor, a late write error would go unnoticed.
  if (!out.flush()) throw ContentError(file.string() + ": cannot be written");
}

std::string Container(const std::map<std::string, PackedAsset>& assets,
                      const std::vector<std::string>& urls) {
  engine::BundleWriter writer;
  for (const auto& url : urls) {
    // Throws std::out_of_range for an unknown url; the callers take their urls from the same map
    // that is passed as assets.
    const PackedAsset& asset = assets.at(url);
    writer.Add(url, asset.typeName, asset.bytes);
  }
  return writer.ToBytes();
}

std::string ManifestAsset(const BundleLayout& layout) {
  nlohmann::ordered_json bundles = nlohmann::ordered_json::object();
  // The manifest bundle is not part of the layout, so it is listed by hand with no dependencies.
  // Plan reserves its name, so the loop below cannot overwrite this entry.
  bundles[kManifestBundle] = nlohmann::ordered_json::array();
  for (const auto& [name, urls] : layout.urlsOf) bundles[name] = layout.dependenciesOf.at(name);
  return nlohmann::ordered_json{{"bundles", bundles}}.dump(1);
}

void WriteTree(const ContentSet& content, const BundleLayout& layout, const fs::path& root) {
  for (const auto& [path, bytes] : content.resources) WriteFile(root / "resources" / path, bytes);

  std::vector<std::string> indataUrls;
  for (const auto& [url, asset] : content.indata) indataUrls.push_back(url);
  WriteFile(root / "assets" / "indata", Container(content.indata, indataUrls));

  const fs::path bundleRoot = root / "assets" / "AssetBundle" / kPlatform;
  // Content bundles and the manifest bundle start with kBundlePrefix, while indata and the
  // platform file are bare containers. ContainerOffset in dump.cpp tells the two kinds apart.
  for (const auto& [name, urls] : layout.urlsOf)
    WriteFile(bundleRoot / name, std::string(kBundlePrefix) + Container(content.bundled, urls));

  engine::BundleWriter manifest;
  for (const auto& [path, bytes] : EncodeManifestTables(content, layout))
    manifest.Add(path, "TextAsset", bytes);
  WriteFile(bundleRoot / kManifestBundle, std::string(kBundlePrefix) + manifest.ToBytes());

  engine::BundleWriter platform;
  platform.Add("AssetBundleManifest", "AssetBundleManifest", ManifestAsset(layout));
  WriteFile(bundleRoot / kPlatform, platform.ToBytes());

  // Last, so it lists every file the game will check at start.
  WriteFile(root / engine::ContentListing::kFileName, engine::ContentListing::Describe(root));
}

}  // namespace

BundleLayout BundleLayout::Plan(const ContentSet& content) {
  BundleLayout layout;
  std::map<std::string, std::vector<std::string>> assetEdges;
  std::map<std::string, std::set<std::string>> bundleEdges;
  for (const auto& [url, asset] : content.bundled) {
    const std::string bundle = BundleOf(content, url);
    if (bundle == kManifestBundle || bundle == kPlatform)
      throw ContentError(url + ": the bundle name \"" + bundle + "\" is reserved");
    layout.urlsOf[bundle].push_back(url);
    // Creates an empty entry even when the bundle needs no other, because ManifestAsset looks
    // every bundle up with at().
    bundleEdges[bundle];
    for (const auto& dependency : asset.dependencies) {
      if (!content.bundled.count(dependency))
        throw ContentError(url + ": depends on \"" + dependency + "\", which is not in a content bundle");
      assetEdges[url].push_back(dependency);
      const std::string other = BundleOf(content, dependency);
      // A dependency inside the same bundle must be left out, or the bundle would count as
      // depending on itself and be rejected as a cycle.
      if (other != bundle) bundleEdges[bundle].insert(other);
    }
  }
  RejectCycles(assetEdges, "asset");
  std::map<std::string, std::vector<std::string>> bundleLists;
  for (const auto& [bundle, others] : bundleEdges) bundleLists[bundle] = {others.begin(), others.end()};
  // Bundles can form a cycle even when assets do not: if x1 in X needs y1 in Y, and y2 in Y needs
  // x2 in X, each bundle would have to be opened before the other.
  RejectCycles(bundleLists, "bundle");
  layout.dependenciesOf = std::move(bundleLists);
  return layout;
}

void WriteContent(const ContentSet& content, const fs::path& out) {
  const BundleLayout layout = BundleLayout::Plan(content);
  const fs::path fresh = out.string() + ".new", old = out.string() + ".old";
  // Clears what an interrupted run may have left, so that no stale file ends up in the new tree or
  // its listing.
  fs::remove_all(fresh);
  WriteTree(content, layout, fresh);
  fs::remove_all(old);
  // The previous folder is moved aside because a directory cannot be renamed onto one that has
  // files in it. Up to this point out is untouched, so an error while planning or writing leaves
  // it as it was.
  if (fs::exists(out)) fs::rename(out, old);
  fs::rename(fresh, out);
  fs::remove_all(old);
}

}  // namespace contentc
