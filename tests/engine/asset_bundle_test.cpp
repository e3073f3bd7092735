/*
 * Exercises asset bundles end to end against real files in a temporary folder. Most tests have the
 * fixture build one sample container, open it by path and then load entries by name and type,
 * checking the result or the logged error. The async tests depend on the engine frame as well: a
 * request finishes when a frame runs or when its result is read, whichever comes first. Manifest
 * parsing is tested both from plain text and as an entry loaded out of a bundle, and the last test
 * covers the application's content paths.
 */
#include "engine/asset_bundle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/application.h"
#include "engine/bundle_writer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/template.h"
#include "engine/world.h"
#include "engine_fixture.h"
#include "test_content.h"

namespace {

namespace fs = std::filesystem;
using engine::Asset;
using engine::AssetBundle;
using engine::AssetBundleManifest;
using engine::BundleWriter;
using engine::LogLevel;

// Gives each test its own folder, named from the process id and the test name, so test processes
// running at the same time do not overwrite each other's files.
class AssetBundleTest : public EngineTest {
 protected:
  AssetBundleTest() {
    dir_ = fs::temp_directory_path() / ("asset-bundle-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  // Runs even when an ASSERT ends the test body early, so the folder does not outlive the test.
  ~AssetBundleTest() override { fs::remove_all(dir_); }

  // A picture, templates, texts and a manifest, written with `prefix` bytes before the container.
  std::string WriteSample(const std::string& file = "sample.ab", const std::string& prefix = "") {
    // The tests rely on these six entries: the name count, the manifest's "ui" to "common"
    // dependency and the 3 by 2 picture are all checked against them. Adding or renaming one means
    // changing those expectations.
    BundleWriter writer;
    writer.Add("Art/a.png", "Texture", PngBytes({1, 0, 0, 1}, 3, 2));
    writer.Add("UI/p.prefab", "Template", TemplateJson("Panel"));
    writer.Add("UI/t.json", "Template", TemplateJson("Json"));
    writer.Add("Text/n.txt", "TextAsset", "note");
    writer.Add("AssetBundleManifest", "AssetBundleManifest", R"({"bundles": {"ui": ["common"]}})");
    // Stored as a Template but not parseable. The writer takes the bytes as they are, so the
    // damage shows when the asset is loaded, not when the bundle is written or opened.
    writer.Add("UI/broken.prefab", "Template", "{not json");
    const std::string path = (dir_ / file).string();
    // The prefix moves the container along by its own length, so with "12345678" the bundle has to
    // be opened at offset 8.
    TestContent::WriteFile(path, prefix + writer.ToBytes());
    return path;
  }

  fs::path dir_;
};

TEST_F(AssetBundleTest, LoadsByTheEntryTypeOrByAnExtensionTheTypeReads) {
  auto bundle = AssetBundle::LoadFromFile(WriteSample());
  ASSERT_NE(bundle, nullptr);
  struct Case {
    const char* name;
    std::type_index type;
    const char* loadsAs;  // null: nothing
  };
  // The same name can give different objects. Asking for Asset gives the type stored with the
  // entry, so "Text/n.txt" comes back as a TextAsset. Asking for another type works when that type
  // reads the extension: "UI/t.json" is stored as a Template yet loads as a TextAsset or a
  // DataAsset, while "UI/p.prefab" as a TextAsset gives null.
  const std::vector<Case> cases = {
      {"Art/a.png", typeid(Asset), "Texture"},
      {"Art/a.png", typeid(engine::Texture), "Texture"},
      {"Art/a.png", typeid(engine::Sprite), "Sprite"},
      {"Art/a.png", typeid(engine::TextAsset), nullptr},
      {"UI/p.prefab", typeid(Asset), "Template"},
      {"UI/p.prefab", typeid(engine::Template), "Template"},
      {"UI/p.prefab", typeid(engine::TextAsset), nullptr},
      {"UI/t.json", typeid(engine::TextAsset), "TextAsset"},
      {"UI/t.json", typeid(engine::DataAsset), "DataAsset"},
      {"Text/n.txt", typeid(Asset), "TextAsset"},
      {"Text/n.txt", typeid(engine::Texture), nullptr},
      {"AssetBundleManifest", typeid(Asset), "AssetBundleManifest"},
      {"Art/missing.png", typeid(Asset), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " as " + c.type.name());
    std::shared_ptr<Asset> asset = bundle->LoadAsset(c.name, c.type);
    if (!c.loadsAs) {
      EXPECT_EQ(asset, nullptr);
      continue;
    }
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->TypeName(), c.loadsAs);
    EXPECT_EQ(asset->path(), c.name);
  }
  auto texture = bundle->LoadAsset<engine::Texture>("Art/a.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 3);
  // The clone's name is the template's own "Panel" plus "(Clone)"; the entry name "UI/p.prefab"
  // plays no part in it.
  EXPECT_EQ(bundle->LoadAsset<engine::Template>("UI/p.prefab")->Instantiate()->name(), "Panel(Clone)");
  // The broken prefab counts too, because names come from the index and not from what loads.
  EXPECT_EQ(bundle->GetAllAssetNames().size(), 6u);
}

TEST_F(AssetBundleTest, LoadsEachNameAndTypeOnceUntilReleasedOrUnloaded) {
  auto bundle = AssetBundle::LoadFromFile(WriteSample());
  ASSERT_NE(bundle, nullptr);
  // Asked for as plain Asset, the picture resolves to its stored type, so the later request for a
  // Texture must find this same object and not build a second one.
  auto texture = bundle->LoadAsset("Art/a.png", typeid(Asset));
  EXPECT_EQ(bundle->LoadAsset<engine::Texture>("Art/a.png"), texture);
  auto sprite = bundle->LoadAsset<engine::Sprite>("Art/a.png");
  EXPECT_NE(std::shared_ptr<Asset>(sprite), texture);

  bundle->UnloadAsset(texture);
  auto again = bundle->LoadAsset<engine::Texture>("Art/a.png");
  ASSERT_NE(again, nullptr);
  // The local `texture` still holds the released object, so its address cannot have been reused
  // and a different pointer really means a new load.
  EXPECT_NE(std::shared_ptr<Asset>(again), texture);
  // Releasing the texture must leave the sprite loaded from the same entry cached.
  EXPECT_EQ(bundle->LoadAsset<engine::Sprite>("Art/a.png"), sprite);

  // After this the bundle lists no names and loads nothing, even for an entry it had loaded
  // before.
  bundle->Unload(false);
  EXPECT_TRUE(bundle->GetAllAssetNames().empty());
  EXPECT_EQ(bundle->LoadAsset<engine::Texture>("Art/a.png"), nullptr);
  EXPECT_EQ(again->width(), 3);  // what was handed out lives on with its holder
}

TEST_F(AssetBundleTest, OpensAtAnOffsetAndThroughAJarLocation) {
  // The eight prefix bytes match the offset 8 passed to the open below.
  WriteSample("assets/indata", "12345678");
  EXPECT_EQ(AssetBundle::FilePath("jar:file://" + dir_.string() + "!/assets/indata"),
            (dir_ / "assets/indata").string());
  EXPECT_EQ(AssetBundle::FilePath("/plain/file"), "/plain/file");
  auto bundle = AssetBundle::LoadFromFile("jar:file://" + dir_.string() + "!/assets/indata", 8);
  ASSERT_NE(bundle, nullptr);
  EXPECT_NE(bundle->LoadAsset<engine::TextAsset>("Text/n.txt"), nullptr);
}

TEST_F(AssetBundleTest, AFileThatDoesNotOpenGivesNullAndAnErrorNamingFileAndOffset) {
  // Set up before the failing opens, because their errors are logged during the calls.
  engine::LogCapture log;
  const std::string missing = (dir_ / "missing.ab").string();
  EXPECT_EQ(AssetBundle::LoadFromFile(missing, 8), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot open the asset bundle " + missing +
                                                " at offset 8: " + missing + ": cannot open the file"));
  const std::string prefixed = WriteSample("prefixed.ab", "12345678");
  EXPECT_EQ(AssetBundle::LoadFromFile(prefixed, 0), nullptr);  // the prefix is not a container
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot open the asset bundle " + prefixed +
                                                " at offset 0: " + prefixed + ": byte 0: wrong magic"));
}

