/*
 * Feeds a small content set, built in memory, to the content compiler and checks the bundle plan,
 * the folder written to disk, the JSON dumps and the template check. The planning and template
 * tests copy a valid set, break one thing in the copy and compare the error text, where an empty
 * string stands for no error. The folder tests work below a temporary root from their fixture:
 * some write the set and read it back through engine::Bundle or the dump functions, others put a
 * table or save file there by hand and dump that.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/table_rows.h"
#include "contentc/content_error.h"
#include "contentc/content_writer.h"
#include "contentc/dump.h"
#include "contentc/gather.h"
#include "engine/bundle.h"
#include "engine/engine_types.h"
#include "test_content.h"
#include "tools/content_error_of.h"

namespace {

namespace fs = std::filesystem;
using contentc::BundleLayout;
using contentc::ContentError;
using contentc::ContentSet;
using contentc::PackedAsset;

// A panel template in "panels" that uses a picture of "ui", and the item pictures.
ContentSet SmallContent() {
  ContentSet content;
  // The first prefix is also the start of the second, so item/11.png matches both and must go to
  // "item", the longer match. UI/button.png matches just the first and goes to "art".
  content.bundleOfPrefix = {
      {"Assets/GameAssets/", "art"}, {"Assets/GameAssets/item/", "item"}, {"Assets/Resources/", "panels"}};
  // The three values are the asset's type, its bytes and the URLs it depends on. Planning and
  // writing take the bytes as they are, so plain text will do here.
  content.bundled["Assets/GameAssets/UI/button.png"] = PackedAsset{"Texture", "png-button", {}};
  content.bundled["Assets/GameAssets/item/11.png"] = PackedAsset{"Texture", "png-11", {}};
  // The one dependency that crosses bundles: a "panels" asset names an "art" asset, which is what
  // makes panels depend on art.
  content.bundled["Assets/Resources/Main/MainPanel.prefab"] =
      PackedAsset{"Template", R"({"name":"MainPanel"})", {"Assets/GameAssets/UI/button.png"}};
  // No prefix covers this URL and none has to: indata assets go into one file of their own,
  // outside the bundle plan.
  content.indata["Assets/AssetsPackage/Bin/PayData.bytes"] = PackedAsset{"TextAsset", "rows", {}};
  content.resources["MixAnimal.json"] = R"({"items":[]})";
  return content;
}

TEST(BundleLayout, GroupsUrlsByLongestPrefixAndDerivesBundleDependencies) {
  const BundleLayout layout = BundleLayout::Plan(SmallContent());
  EXPECT_EQ(layout.urlsOf.at("item"), std::vector<std::string>{"Assets/GameAssets/item/11.png"});
  EXPECT_EQ(layout.urlsOf.at("art"), std::vector<std::string>{"Assets/GameAssets/UI/button.png"});
  EXPECT_EQ(layout.dependenciesOf.at("panels"), std::vector<std::string>{"art"});
  // at() throws for an absent key, so this also checks that a bundle without dependencies still
  // has an entry, with an empty list.
  EXPECT_TRUE(layout.dependenciesOf.at("art").empty());
}

TEST(BundleLayout, RejectsCyclesStrayUrlsAndReservedNames) {
  ContentSet assetCycle = SmallContent();
  // MainPanel already names the button, so this one edge closes the loop. The message repeats the
  // first asset at its end to show the whole circle.
  assetCycle.bundled["Assets/GameAssets/UI/button.png"].dependencies = {
      "Assets/Resources/Main/MainPanel.prefab"};
  EXPECT_EQ(
      ContentErrorOf([&] { BundleLayout::Plan(assetCycle); }),
      "asset dependency cycle: Assets/GameAssets/UI/button.png -> Assets/Resources/Main/MainPanel.prefab -> "
      "Assets/GameAssets/UI/button.png");

  ContentSet bundleCycle = SmallContent();
  // No asset cycle here: frame.png needs Other.prefab, and MainPanel needs button.png, four
  // different assets. Grouped by bundle they give art -> panels and panels -> art, so the loop
  // shows at bundle level alone.
  bundleCycle.bundled["Assets/GameAssets/UI/frame.png"] =
      PackedAsset{"Template", "{}", {"Assets/Resources/Main/Other.prefab"}};
  bundleCycle.bundled["Assets/Resources/Main/Other.prefab"] = PackedAsset{"Template", "{}", {}};
  EXPECT_EQ(ContentErrorOf([&] { BundleLayout::Plan(bundleCycle); }),
            "bundle dependency cycle: art -> panels -> art");

  ContentSet stray = SmallContent();
  stray.bundled["Other/x.png"] = PackedAsset{"Texture", "", {}};
  EXPECT_EQ(ContentErrorOf([&] { BundleLayout::Plan(stray); }),
            "Other/x.png: no content bundle takes this path (assets/bundles.tsv)");

  ContentSet missing = SmallContent();
  // The missing picture's path does match the "art" prefix; a dependency must be an entry of the
  // bundled assets, and a fitting prefix is not enough.
  missing.bundled["Assets/Resources/Main/MainPanel.prefab"].dependencies = {"Assets/GameAssets/UI/gone.png"};
  EXPECT_EQ(
      ContentErrorOf([&] { BundleLayout::Plan(missing); }),
      "Assets/Resources/Main/MainPanel.prefab: depends on \"Assets/GameAssets/UI/gone.png\", which is not in "
      "a content bundle");

  ContentSet reserved = SmallContent();
  // Renames the bundle of the panels. MainPanel is the one asset under this prefix, so the message
  // names it.
  reserved.bundleOfPrefix["Assets/Resources/"] = "manifest.ab";
  EXPECT_EQ(ContentErrorOf([&] { BundleLayout::Plan(reserved); }),
            "Assets/Resources/Main/MainPanel.prefab: the bundle name \"manifest.ab\" is reserved");
}

// The root's name holds the process id and the test's name, so tests that run at the same time in
// separate processes do not share a folder. Input files go into root_ itself, while out_ below it
// is left to the writer.
class ContentFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("contentc-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left. Neither folder is created
    // here, so a test that writes its own files must create the folder first.
    fs::remove_all(root_);
    out_ = root_ / "content";
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path bundleRoot() const { return out_ / "assets" / "AssetBundle" / "Android"; }
  // Runs a dump into a string and parses it. Output that is not valid JSON makes parse throw,
  // which fails the calling test.
  static nlohmann::json Json(const std::function<void(std::ostream&)>& dump) {
    std::ostringstream text;
    dump(text);
    return nlohmann::json::parse(text.str());
  }

  fs::path root_, out_;
};

TEST_F(ContentFolder, WritesResourcesIndataBundlesAndBothManifests) {
  fs::create_directories(out_);
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before WriteContent has to clear it away.
  std::ofstream(out_ / "stale.txt") << "from the last build";
  contentc::WriteContent(SmallContent(), out_);

  EXPECT_FALSE(fs::exists(out_ / "stale.txt"));
  EXPECT_TRUE(fs::exists(out_ / "resources" / "MixAnimal.json"));
  std::string error;
  // The second argument is the offset at which the bundle begins: 0 for indata, but 8 for the
  // panels bundle below, which has an 8-byte prefix in front.
  auto indata = engine::Bundle::Open((out_ / "assets" / "indata").string(), 0, error);
  ASSERT_TRUE(indata) << error;
  EXPECT_EQ(indata->LoadBytes("Assets/AssetsPackage/Bin/PayData.bytes"), "rows");

  std::ifstream panels(bundleRoot() / "panels", std::ios::binary);
  // Sized before the read, because read() fills the existing characters and does not grow the
  // string.
  std::string prefix(8, '\0');
  panels.read(prefix.data(), 8);
  EXPECT_EQ(prefix, contentc::kBundlePrefix);
  auto bundle = engine::Bundle::Open((bundleRoot() / "panels").string(), 8, error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(bundle->AllAssetNames(), std::vector<std::string>{"Assets/Resources/Main/MainPanel.prefab"});

  const auto platform = Json([&](std::ostream& out) {
    // The platform manifest is an asset in a bundle file that bears the same name as its folder,
    // "Android".
    contentc::DumpBundle((bundleRoot() / "Android").string(), "AssetBundleManifest", out);
  });
  EXPECT_EQ(platform["type"], "AssetBundleManifest");
  EXPECT_EQ(platform["json"]["bundles"]["panels"], nlohmann::json::array({"art"}));
  EXPECT_EQ(platform["json"]["bundles"]["item"], nlohmann::json::array());

  const auto manifest = Json([&](std::ostream& out) { contentc::DumpManifest(out_.string(), out); });
  EXPECT_EQ(manifest.dump().find("Assets/Resources/Main/MainPanel.prefab") != std::string::npos, true)
      << manifest.dump();
}

TEST_F(ContentFolder, DumpsAnIndexAndABinaryAssetAsJson) {
  contentc::WriteContent(SmallContent(), out_);
  // An empty asset name asks for the index of the bundle; a name, as further down, asks for that
  // asset's content.
  const auto index =
      Json([&](std::ostream& out) { contentc::DumpBundle((bundleRoot() / "item").string(), "", out); });
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0]["name"], "Assets/GameAssets/item/11.png");
  EXPECT_EQ(index[0]["type"], "Texture");
  // The length of "png-11" in bytes. Six bytes make eight base64 characters without padding, as
  // checked below.
  EXPECT_EQ(index[0]["size"], 6);
  const auto asset = Json([&](std::ostream& out) {
    contentc::DumpBundle((bundleRoot() / "item").string(), "Assets/GameAssets/item/11.png", out);
  });
  EXPECT_EQ(asset["base64"], "cG5nLTEx");
  EXPECT_EQ(
      ContentErrorOf([&] { contentc::DumpBundle((bundleRoot() / "item").string(), "nope", std::cout); }),
      (bundleRoot() / "item").string() + ": no asset \"nope\"");
}

TEST_F(ContentFolder, DumpsATableInFileOrderWithItsFieldNames) {
  fs::create_directories(root_);
  StageData second, first;
  second.ID = 2, second.roleIds = "101", first.ID = 1;
  // ID 2 stands before ID 1 on purpose: a dump that sorted by ID would put 1 first and fail the
  // check on dumped[0].
  const std::vector<StageData> rows = {second, first};
  const auto bytes = WriteTable<StageData>(rows);
  std::ofstream((root_ / "StageData.bytes"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const auto dumped = Json([&](std::ostream& out) {
    contentc::DumpTable("StageData", (root_ / "StageData.bytes").string(), out);
  });
  ASSERT_EQ(dumped.size(), 2u);
  EXPECT_EQ(dumped[0]["ID"], 2);
  EXPECT_EQ(dumped[0]["roleIds"], "101");
  EXPECT_EQ(dumped[0].begin().key(), "ID");
  EXPECT_EQ(ContentErrorOf([&] { contentc::DumpTable("Hero", "x", std::cout); }),
            "unknown row type \"Hero\" (RoleData, StageData, PayData or Language)");
}

TEST_F(ContentFolder, DumpsASaveFileAndLeavesADamagedOneWhereItIs) {
  fs::create_directories(root_);
  const fs::path save = root_ / "GlobleData.es3";
  std::ofstream(save) << R"({"format": "savefile", "version": 1, "entries": {
      "SaveMixNum": {"type": "int", "value": 4},
      "UnlockMixList": {"type": "strings", "value": ["1112"]}}})";
  const auto dumped = Json([&](std::ostream& out) { contentc::DumpSave(save.string(), out); });
  EXPECT_EQ(dumped, nlohmann::json::parse(R"([{"key": "SaveMixNum", "type": "int", "value": 4},
      {"key": "UnlockMixList", "type": "strings", "value": ["1112"]}])"));

  // Opening the stream again truncates the file, so the good save is replaced by one whose entry
  // has a type but no value.
  std::ofstream(save) << R"({"format": "savefile", "version": 1, "entries": {"a": {"type": "int"}}})";
  EXPECT_EQ(ContentErrorOf([&] { contentc::DumpSave(save.string(), std::cout); }),
            save.string() + ": damaged save file: entry \"a\" is not a well-formed typed value");
  // A dump is a read: even when it refuses the file, it must not move or delete it.
  EXPECT_TRUE(fs::exists(save));
}

TEST(CheckTemplates, ParsesEveryTemplateWithTheAssetsItNames) {
  // Comes before the check because the templates below name component types such as Image.
  engine::RegisterEngineTypes();
  ContentSet content = SmallContent();
  // The panel below uses this picture as a sprite, so the placeholder text gives way to real PNG
  // bytes.
  content.bundled["Assets/GameAssets/UI/button.png"].bytes = PngBytes(engine::Color{0, 1, 0, 1});
  content.bundled["Assets/Resources/Main/MainPanel.prefab"].bytes =
      R"({"name": "MainPanel", "components": [{"type": "Image", "sprite": "Assets/GameAssets/UI/button.png"}]})";
  content.resources["Scenes/Game.json"] = R"({"name": "Game", "children": [{"name": "x"}]})";
  EXPECT_EQ(ContentErrorOf([&] { contentc::CheckTemplates(content); }), "");

  ContentSet missing = content;
  // The panel still names the picture after this, so the lookup by URL has to fail. The test
  // searches for part of the message, which leaves the text around it free.
  missing.bundled.erase("Assets/GameAssets/UI/button.png");
  EXPECT_NE(ContentErrorOf([&] {
              contentc::CheckTemplates(missing);
            }).find("asset 'Assets/GameAssets/UI/button.png' (Sprite) not found"),
            std::string::npos);

  ContentSet badScene = content;
  // Scenes lie in resources, not in a bundle, so this shows that their templates are checked as
  // well.
  badScene.resources["Scenes/Game.json"] = R"({"name": "Game", "components": [{"type": "Buton"}]})";
  EXPECT_NE(
      ContentErrorOf([&] { contentc::CheckTemplates(badScene); }).find("unknown component type 'Buton'"),
      std::string::npos);
}

}  // namespace
