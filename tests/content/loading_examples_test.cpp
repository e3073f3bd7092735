/*
 * Runs the demo components and the test panel against bundles that each test writes itself, and
 * checks what then stands in the scene. A test first adds assets to content_, then writes the
 * bundles, and only then lets a component or Initialize() read them. Engine frames carry the loads
 * forward, so a panel that is absent right after the call is looked for again some frames later.
 * The resource and bundle managers are process-wide instances that the tests share, so the fixture
 * clears them around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/bundle_asset_loader.h"
#include "content/bundle_manager.h"
#include "content/examples/demo_await_async.h"
#include "content/examples/demo_callback.h"
#include "content/examples/demo_coroutine.h"
#include "content/examples/launch_test.h"
#include "content/examples/test_ui.h"
#include "content/resource_error.h"
#include "content/resource_manager.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "engine_fixture.h"
#include "test_content.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using ResourceFramework::BundleManager;
using ResourceFramework::ResourceManager;

class LoadingExamplesTest : public EngineTest {
 protected:
  LoadingExamplesTest() { Reset(); }
  ~LoadingExamplesTest() override { Reset(); }

  // Drops the global loader state. A manager left over from another test would keep that test's
  // tables, and ResourceManager refuses a second Initialize().
  static void Reset() {
    ResourceManager::SetInstance(nullptr);
    BundleManager::SetInstance(nullptr);
    BundleAssetLoader::ResetForTests();
  }

  // The interface root with its canvas, and the test panel.
  void AddInterface() {
    content_.Add("ui", "Assets/AssetBundle/UI/UIRoot.prefab", "Template",
                 R"({"name": "UIRoot", "children": [{"name": "Canvas"}]})");
    content_.Add("ui", "Assets/AssetBundle/UI/TestUI.prefab", "Template", TemplateJson("TestUI"));
  }

  // The interface's panel under its canvas, once both loaded.
  static GameObject* ShownPanel() {
    // Null both while the canvas is absent and while the panel is not yet cloned below it, so a
    // test can ask at any moment. Clones carry the template's name with "(Clone)" added.
    GameObject* canvas = GameObject::FindInScenes("Canvas");
    return canvas ? canvas->FindChild("TestUI(Clone)") : nullptr;
  }

  TestContent content_;
};

TEST_F(LoadingExamplesTest, TheAwaitDemoClonesACubeAtStartAndAwaitsTheInterface) {
  content_.Add("prefabs", "Assets/AssetBundle/Prefabs/Cube.prefab", "Template", TemplateJson("Cube"));
  AddInterface();
  content_.Write(content_.GameBundleRoot(), 0, "Android");
  auto* demo = GameObject::Create("demo")->AddComponent<Demo_Await_Async>();
  engine_.Frame();
  EXPECT_EQ(demo->platform, "Android");
  EXPECT_EQ(demo->bundleRoot, content_.GameBundleRoot().string());
  EXPECT_NE(GameObject::FindInScenes("Cube"), nullptr);

  // The routine stops at its first unfinished load, so the panel cannot be there on return; six
  // frames leave room for both the root and the panel.
  demo->StartCoroutine(demo->Initialize());
  EXPECT_EQ(ShownPanel(), nullptr);
  engine_.RunFrames(6);
  EXPECT_NE(ShownPanel(), nullptr);
}

TEST_F(LoadingExamplesTest, TheCallbackAndRoutineDemosLoadTheInterfaceOverFrames) {
  AddInterface();
  // Their bundles lie two folders above the data path.
  engine::Engine::Get().App().SetContentPath((content_.root() / "build" / "content").string());
  content_.Write(content_.root() / "AssetBundle" / "Android", 0, "Android");
  for (int demo = 0; demo < 2; ++demo) {
    SCOPED_TRACE(demo == 0 ? "callback" : "routine");
    // The callback pass has already initialized the managers; the routine pass needs new ones.
    Reset();
    GameObject* object = GameObject::Create("demo");
    std::string bundleRoot;
    if (demo == 0) {
      auto* callback = object->AddComponent<Demo_Callback>();
      callback->runtimePlatform = "Android";
      engine_.Frame();
      bundleRoot = callback->bundleRoot;
    } else {
      auto* routine = object->AddComponent<Demo_Coroutine>();
      routine->runtimePlatform = "Android";
      engine_.Frame();
      bundleRoot = routine->bundleRoot;
    }
    EXPECT_EQ(bundleRoot, (content_.root() / "AssetBundle" / "Android").string());
    EXPECT_EQ(ShownPanel(), nullptr);
    engine_.RunFrames(6);
    ASSERT_NE(ShownPanel(), nullptr);
    // The panel's root is UIRoot, so this takes the canvas along; otherwise the second pass would
    // find the first pass's panel. The destroys are carried out by the frame below.
    GameObject::Destroy(ShownPanel()->Root());
    GameObject::Destroy(object);
    engine_.Frame();
  }
}

TEST_F(LoadingExamplesTest, PlatformNamesAreTheBundleFoldersOfTheKnownPlatforms) {
  const std::vector<std::pair<const char*, const char*>> known = {{"WindowsPlayer", "Windows"},
                                                                  {"WindowsEditor", "Windows"},
                                                                  {"IPhonePlayer", "iOS"},
                                                                  {"Android", "Android"}};
  auto* demo = GameObject::Create("demo")->AddComponent<Demo_Coroutine>();
  demo->SetEnabled(false);
  for (const auto& [platform, folder] : known) {
    demo->runtimePlatform = platform;
    EXPECT_EQ(demo->GetPlatformName(), folder);
  }
  // kRunningPlatform shows up as LinuxPlayer in the message below, which is none of the known
  // names, so the lookup must raise instead of making up a folder.
  demo->runtimePlatform = kRunningPlatform;
  try {
    demo->GetPlatformName();
    ADD_FAILURE() << "no error";
  } catch (const ResourceFramework::ResourceError& e) {
    EXPECT_STREQ(e.what(), "未支持的平台:LinuxPlayer");
  }
  auto* callback = GameObject::Create("callback")->AddComponent<Demo_Callback>();
  callback->SetEnabled(false);
  EXPECT_THROW(callback->GetPlatformName(), ResourceFramework::ResourceError);
}

// The test panel over the game's bundle layout, its widgets made by hand.
class TestUiTest : public LoadingExamplesTest {
 protected:
  TestUiTest() {
    // A default TestUI supplies the paths, so the content written here matches what the panel
    // under test will ask for.
    TestUI defaults;
    // The backgrounds are given a size of 4 by 4, which the background test finds again as the
    // sprite's width.
    for (const std::string& path : defaults.backgroundPaths)
      content_.Add("background", path, "Texture", PngBytes({0, 0, 1, 1}, 4, 4));
    for (const std::string& path : defaults.bearPaths)
      content_.Add("atlas", path, "Texture", PngBytes({1, 1, 0, 1}));
    for (const std::string& path : defaults.iconPaths)
      content_.Add("icon", path, "Texture", PngBytes({1, 0, 1, 1}));
    content_.Add("model", defaults.modelPath, "Template", TemplateJson("GeBuLin"));
    content_.Write();
    // Reads the manifest from the files just written, so it must follow Write().
    ResourceManager::Instance().Initialize(
        "Android",
        [root = content_.GameBundleRoot()](const std::string& name) { return (root / name).string(); }, false,
        8);
    GameObject* panel = GameObject::Create("TestUI");
    ui_ = panel->AddComponent<TestUI>();
    ui_->m_ModelRoot = GameObject::Create("modelRoot", panel);
    ui_->m_RawImage_Background = GameObject::Create("background", panel)->AddComponent<engine::Image>();
    ui_->m_Image_Bear = GameObject::Create("bear", panel)->AddComponent<engine::Image>();
    ui_->m_RawImage_Icon = GameObject::Create("icon", panel)->AddComponent<engine::Image>();
    engine_.Frame();
  }

  TestUI* ui_ = nullptr;
};

TEST_F(TestUiTest, TheBearButtonCyclesThroughTheEightBears) {
  // -1 stands for nothing shown yet, so the first press lands on index 0.
  EXPECT_EQ(ui_->bearIndex, -1);
  std::vector<std::string> shown;
  for (int press = 0; press < 9; ++press) {
    ui_->OnChangeBear();
    shown.push_back(ui_->m_Image_Bear->sprite()->path());
  }
  std::vector<std::string> expected = ui_->bearPaths;
  expected.push_back(ui_->bearPaths[0]);
  EXPECT_EQ(shown, expected);
  // The first and the ninth press both loaded bear 0, and neither reference has been given back: 1
  // + 1 = 2.
  EXPECT_EQ(ResourceManager::Instance().resources().at(ui_->bearPaths[0])->reference(), 2);
}

TEST_F(TestUiTest, TheIconButtonCyclesThroughAllTenIconsAsTextures) {
  std::vector<std::string> shown;
  for (int press = 0; press < 11; ++press) {
    ui_->OnChangeIcon();
    const auto& texture = ui_->m_RawImage_Icon->sprite()->texture();
    auto resource = ResourceManager::Instance().resources().at(ui_->iconPaths[size_t(ui_->iconIndex)]);
    // Compares the texture object itself, so a copy of the picture would fail.
    EXPECT_EQ(texture, resource->GetAsset<engine::Texture>());
    shown.push_back(texture->path());
  }
  EXPECT_EQ(shown.size(), 11u);
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 10), ui_->iconPaths);
  EXPECT_EQ(shown[10], ui_->iconPaths[0]);
}

TEST_F(TestUiTest, TheBackgroundButtonShowsEachBackgroundWhole) {
  ui_->OnChangeBackground();
  const auto& sprite = ui_->m_RawImage_Background->sprite();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture()->path(), ui_->backgroundPaths[0]);
  // The sprite spans the picture's full 4 pixels, not a part of it.
  EXPECT_EQ(sprite->rect().width, 4);
  ui_->OnChangeBackground();
  EXPECT_EQ(ui_->m_RawImage_Background->sprite()->texture()->path(), ui_->backgroundPaths[1]);
  // With no paths left to choose from, a press keeps the index at 1, where the second press put
  // it.
  ui_->backgroundPaths.clear();
  ui_->OnChangeBackground();
  EXPECT_EQ(ui_->backgroundIndex, 1);
}

TEST_F(TestUiTest, TheModelLoadsOnceAndReloadsAfterItsRelease) {
  ui_->OnLoadModel();
  // Holding the first resource keeps its address in use, so the later comparison with a newly
  // loaded one cannot match by chance.
  auto first = ui_->modelResource;
  GameObject* model = ui_->modelInstance.Get();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->parent(), ui_->m_ModelRoot.Get());
  EXPECT_NEAR(model->localEulerAngles().y, 180, 1e-3);
  ui_->OnLoadModel();
  EXPECT_EQ(ui_->modelResource, first);
  EXPECT_EQ(ui_->modelInstance.Get(), model);

  ui_->OnUnloadModel();
  EXPECT_EQ(ui_->modelResource, nullptr);
  // Both passes are needed before checking: LateTick() drops the resource, whose count reached
  // zero, and the frame carries out the destruction of the clone.
  ResourceManager::Instance().LateTick();
  engine_.Frame();
  EXPECT_EQ(ui_->modelInstance.Get(), nullptr);
  EXPECT_FALSE(ResourceManager::Instance().resources().contains(ui_->modelPath));
  ui_->OnUnloadModel();  // nothing loaded: nothing happens

  ui_->OnLoadModel();
  EXPECT_NE(ui_->modelResource, first);
  EXPECT_NE(ui_->modelInstance.Get(), nullptr);
}

TEST_F(LoadingExamplesTest, TheLaunchTestClonesTheButtonThroughTheGameLoader) {
  content_.Add("prefabs", "Assets/AssetBundle/Prefabs/btn.prefab", "Template", TemplateJson("btn"));
  content_.Write();
  auto* launch = GameObject::Create("launch")->AddComponent<Launch_Test>();
  EXPECT_EQ(Launch_Test::GetInstance(), launch);
  engine_.Frame();
  EXPECT_NE(launch->gameObject()->FindChild("btn(Clone)"), nullptr);
  EXPECT_EQ(BundleManager::Instance().offset(), BundleAssetLoader::kBundleOffset);
  GameObject::Destroy(launch->gameObject());
  // The instance is cleared once the destruction is carried out, which leaves no pointer to a dead
  // component.
  engine_.Frame();
  EXPECT_EQ(Launch_Test::GetInstance(), nullptr);
}

}  // namespace
