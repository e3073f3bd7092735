#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/manifest_tables.h"
#include "engine/application.h"
#include "engine/asset_bundle.h"
#include "engine/bundle_writer.h"
#include "engine/engine.h"
#include "engine/render/sdl_renderer.h"

// A PNG of one colour, made by drawing it off-screen.
inline std::string PngBytes(engine::Color color, int width = 2, int height = 2) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("picture-" + std::to_string(getpid()) + ".png");
  auto picture = engine::SdlRenderer::Offscreen(width, height);
  picture->BeginFrame(color);
  picture->EndFrame();
  EXPECT_TRUE(picture->SaveSnapshot(file.string()));
  std::ifstream in(file, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(file);
  return bytes;
}

// "<pid>-<suite>-<test>" for a test's own temporary folder; the '/' of
// parameterised names becomes '_', so the folder is one level deep.
inline std::string TestFolderName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name();
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

// A one-node template.
inline std::string TemplateJson(const std::string& name) { return R"({"name": ")" + name + R"("})"; }

// A temporary content folder laid out as the content compiler writes it,
// set as the application's content path for the test's life. Assets are
// added to named content bundles; Write() then writes the platform manifest
// bundle, "manifest.ab" with its three tables, and every content bundle.
class TestContent {
 public:
  TestContent() {
    root_ = std::filesystem::temp_directory_path() / ("content-" + TestFolderName());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    engine::Engine::Get().App().SetContentPath(root_.string());
  }
  ~TestContent() {
    engine::Engine::Get().App().SetContentPath("");
    std::filesystem::remove_all(root_);
  }
  TestContent(const TestContent&) = delete;
  TestContent& operator=(const TestContent&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // Where the game looks for its content bundles.
  std::filesystem::path GameBundleRoot() const { return root_ / "assets" / "AssetBundle" / "Android"; }

  void Add(const std::string& bundle, const std::string& url, const std::string& typeName,
           std::string bytes) {
    bundles_[bundle].push_back({url, typeName, std::move(bytes)});
  }
  // Bundle-to-bundle dependencies, as the platform manifest lists them.
  void BundleDependsOn(const std::string& bundle, std::vector<std::string> dependencies) {
    bundleDependencies_[bundle] = std::move(dependencies);
  }
  // Asset dependencies, in load order, as the dependency table lists them.
  void AssetDependsOn(const std::string& url, std::vector<std::string> dependencies) {
    assetDependencies_.emplace_back(url, std::move(dependencies));
  }

  // The tables for what was added: asset ids in the order added.
  ResourceFramework::ManifestTables Tables() const {
    ResourceFramework::ManifestTables tables;
    std::map<std::string, uint16_t> ids;
    for (const auto& [bundle, items] : bundles_) {
      ResourceFramework::BundleRecord record{bundle, {}};
      for (const Item& item : items) {
        ids[item.url] = uint16_t(tables.assets.size());
        record.assetIds.push_back(ids[item.url]);
        tables.assets.push_back(item.url);
      }
      tables.bundles.push_back(record);
    }
    for (const auto& [url, dependencies] : assetDependencies_) {
      ResourceFramework::DependencyRecord record{ids.at(url), {}};
      for (const std::string& dependency : dependencies) record.dependencyIds.push_back(ids.at(dependency));
      tables.dependencies.push_back(record);
    }
    return tables;
  }

  // Writes into dir (the game's bundle root by default); content bundles and
  // "manifest.ab" get `offset` leading bytes.
  void Write(uint64_t offset = 8) const { Write(GameBundleRoot(), offset, "Android"); }
  void Write(const std::filesystem::path& dir, uint64_t offset, const std::string& platform) const {
    const ResourceFramework::ManifestTables tables = Tables();
    engine::BundleWriter manifest;
    manifest.Add(std::string(ResourceFramework::ManifestTables::kAssetTableName), "TextAsset",
                 tables.AssetTableBytes());
    manifest.Add(std::string(ResourceFramework::ManifestTables::kBundleTableName), "TextAsset",
                 tables.BundleTableBytes());
    manifest.Add(std::string(ResourceFramework::ManifestTables::kDependencyTableName), "TextAsset",
                 tables.DependencyTableBytes());
    WriteFile(dir / "manifest.ab", std::string(offset, 'P') + manifest.ToBytes());
    WriteFile(dir / platform, PlatformManifest());
    for (const auto& [bundle, items] : bundles_) {
      engine::BundleWriter writer;
      for (const Item& item : items) writer.Add(item.url, item.typeName, item.bytes);
      WriteFile(dir / bundle, std::string(offset, 'P') + writer.ToBytes());
    }
  }

  static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

 private:
  struct Item {
    std::string url;
    std::string typeName;
    std::string bytes;
  };

  std::string PlatformManifest() const {
    nlohmann::json bundles = nlohmann::json::object();
    for (const auto& [bundle, items] : bundles_) bundles[bundle] = nlohmann::json::array();
    for (const auto& [bundle, dependencies] : bundleDependencies_) bundles[bundle] = dependencies;
    engine::BundleWriter writer;
    writer.Add(std::string(engine::AssetBundleManifest::kAssetName), "AssetBundleManifest",
               nlohmann::json{{"bundles", bundles}}.dump());
    return writer.ToBytes();
  }

  std::filesystem::path root_;
  std::map<std::string, std::vector<Item>> bundles_;
  std::map<std::string, std::vector<std::string>> bundleDependencies_;
  std::vector<std::pair<std::string, std::vector<std::string>>> assetDependencies_;
};
