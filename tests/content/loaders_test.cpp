/*
 * Checks the ways content is loaded: BundleAssetLoader over the resource framework, ResourceLoader
 * over the built-in bundle "indata", LocalAssetLoader over single bundle files, and the host that
 * runs a loader's start-up. The tests write small bundles into a temporary content folder first
 * and then load from them. The loaders are shared instances that set themselves up on first use,
 * so the fixture drops them around each test. Asynchronous work advances when engine_.Frame() is
 * called, which makes the moment of a callback exact.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_launch.h"
#include "content/asset_loader_host.h"
#include "content/bundle_asset_loader.h"
#include "content/bundle_manager.h"
#include "content/local_asset_loader.h"
#include "content/resource_error.h"
#include "content/resource_loader.h"
#include "content/resource_manager.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/template.h"
#include "engine/time.h"
#include "engine/world.h"
#include "engine_fixture.h"
#include "temp_resources.h"
#include "test_content.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::LogLevel;
using ResourceFramework::BundleManager;
using ResourceFramework::ResourceBase;
using ResourceFramework::ResourceManager;

const std::string kMainPanel = "Assets/Resources/Main/MainPanel.prefab";
const std::string kItem = "Assets/GameAssets/item/11.png";

// An empty component whose sole use is to have an object that coroutines can run on.
struct Host : engine::Component {};

// Fresh framework and loaders for each test, over a content folder.
class LoadersTest : public EngineTest {
 protected:
  // Resets on the way in as well as out, because the shared instances outlive a test and something
  // run earlier in the same process may have left them behind.
  LoadersTest() { Reset(); }
  ~LoadersTest() override { Reset(); }

  static void Reset() {
    ResourceManager::SetInstance(nullptr);
    BundleManager::SetInstance(nullptr);
    // BundleAssetLoader sets the framework up once, so it has to forget that along with the
    // managers; otherwise the next load would find them gone and not set them up again.
    BundleAssetLoader::ResetForTests();
    ResourceLoader::SetInstance(nullptr);
    AssetLoaderHost::SetInstance(nullptr);
  }

  // The merge world's bundles as the content compiler lays them out.
  void WriteGameBundles() {
    // Two bundles with one asset each. Add() just collects them; Write() puts them into the
    // content folder and has to come last.
    content_.Add("panels", kMainPanel, "Template", TemplateJson("MainPanel"));
    content_.Add("items", kItem, "Texture", PngBytes({0, 1, 0, 1}));
    content_.Write();
  }

  // The built-in content bundle "indata", from byte 0.
  void WriteIndata() {
    engine::BundleWriter indata;
    indata.Add("Assets/AssetsPackage/Bin/RoleData.bytes", "TextAsset", "roles");
    indata.Add("Assets/AssetsPackage/Prefab/Hero/101.prefab", "Template", TemplateJson("Hero101"));
    indata.Add("Assets/AssetsPackage/Texture/Hero/101.png", "Texture", PngBytes({1, 1, 0, 1}));
    TestContent::WriteFile(content_.root() / "assets" / "indata", indata.ToBytes());
  }

  // Runs LoadBundle on a host until it calls back.
  void OpenIndata() {
    // The callback captures this local by reference, which holds because it is expected to run
    // within the single frame below.
    bool opened = false;
    host_->StartCoroutine(ResourceLoader::Instance().LoadBundle([&] { opened = true; }));
    engine_.Frame();
    // A fatal assertion in a helper returns from the helper alone, so the calling test would carry
    // on after a failure here.
    ASSERT_TRUE(opened);
  }

  TestContent content_;
  // Created while the fixture is constructed, which works because the EngineTest base has already
  // brought the engine up.
  Host* host_ = GameObject::Create("host")->AddComponent<Host>();
};

// --- BundleAssetLoader ---

TEST_F(LoadersTest, TheFirstLoadSetsTheFrameworkUpOnceWithTheGameSettings) {
  WriteGameBundles();
  EXPECT_EQ(BundleAssetLoader::LoadAsset<engine::Template>(kMainPanel)->Instantiate()->name(),
            "MainPanel(Clone)");
  EXPECT_NE(BundleManager::Instance().manifest(), nullptr);
  EXPECT_FALSE(ResourceManager::Instance().editorLoad());
  EXPECT_EQ(BundleManager::Instance().offset(), 8u);
  // A second set-up would raise; later loads just load.
  EXPECT_NE(BundleAssetLoader::LoadAsset<engine::Sprite>(kItem), nullptr);
}

TEST_F(LoadersTest, BundleFilePathsReuseTheRootForEachName) {
  WriteGameBundles();
  // Loaded for its side effect: the first load sets up the framework that the path calls below
  // rely on.
  BundleAssetLoader::LoadAsset<engine::Template>(kMainPanel);
  const std::string root = content_.root().string() + "/assets/AssetBundle/Android/";
  EXPECT_EQ(BundleAssetLoader::GetBundleFileUrl("manifest.ab"), root + "manifest.ab");
  // The second name follows the bare root and not the first result, so a buffer reused between
  // calls must be cut back to the root each time.
  EXPECT_EQ(BundleAssetLoader::GetBundleFileUrl("ui"), root + "ui");
  EXPECT_EQ(BundleManager::Instance().GetFileUrl("Android"), root + "Android");
}

TEST_F(LoadersTest, LoadsTakeAReferenceThatIsNeverGivenBack) {
  WriteGameBundles();
  auto first = BundleAssetLoader::LoadAsset<engine::Template>(kMainPanel);
  auto second = BundleAssetLoader::LoadAsset<engine::Template>(kMainPanel);
  EXPECT_EQ(first, second);
  const std::shared_ptr<ResourceBase>& resource = ResourceManager::Instance().resources().at(kMainPanel);
  // Both loads returned the same asset, yet each added a reference. With the count at 2,
  // LateTick() keeps the entry in the map.
  EXPECT_EQ(resource->reference(), 2);
  ResourceManager::Instance().LateTick();
  EXPECT_TRUE(ResourceManager::Instance().resources().contains(kMainPanel));
}

TEST_F(LoadersTest, AnUnlistedPathGivesNothingSilentlyAndAWrongTypeGivesNothingButStaysLoaded) {
  WriteGameBundles();
  engine::LogCapture log;
  EXPECT_EQ(BundleAssetLoader::LoadAsset<engine::Template>("Assets/Resources/Main/Nothing.prefab"), nullptr);
  EXPECT_FALSE(ResourceManager::Instance().resources().contains("Assets/Resources/Main/Nothing.prefab"));
  EXPECT_TRUE(log.Lines().empty());

  // The path is listed, so the resource loads and keeps its entry; just the request for another
  // type comes back empty. An unlisted path, as above, leaves no entry.
  EXPECT_EQ(BundleAssetLoader::LoadAsset<engine::TextAsset>(kMainPanel), nullptr);
  EXPECT_TRUE(ResourceManager::Instance().resources().contains(kMainPanel));
}

TEST_F(LoadersTest, AnItemPictureAskedForAsASpriteIsASprite) {
  WriteGameBundles();
  // The bundle stores this picture as a Texture, so the sprite is made from it on request. Asking
  // again gives the same sprite, not a second one.
  auto sprite = BundleAssetLoader::LoadAsset<engine::Sprite>(kItem);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture()->width(), 2);
  EXPECT_EQ(BundleAssetLoader::LoadAsset<engine::Sprite>(kItem), sprite);
}

TEST_F(LoadersTest, InstantiateTemplateClonesUnderTheParentPlacedLocally) {
  WriteGameBundles();
  GameObject* parent = GameObject::Create("parent");
  // Moves the parent off the origin to tell local from world placement: a clone at local zero sits
  // at world x = 5, one placed in the world would sit at 0.
  parent->SetPosition({5, 0, 0});
  GameObject* clone = BundleAssetLoader::InstantiateTemplate(kMainPanel, parent);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->parent(), parent);
  EXPECT_NEAR(clone->position().x, 5, 1e-5);
  EXPECT_EQ(BundleAssetLoader::InstantiateTemplate("Assets/None.prefab", parent), nullptr);
}

TEST_F(LoadersTest, TheStartUpObjectsEditorLoadSwitchTurnsBundlesOff) {
  auto* launch = GameObject::Create("GameLaunch")->AddComponent<GameLaunch>();
  EXPECT_FALSE(launch->IsEditorLoadAsset);  // cleared when it is created
  // Has to be set before the first load, which is when the framework is set up and the switch is
  // read.
  launch->IsEditorLoadAsset = true;
  // No content is written: editor loads read no file.
  EXPECT_EQ(BundleAssetLoader::LoadAsset<engine::Template>(kMainPanel), nullptr);
  EXPECT_TRUE(ResourceManager::Instance().editorLoad());
  EXPECT_NE(std::dynamic_pointer_cast<ResourceFramework::EditorResource>(
                ResourceManager::Instance().resources().at(kMainPanel)),
            nullptr);
}

TEST_F(LoadersTest, MissingContentRaisesOnTheFirstLoadOnly) {
  // The failed set-up is not tried again: the second load returns null without raising. The caller
  // of the first load is the one who learns that content is missing.
  EXPECT_THROW(BundleAssetLoader::LoadAsset<engine::Template>(kMainPanel), ResourceFramework::ResourceError);
  EXPECT_EQ(BundleAssetLoader::LoadAsset<engine::Template>(kMainPanel), nullptr);
}

// --- ResourceLoader ---

TEST_F(LoadersTest, GetAssetReadsBelowTheAssetRootAndLogsTheFullPath) {
  WriteIndata();
  OpenIndata();
  engine::LogCapture log;
  // Callers give the path below Assets/AssetsPackage/; the loader adds that root, and the log
  // shows the joined path.
  auto roles = ResourceLoader::Instance().GetAsset<engine::TextAsset>("Bin/RoleData.bytes");
  ASSERT_NE(roles, nullptr);
  EXPECT_EQ(roles->text(), "roles");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Android GetResources:Assets/AssetsPackage/Bin/RoleData.bytes"));
  EXPECT_NE(ResourceLoader::Instance().GetAsset<engine::Sprite>("Texture/Hero/101.png"), nullptr);
  // Absent from the bundle, yet the request is still logged. The line records what was asked for,
  // not that it was found.
  EXPECT_EQ(ResourceLoader::Instance().GetAsset<engine::Template>("Prefab/Hero/999.prefab"), nullptr);
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "Android GetResources:Assets/AssetsPackage/Prefab/Hero/999.prefab"));
}

TEST_F(LoadersTest, LoadBundleOpensIndataOverAFrameAndCallsBack) {
  WriteIndata();
  bool opened = false;
  host_->StartCoroutine(ResourceLoader::Instance().LoadBundle([&] { opened = true; }));
  // Starting the coroutine does not finish the load: before the next frame there is neither a
  // callback nor a content bundle.
  EXPECT_FALSE(opened);
  EXPECT_EQ(ResourceLoader::Instance().contentBundle(), nullptr);
  engine_.Frame();
  EXPECT_TRUE(opened);
  ASSERT_NE(ResourceLoader::Instance().contentBundle(), nullptr);
  EXPECT_EQ(ResourceLoader::Instance().contentBundle()->GetAllAssetNames().size(), 3u);
}

TEST_F(LoadersTest, AsynchronousLoadsCallBackIndependentlyWithTheAssetOrNothing) {
  WriteIndata();
  OpenIndata();
  engine::LogCapture log;
  // Records the callbacks in the order they run, along with the frame in which the hero arrives.
  std::vector<std::string> journal;
  host_->StartCoroutine(ResourceLoader::Instance().LoadAssetAsync<engine::Template>(
      "Prefab/Hero/101.prefab", [&](std::shared_ptr<engine::Template> hero) {
        journal.push_back(hero ? "hero at " + std::to_string(engine::Time::FrameCount()) : "no hero");
      }));
  host_->StartCoroutine(ResourceLoader::Instance().LoadAssetAsync<engine::Sprite>(
      "Texture/Hero/999.png",
      [&](std::shared_ptr<engine::Sprite> icon) { journal.push_back(icon ? "icon" : "no icon"); }));
  // The path exists but holds a Template, so asking for a TextAsset gives null, just as a missing
  // path does.
  host_->StartCoroutine(ResourceLoader::Instance().LoadAssetAsync<engine::TextAsset>(
      "Prefab/Hero/101.prefab",
      [&](std::shared_ptr<engine::TextAsset> text) { journal.push_back(text ? "text" : "no text"); }));
  // The request is logged as soon as the coroutine starts, a frame ahead of the result.
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Async GetResources:Assets/AssetsPackage/Prefab/Hero/101.prefab"));
  EXPECT_TRUE(journal.empty());
  // Taken before Frame() so that it names the frame in which the callbacks are expected.
  const int64_t next = engine::Time::FrameCount() + 1;
  engine_.Frame();
  // All three finish in the same frame and in the order they were started; the two without a
  // result do not hold up or cancel the hero.
  EXPECT_EQ(journal, (std::vector<std::string>{"hero at " + std::to_string(next), "no icon", "no text"}));
}

TEST_F(LoadersTest, LoadsBeforeTheBundleIsOpenRaise) {
  EXPECT_THROW(ResourceLoader::Instance().GetAsset<engine::TextAsset>("Bin/RoleData.bytes"),
               ResourceFramework::ResourceError);
  try {
    // The returned coroutine is never started, so the error has to come from the call itself and
    // not from a later step.
    ResourceLoader::Instance().LoadAssetAsync<engine::TextAsset>("Bin/RoleData.bytes", [](auto) {});
    ADD_FAILURE() << "no error";
  } catch (const ResourceFramework::ResourceError& e) {
    EXPECT_STREQ(e.what(), "ResourceLoader.LoadAssetAsync() the content bundle indata is not open.");
  }
  // A missing file is logged; the loads still raise after the callback.
  engine::LogCapture log;
  // No indata file was written, yet the helper's assertion still holds: the callback runs after a
  // failed open too. A callback alone does not mean the bundle is usable.
  OpenIndata();
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_THROW(ResourceLoader::Instance().GetAsset<engine::TextAsset>("Bin/RoleData.bytes"),
               ResourceFramework::ResourceError);
}

// --- LocalAssetLoader and AssetLoaderHost ---

TEST_F(LoadersTest, LocalBundlesOpenByTheLowerCasePathAndAreCachedByThePathAsked) {
  engine::BundleWriter item;
  item.Add("Cat", "Texture", PngBytes({1, 0, 1, 1}));
  // The file name is lower case while the test asks for "item/Cat", so opening it depends on the
  // loader lowering the path.
  TestContent::WriteFile(content_.root() / "assets" / "item" / "cat.bytes", item.ToBytes());
  LocalAssetLoader loader;
  auto mixed = loader.GetBundle("item/Cat");
  ASSERT_NE(mixed, nullptr);
  EXPECT_EQ(loader.GetBundle("item/Cat"), mixed);
  // The cache is keyed by the spelling that was asked for, before it is lowered, so this opens the
  // same file a second time.
  auto lower = loader.GetBundle("item/cat");
  ASSERT_NE(lower, nullptr);
  EXPECT_NE(lower, mixed);  // two cache entries for one file
  EXPECT_NE(loader.LoadItem<engine::Texture>("Cat"), nullptr);
  EXPECT_EQ(loader.LoadItem<engine::Texture>("Dog"), nullptr);
}

TEST_F(LoadersTest, ALocalBundleThatDoesNotOpenIsRememberedAndNotRetried) {
  LocalAssetLoader loader;
  // No file exists yet, so the failure is remembered under "thumb/Animals".
  EXPECT_EQ(loader.LoadThumb<engine::Texture>("Animals", "Cat"), nullptr);
  engine::BundleWriter thumbs;
  thumbs.Add("Cat", "Texture", PngBytes({1, 0, 1, 1}));
  TestContent::WriteFile(content_.root() / "assets" / "thumb" / "animals.bytes", thumbs.ToBytes());
  // The file is there by now, but the remembered failure answers first. The lower-case spelling on
  // the next line is a different key and opens it.
  EXPECT_EQ(loader.GetBundle("thumb/Animals"), nullptr);
  EXPECT_NE(loader.GetBundle("thumb/animals"), nullptr);
  EXPECT_NE(loader.LoadThumb<engine::Texture>("animals", "Cat"), nullptr);
}

TEST_F(LoadersTest, UnloadAllClosesTheBundlesButLeavesLoadedObjectsAlive) {
  // LoadTemplate reads from this resources folder, apart from the bundle files in the content
  // folder.
  TempResources resources;
  resources.Write("Prefab/Tip.json", TemplateJson("Tip"));
  engine::BundleWriter item;
  item.Add("Cat", "Texture", PngBytes({1, 0, 1, 1}, 4, 4));
  TestContent::WriteFile(content_.root() / "assets" / "item" / "cat.bytes", item.ToBytes());
  LocalAssetLoader loader;
  auto tip = loader.LoadTemplate("Prefab/Tip");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(loader.LoadTemplate("Prefab/Tip"), tip);
  EXPECT_EQ(loader.LoadTemplate("Prefab/None"), nullptr);
  auto cat = loader.LoadItem<engine::Texture>("Cat");
  // Keeps the bundle object itself, so its state can be inspected after the loader has let go of
  // it.
  auto bundle = loader.GetBundle("item/Cat");

  // Passing false closes the bundles but spares what was loaded from them: the bundle lists no
  // names any more, while the texture still reports its width of 4 and the template can still be
  // cloned.
  loader.UnloadAll(false);
  EXPECT_TRUE(bundle->GetAllAssetNames().empty());
  EXPECT_EQ(cat->width(), 4);
  EXPECT_NE(tip->Instantiate(), nullptr);
  EXPECT_NE(loader.GetBundle("item/Cat"), bundle);  // opened afresh
}

TEST_F(LoadersTest, TheHostRunsTheLoadersStartUpOnTheStartUpObject) {
  // Must exist before Init(), because the host runs the loader's start-up coroutine on this
  // object.
  auto* launch = GameObject::Create("GameLaunch")->AddComponent<GameLaunch>();
  auto& routines = engine::Engine::Get().Routines();
  AssetLoaderHost::Instance().Init(std::make_unique<LocalAssetLoader>());
  ASSERT_NE(AssetLoaderHost::Instance().loader(), nullptr);
  EXPECT_EQ(routines.Count(), 1u);
  engine_.Frame();
  EXPECT_EQ(routines.Count(), 0u);  // the local loader's start-up waits one frame

  AssetLoaderHost::Instance().Init(std::make_unique<LocalAssetLoader>());
  // Stops just the routines of the start-up object. The count falling from 1 to 0 shows that the
  // start-up was running there and not on some other object.
  routines.StopAll(launch);  // it runs on the start-up object
  EXPECT_EQ(routines.Count(), 0u);
}

}  // namespace