TEST_F(AssetBundleTest, BytesThatDoNotLoadGiveNullAndAnErrorNamingFileAndAsset) {
  const std::string path = WriteSample();
  auto bundle = AssetBundle::LoadFromFile(path);
  ASSERT_NE(bundle, nullptr);
  engine::LogCapture log;
  // The bundle opened without trouble; the bad JSON matters only once this entry is loaded.
  EXPECT_EQ(bundle->LoadAsset("UI/broken.prefab", typeid(Asset)), nullptr);
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  // A find from the back limited to position 0 is a "starts with" check. What the JSON parser adds
  // after the names is left open.
  EXPECT_EQ(log.Lines()[0].text.rfind(path + ": asset 'UI/broken.prefab': template 'UI/broken.prefab'", 0),
            0u)
      << log.Lines()[0].text;
}

// Covers both ways a request completes, first for opening a bundle and then for loading from it.
TEST_F(AssetBundleTest, RequestsAreDoneOnTheNextFrameOrWhenReadEarly) {
  const std::string path = WriteSample();
  auto open = AssetBundle::LoadFromFileAsync(path);
  EXPECT_FALSE(open->isDone());
  engine_.Frame();
  EXPECT_TRUE(open->isDone());
  auto bundle = open->assetBundle();
  ASSERT_NE(bundle, nullptr);

  auto load = bundle->LoadAssetAsync("Text/n.txt", typeid(Asset));
  EXPECT_TRUE(load->KeepWaiting());
  auto early = bundle->LoadAssetAsync("UI/p.prefab", typeid(engine::Template));
  // Reading the result finishes the request on the spot, with no frame in between.
  EXPECT_NE(early->asset(), nullptr);
  EXPECT_TRUE(early->isDone());
  engine_.Frame();
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(std::dynamic_pointer_cast<engine::TextAsset>(load->asset())->text(), "note");

  // The capture is created after the request, so the single error it counts has to come from
  // reading the result below. The isDone call that follows must not log it again.
  auto unopened = AssetBundle::LoadFromFileAsync((dir_ / "missing.ab").string());
  engine::LogCapture log;
  EXPECT_EQ(unopened->assetBundle(), nullptr);
  EXPECT_TRUE(unopened->isDone());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(AssetBundleTest, ABundleWithASceneIsAStreamedSceneBundle) {
  auto plain = AssetBundle::LoadFromFile(WriteSample());
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->isStreamedSceneAssetBundle());
  BundleWriter writer;
  // One entry of type "Scene" is enough to make it a scene bundle; the sample, which has none, is
  // not one.
  writer.Add("Scenes/Fight.unity", "Scene", "{}");
  TestContent::WriteFile(dir_ / "scenes.ab", writer.ToBytes());
  auto scenes = AssetBundle::LoadFromFile((dir_ / "scenes.ab").string());
  ASSERT_NE(scenes, nullptr);
  EXPECT_TRUE(scenes->isStreamedSceneAssetBundle());
}

