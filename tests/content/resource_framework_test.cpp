/*
 * Takes the resource manager and the bundle manager through loading, sharing and release over a
 * small set of bundles on disk. A load adds a reference to a resource, which in turn holds its
 * dependencies and its bundle; an unload takes one away, and a count of zero only queues the
 * object until LateTick() releases it. Asynchronous work needs an engine frame to advance the
 * opens and then Tick() to notice them, and the fixture's Frame() runs these in that order. Both
 * managers are global instances, cleared around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/auto_unload.h"
#include "content/bundle_manager.h"
#include "content/profiler_node.h"
#include "content/resource_error.h"
#include "content/resource_manager.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/template.h"
#include "engine/time.h"
#include "engine/world.h"
#include "engine_fixture.h"
#include "test_content.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using ResourceFramework::BundleManager;
using ResourceFramework::IResource;
using ResourceFramework::ManifestTableError;
using ResourceFramework::ResourceBase;
using ResourceFramework::ResourceError;
using ResourceFramework::ResourceManager;

const std::string kPanel = "Assets/UI/Panel.prefab";  // needs the atlas, then the font
const std::string kLabel = "Assets/UI/Label.prefab";  // needs the font
const std::string kIcon = "Assets/UI/Icon.png";       // its record lists only itself
const std::string kAtlas = "Assets/Atlas/Atlas.png";
const std::string kFont = "Assets/Common/Font.txt";
const std::string kLonely = "Assets/Lonely/Lonely.txt";
const std::string kLonelyToo = "Assets/Lonely/Second.txt";
const std::string kScene = "Assets/Scenes/Fight.unity";
const std::string kGhost = "Assets/Ghost/Ghost.txt";  // its bundle file is missing

// Gives access to the count, bundle and dependencies, which the tests read on ResourceBase; null
// if the resource is of another kind.
std::shared_ptr<ResourceBase> Base(const std::shared_ptr<IResource>& resource) {
  return std::dynamic_pointer_cast<ResourceBase>(resource);
}

// The message of what `run` raises, of type E.
template <class E>
std::string ErrorOf(const std::function<void()>& run) {
  // Only E is caught, so an error of the wrong type escapes and fails the test instead of passing
  // as a message.
  try {
    run();
  } catch (const E& e) {
    return e.what();
  }
  return "no error";
}

// The framework over a content folder with these bundles (bundle ui needs
// bundle common open first):
//   ui: Panel, Label, Icon   atlas: Atlas   common: Font
//   lonely: Lonely, Second   scenes: a scene   ghost: its file is missing
class ResourceFrameworkTest : public EngineTest {
 protected:
  // Only collects the content. Nothing is on disk until Init() or the test writes it, so a test
  // can still choose how to start.
  ResourceFrameworkTest() {
    Reset();
    content_.Add("ui", kPanel, "Template", TemplateJson("Panel"));
    content_.Add("ui", kLabel, "Template", TemplateJson("Label"));
    content_.Add("ui", kIcon, "Texture", PngBytes({0, 0, 1, 1}));
    content_.Add("atlas", kAtlas, "Texture", PngBytes({1, 0, 0, 1}));
    content_.Add("common", kFont, "TextAsset", "font");
    content_.Add("lonely", kLonely, "TextAsset", "lonely");
    content_.Add("lonely", kLonelyToo, "TextAsset", "second");
    content_.Add("scenes", kScene, "Scene", "{}");
    content_.Add("ghost", kGhost, "TextAsset", "boo");
    content_.BundleDependsOn("ui", {"common"});
    // The order of the list is the order in which the dependencies load and are kept.
    content_.AssetDependsOn(kPanel, {kAtlas, kFont});
    content_.AssetDependsOn(kLabel, {kFont});
    content_.AssetDependsOn(kIcon, {});
  }
  ~ResourceFrameworkTest() override { Reset(); }

  static void Reset() {
    ResourceManager::SetInstance(nullptr);
    BundleManager::SetInstance(nullptr);
  }

  void Init() {
    content_.Write();
    // The manifests are written with ghost in them, and the file is removed afterwards: the
    // framework knows the bundle but cannot open it.
    std::filesystem::remove(content_.GameBundleRoot() / "ghost");
    rm().Initialize("Android", FileUrl(), false, 8);
  }
  BundleManager::FileUrlFunction FileUrl() const {
    // Captures the folder by value, so the function stays valid after this call returns.
    return [root = content_.GameBundleRoot()](const std::string& name) { return (root / name).string(); };
  }
  // A new frame, then the start-up object's two passes.
  void Frame() {
    engine_.Frame();
    rm().Tick();
    rm().LateTick();
  }

  static ResourceManager& rm() { return ResourceManager::Instance(); }
  static BundleManager& bm() { return BundleManager::Instance(); }
  // Tells whether the manager lists the bundle, which is also the case while it is still opening.
  static bool IsOpen(const std::string& bundle) { return bm().bundles().contains(bundle); }

  TestContent content_;
};

// --- Resource manager ---

TEST_F(ResourceFrameworkTest, TwoLoadsShareOneResourceReleasedInTheLatePassAfterTheLastUnload) {
  Init();
  auto first = rm().Load(kLonely, false);
  auto second = rm().Load(kLonely, false);
  EXPECT_EQ(first, second);
  EXPECT_EQ(Base(first)->reference(), 2);
  EXPECT_EQ(std::dynamic_pointer_cast<engine::TextAsset>(first->GetAsset())->text(), "lonely");

  // The count goes from 2 to 1, so nothing is queued and the late pass has nothing to release.
  rm().Unload(first);
  rm().LateTick();
  EXPECT_TRUE(rm().resources().contains(kLonely));
  rm().Unload(second);
  EXPECT_TRUE(rm().resources().contains(kLonely));  // not before the late pass
  EXPECT_EQ(rm().unloadQueue().size(), 1u);
  rm().LateTick();
  EXPECT_FALSE(rm().resources().contains(kLonely));
  EXPECT_FALSE(IsOpen("lonely"));
  EXPECT_EQ(Base(first)->bundle(), nullptr);
  // The pointer first keeps the released object alive here, so a different pointer proves that a
  // new one was made.
  EXPECT_NE(rm().Load(kLonely, false), first);  // a load after the release starts afresh
}

TEST_F(ResourceFrameworkTest, AUrlReleasedAndLoadedAgainBeforeTheLatePassKeepsItsAsset) {
  Init();
  auto resource = rm().Load(kLonely, false);
  auto asset = resource->GetAsset();
  // The count falls to 0 and the resource is queued; the load that follows must take it out of the
  // queue, or the late pass would release a resource in use.
  rm().Unload(resource);
  EXPECT_EQ(rm().Load(kLonely, false), resource);
  EXPECT_TRUE(rm().unloadQueue().empty());
  rm().LateTick();
  EXPECT_TRUE(rm().resources().contains(kLonely));
  EXPECT_EQ(resource->GetAsset(), asset);
  EXPECT_EQ(Base(resource)->reference(), 1);
}

TEST_F(ResourceFrameworkTest, DependenciesLoadFirstAndGoWithTheAssetInOneLatePass) {
  Init();
  auto panel = rm().Load(kPanel, true);
  // Bundles are asked for as the resources load: the atlas, the font, then the panel's.
  std::vector<std::string> opened;
  for (const auto& bundle : bm().loadingBundles()) opened.push_back(bundle->url());
  EXPECT_EQ(opened, (std::vector<std::string>{"atlas", "common", "ui"}));
  const auto& dependencies = Base(panel)->dependencies();
  ASSERT_EQ(dependencies.size(), 2u);
  EXPECT_EQ(dependencies[0]->url(), kAtlas);
  EXPECT_EQ(dependencies[1]->url(), kFont);

  // Bundles, then the dependencies' assets, then the panel's own.
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_TRUE(Base(panel)->done());
  // Releasing the panel lowers its dependencies to 0 during the same late pass, which must pick
  // them up too, and the bundles after them.
  rm().Unload(panel);
  rm().LateTick();
  EXPECT_TRUE(rm().resources().empty());
  EXPECT_TRUE(bm().bundles().empty());
}

TEST_F(ResourceFrameworkTest, ASharedDependencyStaysWhileAnotherAssetHoldsIt) {
  Init();
  auto panel = rm().Load(kPanel, false);
  auto label = rm().Load(kLabel, false);
  auto font = rm().resources().at(kFont);
  // One reference from the panel and one from the label; the test has not loaded the font itself.
  EXPECT_EQ(font->reference(), 2);
  rm().Unload(panel);
  rm().LateTick();
  EXPECT_FALSE(rm().resources().contains(kPanel));
  EXPECT_FALSE(rm().resources().contains(kAtlas));
  EXPECT_TRUE(rm().resources().contains(kFont));
  EXPECT_EQ(font->reference(), 1);
  EXPECT_TRUE(IsOpen("common"));
  EXPECT_FALSE(IsOpen("atlas"));
  EXPECT_TRUE(IsOpen("ui"));  // the label still holds it
}

TEST_F(ResourceFrameworkTest, ASynchronousLoadOfAPendingUrlReturnsItAndReadingItsAssetFinishesIt) {
  Init();
  auto pending = rm().Load(kLonely, true);
  // A synchronous load of a url already pending does not force it to finish; reading the asset
  // does.
  auto again = rm().Load(kLonely, false);
  EXPECT_EQ(again, pending);
  EXPECT_FALSE(Base(again)->done());
  EXPECT_NE(again->GetAsset(), nullptr);
  EXPECT_TRUE(Base(again)->done());
  rm().Tick();
  EXPECT_TRUE(rm().loadingResources().empty());
}

TEST_F(ResourceFrameworkTest, CallbacksRunAtOnceWhenDoneAndInCallOrderWhenPending) {
  Init();
  std::vector<std::string> journal;
  rm().Load(kFont, false);
  rm().LoadWithCallback(
      kFont, true, [&](const std::shared_ptr<IResource>& r) { journal.push_back("at once " + r->url()); });
  EXPECT_EQ(journal, std::vector<std::string>{"at once " + kFont});

  journal.clear();
  rm().LoadWithCallback(kLonely, true,
                        [&](const std::shared_ptr<IResource>&) { journal.push_back("first"); });
  rm().LoadWithCallback(kLonely, true,
                        [&](const std::shared_ptr<IResource>&) { journal.push_back("second"); });
  rm().LoadWithCallback(kLonely, true, nullptr);
  EXPECT_TRUE(journal.empty());
  Frame();
  EXPECT_TRUE(journal.empty());  // the bundle opened; the asset is requested
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
  // A third frame shows that each callback runs once and is then forgotten.
  Frame();
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(ResourceFrameworkTest, AwaitersCompleteAtOnceWhenDoneAndAfterTheCallbacksWhenPending) {
  Init();
  rm().Load(kFont, false);
  auto done = rm().LoadWithAwaiter(kFont);
  EXPECT_TRUE(done->IsCompleted());
  EXPECT_EQ(done->GetResult()->url(), kFont);
  bool ran = false;
  // On a finished awaiter the continuation runs inside this call; storing it would leave it
  // waiting for a completion that has already passed.
  done->OnCompleted([&] { ran = true; });
  EXPECT_TRUE(ran);

  std::vector<std::string> journal;
  auto pending = rm().LoadWithAwaiter(kLonely);
  EXPECT_EQ(rm().LoadWithAwaiter(kLonely), pending);  // one awaiter per resource
  // Added after the awaiter was asked for, yet it runs before the continuation: callbacks come
  // first, not the earlier request.
  rm().LoadWithCallback(kLonely, true,
                        [&](const std::shared_ptr<IResource>&) { journal.push_back("callback"); });
  pending->OnCompleted([&] { journal.push_back("continuation"); });
  EXPECT_FALSE(pending->IsCompleted());
  EXPECT_EQ(pending->GetResult(), nullptr);
  Frame();
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"callback", "continuation"}));
  EXPECT_EQ(pending->GetResult()->url(), kLonely);
}

TEST_F(ResourceFrameworkTest, AnAsynchronousResourceReleasedBeforeItFinishesIsDroppedQuietly) {
  Init();
  bool called = false;
  rm().LoadWithCallback(kLonely, true, [&](const std::shared_ptr<IResource>&) { called = true; });
  auto awaiter = rm().LoadWithAwaiter(kLonely);
  // Two unloads for two loads: the callback and the awaiter each took a reference.
  rm().Unload(kLonely);
  rm().Unload(kLonely);
  rm().LateTick();
  EXPECT_TRUE(rm().loadingResources().empty());
  EXPECT_TRUE(rm().resources().empty());
  EXPECT_TRUE(bm().bundles().empty());
  engine::LogCapture log;
  // The open that was under way may still end in these frames; it must not call back, complete the
  // awaiter or log.
  for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(Frame());
  EXPECT_FALSE(called);
  EXPECT_FALSE(awaiter->IsCompleted());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourceFrameworkTest, ARoutineWaitingOnAResourceResumesOnTheFrameItIsDone) {
  Init();
  // Runs both passes from within the engine's frame, so the plain RunFrames() below drives
  // everything. The fixture's Frame() would tick a second time.
  struct Driver : engine::Component {
    void Update() override { ResourceManager::Instance().Tick(); }
    void LateUpdate() override { ResourceManager::Instance().LateTick(); }
  };
  auto* host = GameObject::Create("driver")->AddComponent<Driver>();
  int64_t resumedAt = -1, awaitedAt = -1;
  std::string awaitedUrl;
  // The pointer is a parameter, not a capture, because parameters are copied into the coroutine's
  // frame. Captures live in the lambda object, a temporary that is gone after this statement,
  // while the routine still runs.
  host->StartCoroutine([](int64_t* at) -> engine::Routine {
    auto resource = ResourceManager::Instance().Load(kLonely, true);
    co_await engine::WaitFor(*resource);
    *at = engine::Time::FrameCount();
  }(&resumedAt));
  host->StartCoroutine([](int64_t* at, std::string* url) -> engine::Routine {
    auto awaiter = ResourceManager::Instance().LoadWithAwaiter(kLonelyToo);
    std::shared_ptr<IResource> resource = co_await *awaiter;
    *at = engine::Time::FrameCount();
    *url = resource->url();
  }(&awaitedAt, &awaitedUrl));
  const int64_t started = engine::Time::FrameCount();
  engine_.RunFrames(3);
  // The bundle opens on the next frame, the asset on the one after.
  EXPECT_EQ(resumedAt, started + 2);
  EXPECT_EQ(awaitedAt, started + 2);
  EXPECT_EQ(awaitedUrl, kLonelyToo);
}

TEST_F(ResourceFrameworkTest, UnloadErrorsChangeNothing) {
  Init();
  EXPECT_EQ(ErrorOf<std::invalid_argument>([] { rm().Unload(std::shared_ptr<IResource>()); }),
            "ResourceManager.Unload() resource is null.");
  EXPECT_EQ(ErrorOf<std::invalid_argument>([] { rm().Unload(std::string()); }),
            "ResourceManager.Unload() assetUrl is null.");
  EXPECT_EQ(ErrorOf<ResourceError>([] { rm().Unload("Assets/None.txt"); }),
            "ResourceManager.Unload(),Unload [Assets/None.txt] failed.");

  auto resource = rm().Load(kLonely, true);
  rm().Unload(resource);
  // The first unload took the count to 0 and queued the resource. The second lowers it before it
  // raises, so the count stays at -1 and the queue still has its one entry.
  EXPECT_EQ(ErrorOf<ResourceError>([&] { rm().Unload(resource); }),
            "ResourceAsync.ReduceReference() less than 0,url:" + kLonely + ".");
  EXPECT_EQ(Base(resource)->reference(), -1);
  EXPECT_EQ(rm().unloadQueue().size(), 1u);
}

TEST_F(ResourceFrameworkTest, AUrlNotInTheTablesFailsOnceAndStaysUnfinished) {
  Init();
  const std::string unknown = "Assets/Unknown.txt";
  EXPECT_EQ(ErrorOf<ResourceError>([&] { rm().Load(unknown, false); }), "Resource.Load() bundleUrl is null.");
  // The resource was listed and counted before its load failed, and it stays there.
  auto kept = rm().resources().at(unknown);
  EXPECT_EQ(kept->reference(), 1);
  EXPECT_FALSE(kept->done());
  // The listed resource is returned as it is: no error this time, only a count of 2.
  EXPECT_EQ(rm().Load(unknown, false), kept);  // not retried
  EXPECT_EQ(kept->reference(), 2);

  const std::string unknownAsync = "Assets/UnknownAsync.txt";
  EXPECT_EQ(ErrorOf<ResourceError>([&] { rm().Load(unknownAsync, true); }),
            "ResourceAsync.Load() bundleUrl is null.");
  // A load that failed at its start must not stay in the loading list, where later ticks would
  // look at it.
  EXPECT_TRUE(rm().loadingResources().empty());
  for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(Frame());
  EXPECT_FALSE(rm().resources().at(unknownAsync)->done());
}

TEST_F(ResourceFrameworkTest, AnEmptyUrlIsAnArgumentErrorOfTheResourceKind) {
  Init();
  EXPECT_EQ(ErrorOf<std::invalid_argument>([] { rm().Load("", false); }), "Resource.Load() url is null.");
  // Each case gets a new manager, so nothing kept from the failed load can answer the next one.
  ResourceManager::SetInstance(nullptr);
  EXPECT_EQ(ErrorOf<std::invalid_argument>([] { rm().Load("", true); }), "Resource.Load() url is null.");
  ResourceManager::SetInstance(nullptr);
  rm().Initialize("Android", FileUrl(), true, 8);
  EXPECT_EQ(ErrorOf<std::invalid_argument>([] { rm().Load("", false); }),
            "EditorResource.Load() url is null.");
}

TEST_F(ResourceFrameworkTest, EditorLoadGivesDoneResourcesWithoutAssetsAndReadsNoFile) {
  // The file function throws when called, so finishing this test proves that editor loading asks
  // for no path.
  rm().Initialize(
      "Android", [](const std::string&) -> std::string { throw std::logic_error("no file is read"); }, true,
      8);
  EXPECT_TRUE(rm().editorLoad());
  bool called = false;
  rm().LoadWithCallback(kPanel, true, [&](const std::shared_ptr<IResource>&) { called = true; });
  EXPECT_TRUE(called);
  auto panel = rm().Load(kPanel, false);
  EXPECT_NE(std::dynamic_pointer_cast<ResourceFramework::EditorResource>(panel), nullptr);
  EXPECT_EQ(Base(panel)->dependencies().size(), 0u);  // no tables were read
  EXPECT_EQ(panel->GetAsset(), nullptr);
  EXPECT_EQ(panel->GetAsset<engine::Sprite>(), nullptr);
  EXPECT_EQ(panel->Instantiate(), nullptr);
  EXPECT_TRUE(rm().LoadWithAwaiter(kPanel)->IsCompleted());
  // Three unloads for the three loads above: callback, plain load and awaiter.
  for (int i = 0; i < 3; ++i) rm().Unload(panel);
  rm().LateTick();
  EXPECT_TRUE(rm().resources().empty());
}

TEST_F(ResourceFrameworkTest, InitializeFailsClearlyOnMissingOrDamagedFiles) {
  content_.Write();
  const auto root = content_.GameBundleRoot();
  {
    SCOPED_TRACE("second call");
    rm().Initialize("Android", FileUrl(), false, 8);
    EXPECT_EQ(ErrorOf<ResourceError>([&] { rm().Initialize("Android", FileUrl(), false, 8); }),
              "ResourceManager.Initialize() was called before.");
  }
  Reset();
  std::filesystem::rename(root / "manifest.ab", root / "manifest.moved");
  EXPECT_EQ(ErrorOf<ResourceError>([&] { rm().Initialize("Android", FileUrl(), false, 8); }),
            "ResourceManager.Initialize() cannot open " + (root / "manifest.ab").string() + ".");
  EXPECT_TRUE(rm().assetToBundle().empty());

  Reset();
  // Resource.bytes and Dependency.bytes are there but Bundle.bytes is not, so the error has to
  // name the table that is absent.
  engine::BundleWriter twoTables;
  twoTables.Add("Assets/Temp/Resource.bytes", "TextAsset", content_.Tables().AssetTableBytes());
  twoTables.Add("Assets/Temp/Dependency.bytes", "TextAsset", content_.Tables().DependencyTableBytes());
  // The tables bundle is read from the offset 8 passed to Initialize(), so the file needs eight
  // bytes before its content.
  TestContent::WriteFile(root / "manifest.ab", "PREFIX!!" + twoTables.ToBytes());
  EXPECT_EQ(ErrorOf<ResourceError>([&] { rm().Initialize("Android", FileUrl(), false, 8); }),
            "ResourceManager.Initialize() " + (root / "manifest.ab").string() +
                " has no text asset Assets/Temp/Bundle.bytes.");

  Reset();
  ResourceFramework::ManifestTables damaged = content_.Tables();
  // Id 999 is appended to the last record, after its valid ids, so all nine urls are mapped before
  // the failure.
  damaged.bundles.back().assetIds.push_back(999);
  engine::BundleWriter tables;
  tables.Add("Assets/Temp/Resource.bytes", "TextAsset", damaged.AssetTableBytes());
  tables.Add("Assets/Temp/Bundle.bytes", "TextAsset", damaged.BundleTableBytes());
  tables.Add("Assets/Temp/Dependency.bytes", "TextAsset", damaged.DependencyTableBytes());
  TestContent::WriteFile(root / "manifest.ab", "PREFIX!!" + tables.ToBytes());
  const size_t lastRecord = damaged.bundles.size() - 1;
  EXPECT_EQ(ErrorOf<ManifestTableError>([&] { rm().Initialize("Android", FileUrl(), false, 8); }),
            "Assets/Temp/Bundle.bytes: record " + std::to_string(lastRecord) +
                ": asset id 999 is beyond the asset table (9 assets)");
  EXPECT_EQ(rm().assetToBundle().size(), 9u);  // the records before it stay
}

TEST_F(ResourceFrameworkTest, AProfilerNodePrintsItsTreeDepthFirst) {
  ResourceFramework::ProfilerNode root("root");
  EXPECT_EQ(root.ToString(), "\nroot");
  // At depth 2 there is one "|  " column before the branch; a node at depth 1 has the branch alone
  // and the root none.
  EXPECT_EQ(ResourceFramework::ProfilerNode("leaf", 2).ToString(), "\n|  |--leaf");

  root.children.emplace_back("a", 1);
  root.children[0].children.emplace_back("a1", 2);
  root.children.emplace_back("b", 1);
  root.children[1].count = 3;
  // Ten thousand ticks make a millisecond: 15,000,000 ticks are 1500 ms, 1.5 s or 1.5 / 60 = 0.025
  // minutes.
  root.children[1].totalTicks = 15'000'000;
  EXPECT_EQ(root.ToString(),
            "\nroot\n|--a\n|  |--a1\n|--b [Count: 3, Time: 1500.00毫秒    1.50秒    0.0250分]");

  // -1 marks a node that was not started, as 0 is a possible start time.
  EXPECT_EQ(root.startTicks, -1);
  root.Start();
  EXPECT_GE(root.startTicks, 0);
}

// --- Bundle manager ---

TEST_F(ResourceFrameworkTest, TwoResourcesOfOneBundleOpenItOnceAndCloseItWithTheLast) {
  Init();
  auto lonely = rm().Load(kLonely, false);
  auto second = rm().Load(kLonelyToo, false);
  auto bundle = bm().bundles().at("lonely");
  EXPECT_EQ(bundle->reference(), 2);
  EXPECT_EQ(Base(lonely)->bundle(), bundle);
  rm().Unload(lonely);
  rm().LateTick();
  EXPECT_TRUE(IsOpen("lonely"));
  EXPECT_NE(bundle->assetBundle(), nullptr);
  rm().Unload(second);
  rm().LateTick();
  EXPECT_FALSE(IsOpen("lonely"));
  EXPECT_EQ(bundle->assetBundle(), nullptr);
}

TEST_F(ResourceFrameworkTest, ABundleOpensItsDependencyFirstAndGivesItBackWhenClosed) {
  Init();
  auto ui = bm().Load("ui");
  ASSERT_EQ(ui->dependencies().size(), 1u);
  auto common = ui->dependencies()[0];
  EXPECT_EQ(common->url(), "common");
  EXPECT_TRUE(common->done());
  EXPECT_EQ(common->reference(), 1);
  // Closing ui gives back its reference on common, which drops from 1 to 0 and is closed in the
  // same late pass.
  bm().UnLoad(ui);
  bm().LateTick();
  EXPECT_TRUE(bm().bundles().empty());
  EXPECT_EQ(common->assetBundle(), nullptr);
}

TEST_F(ResourceFrameworkTest, AnAsynchronousBundleWaitsForItsDependencyToFinish) {
  Init();
  auto ui = bm().LoadInternal("ui", true);
  auto common = ui->dependencies()[0];
  engine_.Frame();
  bm().Tick();
  // Both opens are done; ui was looked at before its dependency finished.
  EXPECT_TRUE(common->done());
  EXPECT_FALSE(ui->done());
  EXPECT_EQ(bm().loadingBundles().size(), 1u);
  // No new frame is needed: both files are open, and ui only has to be looked at again.
  bm().Tick();
  EXPECT_TRUE(ui->done());
  EXPECT_TRUE(bm().loadingBundles().empty());
}

TEST_F(ResourceFrameworkTest, ABundleReleasedAndLoadedAgainInOneFrameIsNotReopened) {
  Init();
  auto bundle = bm().Load("lonely");
  auto opened = bundle->assetBundle();
  // The count reaches 0 and the bundle is queued; loading it again takes it back out, so the
  // opened file is kept.
  bm().UnLoad(bundle);
  EXPECT_EQ(bm().Load("lonely"), bundle);
  EXPECT_TRUE(bm().unloadQueue().empty());
  bm().LateTick();
  EXPECT_EQ(bundle->assetBundle(), opened);
}

TEST_F(ResourceFrameworkTest, AnOpeningBundleReleasedAndLoadedAgainStaysOpenOnceFinished) {
  Init();
  auto bundle = bm().LoadInternal("lonely", true);
  bm().UnLoad(bundle);
  EXPECT_EQ(bm().LoadInternal("lonely", true), bundle);
  EXPECT_TRUE(bm().unloadQueue().empty());
  // Still listed once: the second load joins the open under way and starts no other.
  EXPECT_EQ(bm().loadingBundles().size(), 1u);
  engine_.Frame();
  bm().Tick();
  bm().LateTick();
  EXPECT_TRUE(bundle->done());
  EXPECT_NE(bundle->assetBundle(), nullptr);
  EXPECT_TRUE(IsOpen("lonely"));
}

TEST_F(ResourceFrameworkTest, AnOpeningBundleNobodyHoldsClosesItselfAndReopensWhenLoadedAgain) {
  Init();
  auto bundle = bm().LoadInternal("lonely", true);
  bm().UnLoad(bundle);
  engine_.Frame();
  // No late pass has run, so the bundle is still listed by the manager. The tick finds its open
  // finished with a count of 0 and closes the file at once.
  bm().Tick();
  EXPECT_EQ(bundle->assetBundle(), nullptr);  // closed as its open finished
  EXPECT_TRUE(bm().loadingBundles().empty());

  // The same object comes back although its file is closed, so it must open again, which puts it
  // on the loading list once more.
  EXPECT_EQ(bm().LoadInternal("lonely", true), bundle);
  EXPECT_EQ(bm().loadingBundles().size(), 1u);
  engine_.Frame();
  bm().Tick();
  // The earlier release had queued the bundle. The count is 1 again, so this pass must leave it
  // open.
  bm().LateTick();
  EXPECT_TRUE(bundle->done());
  EXPECT_NE(bundle->assetBundle(), nullptr);
  EXPECT_EQ(bundle->reference(), 1);

  // Released while opening and not loaded again: the late pass closes it.
  auto other = bm().LoadInternal("atlas", true);
  bm().UnLoad(other);
  bm().LateTick();
  EXPECT_FALSE(IsOpen("atlas"));
  EXPECT_TRUE(bm().loadingBundles().empty());
}

TEST_F(ResourceFrameworkTest, AStreamedSceneBundleLoadsNoAsset) {
  Init();
  auto scene = rm().Load(kScene, false);
  EXPECT_TRUE(Base(scene)->done());
  EXPECT_TRUE(Base(scene)->bundle()->isStreamedScene());
  // A scene bundle has no asset to hand out: the resource is done all the same, with a null asset.
  EXPECT_EQ(scene->GetAsset(), nullptr);
  auto sceneAsync = rm().Load(kScene, true);
  EXPECT_EQ(sceneAsync, scene);
}

TEST_F(ResourceFrameworkTest, OneReleaseTooManyOfABundleRaisesAndLeavesTheCountNegative) {
  Init();
  auto ui = bm().Load("ui");
  bm().UnLoad(ui);
  EXPECT_EQ(ErrorOf<ResourceError>([&] { bm().UnLoad(ui); }), "Bundle.ReduceReference() less than 0,url:ui.");
  // As with resources, the count is lowered before the error is raised, and the bundle is not
  // queued twice.
  EXPECT_EQ(ui->reference(), -1);
  EXPECT_EQ(bm().unloadQueue().size(), 1u);
}

TEST_F(ResourceFrameworkTest, AMissingBundleFileRaisesOnceWhenSynchronousAndFinishesEmptyWhenNot) {
  Init();
  const std::string file = (content_.GameBundleRoot() / "ghost").string();
  engine::LogCapture log;
  EXPECT_EQ(ErrorOf<ResourceError>([] { rm().Load(kGhost, false); }),
            "Bundle.Load() cannot open " + file + " for bundle ghost.");
  // A synchronous open that fails leaves no bundle listed, so later frames have no half-open
  // bundle to deal with.
  EXPECT_FALSE(IsOpen("ghost"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  for (int i = 0; i < 2; ++i) EXPECT_NO_THROW(Frame());

  Reset();
  Init();
  // Drops the error of the synchronous half, so the count of 1 below belongs to the asynchronous
  // load.
  log.Clear();
  auto ghost = rm().Load(kGhost, true);
  for (int i = 0; i < 4; ++i) EXPECT_NO_THROW(Frame());
  // Without a raise the failure shows as a finished resource with no asset plus one logged error;
  // otherwise it would stay in the loading list for good.
  EXPECT_TRUE(Base(ghost)->done());
  EXPECT_EQ(ghost->GetAsset(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(rm().loadingResources().empty());
  EXPECT_TRUE(bm().loadingBundles().empty());
}

TEST_F(ResourceFrameworkTest, BundleCallsOutOfOrderRaiseTheirErrors) {
  Init();
  auto opened = bm().Load("lonely");
  EXPECT_EQ(ErrorOf<ResourceError>([&] { opened->Load(); }),
            "Bundle.Load() assetBundle not null , Url:lonely.");
  auto opening = bm().LoadInternal("atlas", true);
  EXPECT_EQ(ErrorOf<ResourceError>([&] { opening->Load(); }),
            "BundleAsync.Load() m_AssetBundleCreateRequest not null, BundleAsync.");
  EXPECT_EQ(ErrorOf<std::invalid_argument>([] { bm().UnLoad(nullptr); }),
            "BundleManager.UnLoad() bundle is null.");

  // Made without the manager and not loaded, so the checks in the calls below are all that
  // answers. An empty name is refused first, then the missing bundle.
  ResourceFramework::Bundle unopened("x");
  ResourceFramework::BundleAsync unstarted("y");
  const std::type_index any = typeid(engine::Asset);
  struct Case {
    std::function<void()> call;
    const char* says;
  };
  const std::vector<Case> cases = {
      {[&] { unopened.LoadAsset("", any); }, "Bundle.LoadAsset() name is null."},
      {[&] { unopened.LoadAsset("a", any); }, "Bundle.LoadAsset() Bundle is null."},
      {[&] { unopened.LoadAssetAsync("", any); }, "Bundle.LoadAssetAsync() name is null."},
      {[&] { unopened.LoadAssetAsync("a", any); }, "Bundle.LoadAssetAsync() Bundle is null."},
      {[&] { unstarted.LoadAsset("", any); }, "BundleAsync.LoadAsset() name is null."},
      {[&] { unstarted.LoadAsset("a", any); }, "BundleAsync.LoadAsset() m_AssetBundleCreateRequest is null."},
      {[&] { unstarted.LoadAssetAsync("", any); }, "BundleAsync.LoadAssetAsync() name is null."},
      {[&] { unstarted.LoadAssetAsync("a", any); },
       "BundleAsync.LoadAssetAsync() m_AssetBundleCreateRequest is null."},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no error for " << c.says;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), c.says);
    }
  }
}

TEST_F(ResourceFrameworkTest, TheBundleManagerNeedsItsPlatformManifest) {
  // Asked before Initialize(), so there is no function yet to turn a name into a path.
  EXPECT_EQ(ErrorOf<ResourceError>([] { bm().GetFileUrl("ui"); }),
            "BundleManager.GetFileUrl() m_GetFileCallback is null.");
  content_.Write();
  const auto root = content_.GameBundleRoot();
  EXPECT_EQ(
      ErrorOf<ResourceError>([&] { bm().Initialize("iOS", FileUrl(), 8); }),
      "BundleManager.Initialize() cannot open the platform manifest bundle " + (root / "iOS").string() + ".");

  // A valid bundle with nothing in it. Unlike manifest.ab, the platform manifest is written
  // without leading bytes, although 8 is passed here as well.
  TestContent::WriteFile(root / "Empty", engine::BundleWriter().ToBytes());
  EXPECT_EQ(ErrorOf<ResourceError>([&] { bm().Initialize("Empty", FileUrl(), 8); }),
            "BundleManager.Initialize() AssetBundleManifest load fail.");

  engine::BundleWriter notAManifest;
  notAManifest.Add("readme.txt", "TextAsset", "hello");
  TestContent::WriteFile(root / "Odd", notAManifest.ToBytes());
  // The bundle holds an asset that is not a manifest: Initialize() accepts it, manifest() stays
  // null, and the error comes only with the first load.
  bm().Initialize("Odd", FileUrl(), 8);
  EXPECT_EQ(bm().manifest(), nullptr);
  EXPECT_EQ(ErrorOf<ResourceError>([] { bm().Load("ui"); }),
            "BundleManager.LoadInternal() there is no AssetBundleManifest to load ui with.");
  EXPECT_TRUE(bm().bundles().empty());
}

// --- Resources ---

TEST_F(ResourceFrameworkTest, ASynchronousResourceIsDoneWithBothDependenciesInsideTheLoad) {
  Init();
  std::shared_ptr<IResource> delivered;
  // With false the callback runs inside this call, so delivered is set without a frame.
  rm().LoadWithCallback(kPanel, false, [&](const std::shared_ptr<IResource>& r) { delivered = r; });
  ASSERT_NE(delivered, nullptr);
  EXPECT_TRUE(Base(delivered)->done());
  for (const auto& dependency : Base(delivered)->dependencies()) EXPECT_TRUE(dependency->done());
  EXPECT_NE(delivered->Instantiate(), nullptr);
}

TEST_F(ResourceFrameworkTest, ASynchronousLoadFinishesADependencyThatIsLoadingAsynchronously) {
  Init();
  auto atlas = rm().Load(kAtlas, true);
  EXPECT_FALSE(Base(atlas)->done());
  // The panel must be complete on return, so its load finishes the atlas that was still pending.
  rm().Load(kPanel, false);
  EXPECT_TRUE(Base(atlas)->done());
  EXPECT_NE(atlas->GetAsset<engine::Texture>(), nullptr);
}

TEST_F(ResourceFrameworkTest, ReadingAnAssetWhileItsBundleOpensReturnsItAtOnce) {
  Init();
  bool called = false;
  rm().LoadWithCallback(kLonely, true, [&](const std::shared_ptr<IResource>&) { called = true; });
  auto resource = rm().resources().at(kLonely);
  EXPECT_FALSE(resource->bundle()->done());
  // Asking for the asset forces the open and the load to finish and delivers the pending callback,
  // without a frame or a tick.
  auto text = resource->GetAsset<engine::TextAsset>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "lonely");
  EXPECT_TRUE(resource->done());
  EXPECT_TRUE(called);
}

TEST_F(ResourceFrameworkTest, APictureAskedForAsASpriteBecomesASpriteResource) {
  Init();
  auto icon = rm().Load(kIcon, false);
  EXPECT_TRUE(Base(icon)->dependencies().empty());  // its record lists only itself
  EXPECT_NE(std::dynamic_pointer_cast<engine::Texture>(icon->GetAsset()), nullptr);
  // Asking for a sprite replaces the texture held by the resource: later sprite requests give the
  // same object, and a texture request gives null.
  auto sprite = icon->GetAsset<engine::Sprite>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->path(), kIcon);
  EXPECT_EQ(icon->GetAsset<engine::Sprite>(), sprite);
  EXPECT_EQ(icon->GetAsset<engine::Texture>(), nullptr);
  EXPECT_EQ(icon->GetAsset(), sprite);
}

TEST_F(ResourceFrameworkTest, AnotherTypeGivesNothingAndChangesNothing) {
  Init();
  auto panel = rm().Load(kPanel, false);
  auto asset = panel->GetAsset();
  // Unlike the picture above, a request for a type that does not fit leaves the held asset in
  // place.
  EXPECT_EQ(panel->GetAsset<engine::TextAsset>(), nullptr);
  EXPECT_EQ(panel->GetAsset<engine::Texture>(), nullptr);
  EXPECT_EQ(panel->GetAsset(), asset);
  EXPECT_EQ(panel->GetAsset<engine::Template>(), asset);
}

TEST_F(ResourceFrameworkTest, OnlyTemplatesInstantiateEachCallANewClone) {
  Init();
  auto icon = rm().Load(kIcon, false);
  GameObject* parent = GameObject::Create("parent");
  // Ten units away from the origin, so the two parented clones differ: false keeps the local
  // position and puts one at x = 10, true keeps the world position and leaves the other at 0.
  parent->SetPosition({10, 0, 0});
  EXPECT_EQ(icon->Instantiate(), nullptr);
  EXPECT_EQ(icon->Instantiate(true), nullptr);
  EXPECT_EQ(icon->Instantiate({1, 2, 3}, engine::Quaternion::Euler({0, 90, 0})), nullptr);
  EXPECT_EQ(icon->Instantiate(parent, false, true), nullptr);

  auto panel = rm().Load(kPanel, false);
  GameObject* first = panel->Instantiate();
  GameObject* second = panel->Instantiate();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->name(), "Panel(Clone)");
  GameObject* placed = panel->Instantiate({1, 2, 3}, engine::Quaternion::Euler({0, 90, 0}));
  EXPECT_NEAR(placed->position().z, 3, 1e-5);
  EXPECT_NEAR(placed->localEulerAngles().y, 90, 1e-3);
  GameObject* local = panel->Instantiate(parent, false);
  EXPECT_EQ(local->parent(), parent);
  EXPECT_NEAR(local->position().x, 10, 1e-5);
  GameObject* kept = panel->Instantiate(parent, true);
  EXPECT_NEAR(kept->position().x, 0, 1e-5);
  // A clone made without the auto-unload flag carries no component that would give a reference
  // back.
  EXPECT_EQ(first->GetComponent<ResourceFramework::AutoUnload>(), nullptr);
}

TEST_F(ResourceFrameworkTest, DestroyingAnAutoUnloadCloneGivesBackOneReference) {
  Init();
  auto label = rm().Load(kLabel, false);
  GameObject* first = label->Instantiate(true);
  GameObject* second = label->Instantiate(GameObject::Create("parent"), false, true);
  ASSERT_NE(first->GetComponent<ResourceFramework::AutoUnload>(), nullptr);
  EXPECT_EQ(Base(label)->reference(), 1);  // the clones add none

  GameObject::Destroy(first);
  // The destruction is carried out by the frame, so the count is read after it. One load minus one
  // clone gives 0, although the second clone still exists.
  engine_.Frame();
  EXPECT_EQ(Base(label)->reference(), 0);
  rm().LateTick();
  EXPECT_FALSE(rm().resources().contains(kLabel));

  engine::LogCapture log;
  GameObject::Destroy(second);
  // The second clone gives back a reference that is no longer held. The error is raised inside the
  // frame, where it is logged as an exception instead of reaching the test.
  engine_.Frame();
  EXPECT_TRUE(
      log.Contains(LogLevel::Exception, "Resource.ReduceReference() less than 0,url:" + kLabel + "."));
  EXPECT_EQ(Base(label)->reference(), -1);
}

}  // namespace