TEST_F(AssetBundleTest, ManifestListsDirectDependenciesByBundleName) {
  auto manifest = AssetBundleManifest::Parse(
      "Android", R"({"bundles": {"ui": ["common", "fonts"], "common": [], "fonts": ["common"]}})");
  // Only the bundle's own list is returned: "fonts" needs "common" too, but that is not followed
  // or merged in.
  EXPECT_EQ(manifest->GetDirectDependencies("ui"), (std::vector<std::string>{"common", "fonts"}));
  EXPECT_TRUE(manifest->GetDirectDependencies("common").empty());
  // An unknown bundle gives the same empty list as one without dependencies, so callers cannot
  // tell the two apart here.
  EXPECT_TRUE(manifest->GetDirectDependencies("unknown").empty());
  // The names come back sorted, not in the order of the text, where "ui" is first.
  EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"common", "fonts", "ui"}));

  auto bundle = AssetBundle::LoadFromFile(WriteSample());
  ASSERT_NE(bundle, nullptr);
  auto loaded = bundle->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetDirectDependencies("ui"), std::vector<std::string>{"common"});
}

TEST_F(AssetBundleTest, DamagedManifestsNameTheFileAndTheKey) {
  // The messages are compared whole, so a change of wording in the parser has to be made here too.
  // The index in the last one counts from zero: "common" is [0] and the number 3 is [1].
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"[]", "\"bundles\" must be an object of bundle names"},
      {R"({"bundles": []})", "\"bundles\" must be an object of bundle names"},
      {R"({"bundles": {}, "extra": 1})", "unknown key \"extra\""},
      {R"({"bundles": {"ui": "common"}})", "\"bundles\"/\"ui\" must be a list of bundle names"},
      {R"({"bundles": {"ui": ["common", 3]}})", "\"bundles\"/\"ui\"[1] is not a name"},
  };
  for (const auto& [text, says] : cases) {
    SCOPED_TRACE(text);
    try {
      AssetBundleManifest::Parse("Android", text);
      // Reached only when Parse returned without throwing.
      ADD_FAILURE() << "no error";
    } catch (const engine::AssetError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("asset bundle manifest 'Android': ") + says);
    }
  }
  // Text that is not JSON must raise the same exception type; its message is not fixed here.
  EXPECT_THROW(AssetBundleManifest::Parse("Android", "{oops"), engine::AssetError);
}

TEST_F(AssetBundleTest, ContentFolderGivesTheDataAndStreamingAssetsPaths) {
  engine::Application& app = engine::Engine::Get().App();
  // The path is empty until it is set, so this check has to come before SetContentPath.
  EXPECT_EQ(app.ContentPath(), "");
  app.SetContentPath("/opt/game/content");
  EXPECT_EQ(app.ContentPath(), "/opt/game/content");
  EXPECT_EQ(app.DataPath(), "/opt/game/content");
  EXPECT_EQ(app.StreamingAssetsPath(), "/opt/game/content/assets");
}

}  // namespace
