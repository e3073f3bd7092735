/*
 * Drives PanelManager and PanelBase through a real scene: opening, showing, closing, caching and
 * destroying panels, and the press effect of buttons. The test panels differ in the settings made
 * by Configure, and their hooks write lines to a shared journal, so a test compares sequences of
 * lines. PanelClose broadcasts go to the same journal, which shows their order relative to the
 * hooks. The fixture clears the singletons, writes the content, builds the canvases and then calls
 * Init, which looks those canvases up; panels may be opened after that. Timing tests step the
 * engine frame by frame and allow a few frames of slack.
 */
#include "framework/panel_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "content/asset_loader_host.h"
#include "content/bundle_asset_loader.h"
#include "content/bundle_manager.h"
#include "content/resource_manager.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "engine_fixture.h"
#include "framework/event_center.h"
#include "framework/panel_base.h"
#include "temp_resources.h"
#include "test_content.h"

namespace {

using engine::GameObject;

constexpr const char* kMainPath = "Assets/Resources/Main/MainPanel.prefab";
constexpr const char* kSetPath = "Assets/Resources/Main/SetPanel.prefab";
constexpr const char* kNetPath = "Assets/Resources/Main/NetWorkPanel.prefab";
constexpr const char* kFadePath = "Assets/Resources/Mix/MixPanel.prefab";
constexpr const char* kSlowFadePath = "Assets/Resources/Mix/MixEndPanel.prefab";
constexpr const char* kBarePath = "Assets/Resources/Collect/CollectPanel.prefab";
constexpr const char* kMissingPath = "Assets/Resources/Main/Nothing.prefab";
// The timing bounds below measure their slack in frames of this length, in seconds.
constexpr float kFrame = 1.0f / 45;

// Where the panels below write their hooks; the fixture points it at its journal.
std::vector<std::string>* gJournal = nullptr;

// Does nothing once the fixture has cleared the pointer, so a hook that runs late in teardown
// cannot write to a journal that is going away.
void Note(const std::string& line) {
  if (gJournal) gJournal->push_back(line);
}

// Writes every hook it gets, with what the hook can see.
class RecordingPanel : public PanelBase {
 public:
  void Awake() override { Note("Awake"); }
  // The base runs first, so that the settings made in Configure have the last word. They must be
  // in place when OnInit returns, because the template is loaded from templatePath.
  void OnInit() override {
    PanelBase::OnInit();
    Configure();
    Note("OnInit");
  }
  // Reads the parent of the panel's look, so the look must already hang under its layer canvas
  // when this hook runs.
  void Inited() override { Note("Inited under " + panelTransform->parent()->name()); }
  void OnShow(const PanelArgs& args) override {
    std::string line = "OnShow";
    // Arguments must be ints; any_cast throws for anything else.
    for (const std::any& arg : args) line += " " + std::to_string(std::any_cast<int>(arg));
    Note(line);
  }
  void OnShowing() override { Note("OnShowing"); }
  // The cast cuts off the fraction, so "alpha 1" means fully visible: 0.9 would be written as 0.
  void OnShowed() override { Note("OnShowed alpha " + std::to_string(int(canvasGroup->alpha))); }
  void OnClosing() override { Note("OnClosing"); }
  void OnClosed() override { Note("OnClosed alpha " + std::to_string(int(canvasGroup->alpha))); }

 protected:
  virtual void Configure() = 0;
};

// The manager registers a panel under its type name, so the struct's name is the key for FindPanel
// and ClosePanel.
struct MainPanel : RecordingPanel {
  void Configure() override { templatePath = kMainPath; }
};
struct SetPanel : RecordingPanel {
  void Configure() override { templatePath = kSetPath; }
};
// The one panel here that asks for the tips canvas.
struct NetWorkPanel : RecordingPanel {
  void Configure() override {
    templatePath = kNetPath;
    panelOrder = PanelLayer::CanvasTips;
  }
};
struct FadePanel : RecordingPanel {  // closes with a 0.3 s clip
  void Configure() override { templatePath = kFadePath; }
};
struct SlowFadePanel : RecordingPanel {  // closes with a 1 s clip
  void Configure() override { templatePath = kSlowFadePath; }
};
// Shares the SetPanel template. That causes no clash, since panels are registered by type name,
// not by template.
struct CachePanel : RecordingPanel {
  void Configure() override {
    templatePath = kSetPath;
    cacheType = PanelCacheType::Cache;
  }
};
struct AlwaysPanel : RecordingPanel {
  void Configure() override {
    templatePath = kSetPath;
    cacheType = PanelCacheType::Always;
  }
};
// With isLoading set, the opening is spread over about a second instead of finishing within the
// call.
struct SlowOpenPanel : RecordingPanel {
  void Configure() override {
    templatePath = kMainPath;
    isLoading = true;
  }
};
// Its path is never added to the content bundle, so loading the template must fail.
struct MissingPanel : RecordingPanel {
  void Configure() override { templatePath = kMissingPath; }
};
struct BarePanel : RecordingPanel {  // its template has no canvas group
  void Configure() override { templatePath = kBarePath; }
};
// Asks for a layer that the fixture's canvas tree lacks, while its template is a valid one.
struct AdPanel : RecordingPanel {
  void Configure() override {
    templatePath = kMainPath;
    panelOrder = PanelLayer::CanvasAD;
  }
};

// Counts the asset loader's releases.
class CountingLoader : public IAssetLoader {
 public:
  // One entry per UnloadAll call, holding the flag it was given.
  std::vector<bool> unloads;

  // The co_return makes this a coroutine that ends without waiting.
  engine::Routine Init() override { co_return; }
  // Panels opened while this loader is in place still get their look, so their templates do not
  // come through this call.
  std::shared_ptr<engine::Template> LoadTemplate(const std::string&) override { return nullptr; }
  void UnloadAll(bool unloadLoadedObjects) override { unloads.push_back(unloadLoadedObjects); }

 protected:
  std::shared_ptr<engine::Asset> LoadThumbAsset(const std::string&, const std::string&,
                                                std::type_index) override {
    return nullptr;
  }
  std::shared_ptr<engine::Asset> LoadItemAsset(const std::string&, std::type_index) override {
    return nullptr;
  }
};

// Builds a template with a CanvasGroup on its root, plus an Animator when a controller is named.
// The strings are pasted into the JSON without escaping, so they must not contain quotes.
std::string PanelTemplate(const std::string& name, const std::string& controller = "") {
  std::string components = R"({"type": "CanvasGroup"})";
  if (!controller.empty()) components += R"(, {"type": "Animator", "controller": ")" + controller + R"("})";
  return R"({"name": ")" + name + R"(", "components": [)" + components + "]}";
}

// Two states: a looping "idle", and "PanelClose", which lasts the given time and shrinks the scale
// from 1 to 0.5. to_string writes six decimals, so 0.3f appears as 0.300000 for both the length
// and the last key.
std::string CloseController(float clipSeconds) {
  return R"({"states": [{"name": "idle", "length": 1, "loop": true},
                        {"name": "PanelClose", "length": )" +
         std::to_string(clipSeconds) + R"(, "curves": {"scale": [[0, 1], [)" + std::to_string(clipSeconds) +
         R"(, 0.5]]}}]})";
}

// A scene with "CanvasRoot" and its four layer canvases, the panel
// templates in a content bundle, and the panel layer initialised over them.
class PanelManagerTest : public EngineTest {
 protected:
  PanelManagerTest() {
    // Singletons outlive a test, so leftovers must go before this one writes its content.
    Reset();
    gJournal = &journal_;
    // The file carries the extension; templates refer to it as "Anim/Close03".
    resources_.Write("Anim/Close03.controller", CloseController(0.3f));
    resources_.Write("Anim/Close10.controller", CloseController(1.0f));
    content_.Add("panels", kMainPath, "Template", PanelTemplate("MainPanel"));
    content_.Add("panels", kSetPath, "Template", PanelTemplate("SetPanel"));
    content_.Add("panels", kNetPath, "Template", PanelTemplate("NetWorkPanel"));
    content_.Add("panels", kFadePath, "Template", PanelTemplate("MixPanel", "Anim/Close03"));
    content_.Add("panels", kSlowFadePath, "Template", PanelTemplate("MixEndPanel", "Anim/Close10"));
    content_.Add("panels", kBarePath, "Template", TemplateJson("CollectPanel"));
    // Writes out the entries added above, so it has to follow the last Add. Canvases come next,
    // because Init throws when one is missing.
    content_.Write();
    BuildCanvasRoot();
    PanelManager::Instance().Init();
    EventCenter::AddListener(PanelEvent::PanelClose, closes_);
  }
  // The event table outlives the fixture, so closes_ has to be taken out while it still exists.
  // The journal pointer is cleared before Reset, which keeps anything that Reset sets off out of
  // the journal.
  ~PanelManagerTest() override {
    EventCenter::RemoveListener(PanelEvent::PanelClose, closes_);
    PanelManager::StopListening();
    gJournal = nullptr;
    Reset();
  }

  // With a null instance, the next Instance() call starts from a fresh object. This runs both
  // before and after a test.
  static void Reset() {
    PanelManager::SetInstance(nullptr);
    ResourceFramework::ResourceManager::SetInstance(nullptr);
    ResourceFramework::BundleManager::SetInstance(nullptr);
    BundleAssetLoader::ResetForTests();
    AssetLoaderHost::SetInstance(nullptr);
  }

  void BuildCanvasRoot() {
    canvasRoot_ = GameObject::Create("CanvasRoot");
    // There is no CanvasAD among the layers; AdPanel's failure depends on that.
    for (const char* layer : {"Canvas", "CanvasEffect", "CanvasWindows", "CanvasTips"})
      GameObject::Create(layer, canvasRoot_);
  }

  // Goes through canvasRoot_, so the tree must be rebuilt after a scene change before this is used
  // again.
  GameObject* Layer(const char* name) const { return canvasRoot_->FindChild(name); }
  static PanelBase* Registered(const std::string& name) { return PanelManager::Instance().FindPanel(name); }
  // The journal's lines from `from` on.
  std::vector<std::string> Since(size_t from) const {
    // A start beyond the end of the journal is not allowed; tests pass a size taken earlier or a
    // known count of lines.
    return std::vector<std::string>(journal_.begin() + static_cast<std::ptrdiff_t>(from), journal_.end());
  }
  size_t Closes() const {
    size_t count = 0;
    // rfind with position 0 tests for a prefix, and the comparison adds 1 or 0. The trailing space
    // keeps the match to lines written by closes_.
    for (const std::string& line : journal_) count += line.rfind("PanelClose ", 0) == 0;
    return count;
  }
  void RunSeconds(double seconds) { engine_.RunSeconds(seconds); }

  TempResources resources_;
  TestContent content_;
  GameObject* canvasRoot_ = nullptr;
  // Looks the panel up at the moment of the broadcast. The suffix "(registered)" tells a panel
  // kept in the cache from one already taken out of the table.
  engine::Delegate<std::string> closes_{[](std::string name) {
    Note("PanelClose " + name + (PanelManager::Instance().FindPanel(name) ? " (registered)" : ""));
  }};
};

TEST_F(PanelManagerTest, ANewPanelRunsItsHooksInOrderAndShowsOnTopOfTheCanvasLayer) {
  PanelManager::Instance().OpenPanel<SetPanel>();
  PanelManager::Instance().OpenPanel<MainPanel>({7});

  // Opening SetPanel wrote the first six lines, one per hook, so the lines of MainPanel start at
  // index 6.
  EXPECT_EQ(Since(6), (std::vector<std::string>{"Awake", "OnInit", "Inited under Canvas", "OnShow 7",
                                                "OnShowing", "OnShowed alpha 1"}));
  PanelBase* panel = Registered("MainPanel");
  ASSERT_NE(panel, nullptr);
  // The panel component sits on CanvasRoot, while what the user sees is a separate clone of the
  // template, reached through panelTransform.
  EXPECT_EQ(panel->gameObject(), canvasRoot_);
  EXPECT_EQ(panel->panelTransform->name(), "MainPanel(Clone)");
  // Index 1 of two children is the last sibling, which is drawn on top.
  EXPECT_EQ(Layer("Canvas")->GetChild(1), panel->panelTransform);
  EXPECT_EQ(panel->canvasGroup, panel->panelTransform->GetComponent<engine::CanvasGroup>());
  EXPECT_TRUE(panel->canvasGroup->interactable);
  EXPECT_TRUE(panel->canvasGroup->blocksRaycasts);
  EXPECT_EQ(panel->cacheType, PanelCacheType::RealTime);
}

TEST_F(PanelManagerTest, OpeningAnOpenPanelAgainShowsTheSameInstanceWithTheNewArgumentsOnTop) {
  PanelManager::Instance().OpenPanel<MainPanel>({1});
  PanelBase* first = Registered("MainPanel");
  PanelManager::Instance().OpenPanel<SetPanel>();
  const size_t before = journal_.size();

  PanelManager::Instance().OpenPanel<MainPanel>({2, 3});

  // Awake, OnInit and Inited are missing: a panel that is already open goes through the show hooks
  // alone.
  EXPECT_EQ(Since(before), (std::vector<std::string>{"OnShow 2 3", "OnShowing", "OnShowed alpha 1"}));
  EXPECT_EQ(Registered("MainPanel"), first);
  EXPECT_EQ(canvasRoot_->GetComponents<MainPanel>().size(), 1u);
  EXPECT_EQ(Layer("Canvas")->ChildCount(), 2);
  // Opening it again moves the look behind SetPanel in child order, and so on top of it.
  EXPECT_EQ(Layer("Canvas")->GetChild(1), first->panelTransform);
}

TEST_F(PanelManagerTest, OnlyTheNetworkPanelGoesUnderTheTipsCanvas) {
  PanelManager::Instance().OpenPanel<NetWorkPanel>();
  PanelManager::Instance().OpenPanel<MainPanel>();
  EXPECT_EQ(Registered("NetWorkPanel")->panelTransform->parent(), Layer("CanvasTips"));
  EXPECT_EQ(Registered("MainPanel")->panelTransform->parent(), Layer("Canvas"));
}

TEST_F(PanelManagerTest, ARealTimePanelWithoutAnimatorClosesWithinTheCallThenBroadcastsOnce) {
  // The host takes ownership below. The raw pointer stays good until the fixture's Reset, so the
  // releases can be read during the test.
  auto* loader = new CountingLoader;
  AssetLoaderHost::Instance().Init(std::unique_ptr<IAssetLoader>(loader));
  PanelManager::Instance().OpenPanel<MainPanel>();
  // Weak references, because the panel is destroyed by the close and a raw pointer could not be
  // tested afterwards.
  engine::Weak<PanelBase> panel(Registered("MainPanel"));
  engine::Weak<GameObject> look(panel->panelTransform);
  const size_t before = journal_.size();

  PanelManager::Instance().ClosePanel("Nothing");
  // Closing an unknown name runs no hook and sends no broadcast.
  EXPECT_EQ(journal_.size(), before);
  PanelManager::Instance().ClosePanel("MainPanel");

  // The group is hidden before OnClosed runs, and the missing "(registered)" shows that the panel
  // left the table before the broadcast.
  EXPECT_EQ(Since(before),
            (std::vector<std::string>{"OnClosing", "OnClosed alpha 0", "PanelClose MainPanel"}));
  EXPECT_EQ(loader->unloads, std::vector<bool>{false});
  // Panel and look are gone after the next frame, without a second broadcast.
  engine_.Frame();
  EXPECT_FALSE(panel);
  EXPECT_FALSE(look);
  EXPECT_EQ(Closes(), 1u);
}

TEST_F(PanelManagerTest, AnAnimatedCloseWaitsForTheClipThenHidesAndBroadcasts) {
  struct Case {
    PanelType type;
    float clip;
  };
  // Two clip lengths prove that the wait follows the clip and is not a fixed time.
  for (const Case& c : {Case{PanelType::Of<FadePanel>(), 0.3f}, Case{PanelType::Of<SlowFadePanel>(), 1.0f}}) {
    SCOPED_TRACE(c.type.name);
    PanelManager::Instance().OpenPanel(c.type);
    PanelBase* panel = Registered(c.type.name);
    auto* animator = panel->panelTransform->GetComponent<engine::Animator>();
    const size_t closesBefore = Closes();

    PanelManager::Instance().ClosePanel(c.type.name);
    EXPECT_EQ(animator->GetCurrentStateName(), "PanelClose");
    const float closedAt = engine::Time::TimeSinceStart();
    // The extra second bounds the loop if the broadcast never comes.
    while (Closes() == closesBefore && engine::Time::TimeSinceStart() - closedAt < c.clip + 1) {
      // Until the end it stays registered and visible.
      EXPECT_EQ(Registered(c.type.name), panel);
      EXPECT_EQ(panel->canvasGroup->alpha, 1);
      engine_.Frame();
    }
    const float waited = engine::Time::TimeSinceStart() - closedAt;
    // The close waits for the clip plus 0.01 s and may run over by up to three frames: a 0.3 s
    // clip must end between 0.31 s and about 0.377 s.
    EXPECT_GE(waited, c.clip + 0.01f);
    EXPECT_LE(waited, c.clip + 0.01f + 3 * kFrame);
    EXPECT_EQ(journal_.back(), "PanelClose " + c.type.name);
    EXPECT_EQ(journal_[journal_.size() - 2], "OnClosed alpha 0");
    EXPECT_EQ(Registered(c.type.name), nullptr);
  }
}

TEST_F(PanelManagerTest, ASecondCloseDuringTheClipClosesOnceAndAnOpenDuringItKeepsThePanel) {
  PanelManager::Instance().OpenPanel<FadePanel>();
  PanelBase* panel = Registered("FadePanel");
  auto* animator = panel->panelTransform->GetComponent<engine::Animator>();

  // The clip lasts 0.3 s. The second close comes at 0.1 s and the open at 0.2 s, while the close
  // is still pending, so the open must call it off and set the animator back to idle.
  PanelManager::Instance().ClosePanel("FadePanel");
  RunSeconds(0.1);
  PanelManager::Instance().ClosePanel("FadePanel");
  RunSeconds(0.1);
  PanelManager::Instance().OpenPanel<FadePanel>();
  EXPECT_EQ(animator->GetCurrentStateName(), "idle");
  // Long enough for both earlier closes to have fired, had either survived the open.
  RunSeconds(1);
  EXPECT_EQ(Registered("FadePanel"), panel);
  EXPECT_EQ(panel->canvasGroup->alpha, 1);
  EXPECT_EQ(Closes(), 0u);

  // The cancelled close must not block a later one, which ends in a single broadcast.
  PanelManager::Instance().ClosePanel("FadePanel");
  RunSeconds(1);
  EXPECT_EQ(Closes(), 1u);
  EXPECT_EQ(Registered("FadePanel"), nullptr);
}

TEST_F(PanelManagerTest, ACachePanelReopenedWithinFiveSecondsIsReusedAndKept) {
  PanelManager::Instance().OpenPanel<CachePanel>();
  PanelBase* panel = Registered("CachePanel");
  PanelManager::Instance().ClosePanel("CachePanel");
  // Closing a cached panel broadcasts at once, though the panel stays registered and is merely
  // hidden.
  EXPECT_EQ(journal_.back(), "PanelClose CachePanel (registered)");
  EXPECT_TRUE(panel->isCaching);
  EXPECT_EQ(panel->canvasGroup->alpha, 0);

  RunSeconds(3);
  const size_t before = journal_.size();
  PanelManager::Instance().OpenPanel<CachePanel>({4});
  EXPECT_EQ(Since(before), (std::vector<std::string>{"OnShow 4", "OnShowing", "OnShowed alpha 1"}));
  EXPECT_FALSE(panel->isCaching);

  // Three plus six seconds is past the five-second limit counted from the close, and six is past
  // it counted from the reopening. A timer left running would have destroyed the panel by now.
  RunSeconds(6);
  EXPECT_EQ(Registered("CachePanel"), panel);
  EXPECT_EQ(Closes(), 1u);
}

TEST_F(PanelManagerTest, ACachePanelLeftClosedIsDestroyedFiveSecondsLaterWithoutASecondBroadcast) {
  PanelManager::Instance().OpenPanel<CachePanel>();
  engine::Weak<PanelBase> panel(Registered("CachePanel"));
  engine::Weak<GameObject> look(panel->panelTransform);
  PanelManager::Instance().ClosePanel("CachePanel");
  // A cached panel is closed already: closing it again does nothing.
  PanelManager::Instance().ClosePanel("CachePanel");

  // Checks 0.1 s before the limit and 0.1 s after it, which pins the moment of destruction down to
  // within 0.2 s.
  RunSeconds(PanelBase::kCacheSeconds - 0.1);
  EXPECT_TRUE(panel);
  EXPECT_EQ(Registered("CachePanel"), panel.Get());
  RunSeconds(0.2);
  EXPECT_FALSE(panel);
  EXPECT_FALSE(look);
  EXPECT_EQ(Registered("CachePanel"), nullptr);
  // The broadcast was sent when the panel was closed; the later destruction adds none.
  EXPECT_EQ(Closes(), 1u);
}

TEST_F(PanelManagerTest, AnAlwaysPanelStaysCachedUntilTheSceneGoes) {
  PanelManager::Instance().OpenPanel<AlwaysPanel>();
  PanelBase* panel = Registered("AlwaysPanel");
  PanelManager::Instance().ClosePanel("AlwaysPanel");
  // Far longer than a Cache panel would last, so this type has no time limit.
  RunSeconds(20);
  EXPECT_EQ(Registered("AlwaysPanel"), panel);
  EXPECT_TRUE(panel->isCaching);
  PanelManager::Instance().OpenPanel<AlwaysPanel>();
  EXPECT_EQ(Registered("AlwaysPanel"), panel);
  EXPECT_EQ(panel->canvasGroup->alpha, 1);
}

TEST_F(PanelManagerTest, AfterTheSceneIsLoadedAgainInitForgetsThePanelsAndAnOpenMakesANewOne) {
  PanelManager::Instance().OpenPanel<MainPanel>();
  engine::Weak<PanelBase> old(Registered("MainPanel"));
  engine_.GetWorld().ReplaceActiveScene("Game");
  // canvasRoot_ belonged to the old scene, so a new tree must stand before Init looks for it.
  BuildCanvasRoot();

  PanelManager::Instance().Init();
  EXPECT_TRUE(PanelManager::Instance().panels.empty());
  const size_t before = journal_.size();
  PanelManager::Instance().OpenPanel<MainPanel>();

  EXPECT_FALSE(old);
  // OnInit at index 1, after Awake, shows that a new panel was made and the old one not shown
  // again.
  EXPECT_EQ(Since(before)[1], "OnInit");
  EXPECT_EQ(Registered("MainPanel")->gameObject(), canvasRoot_);
}

TEST_F(PanelManagerTest, APanelThatCannotBeMadeFailsWithItsReasonAndLeavesNothing) {
  struct Case {
    PanelType type;
    std::string message;
  };
  // The cases fail at different points: no template found, a template without a CanvasGroup, and
  // no canvas for the layer asked for.
  const std::vector<Case> cases = {
      {PanelType::Of<MissingPanel>(),
       "MissingPanel: template 'Assets/Resources/Main/Nothing.prefab' is not in the content bundles"},
      {PanelType::Of<BarePanel>(),
       "BarePanel: template 'Assets/Resources/Collect/CollectPanel.prefab' has no CanvasGroup on its root"},
      {PanelType::Of<AdPanel>(), "AdPanel: no layer canvas for panelOrder CanvasAD"},
  };
  // Counted before the failures, so that a clone left at the scene root would be noticed.
  const int roots = engine_.GetWorld().ActiveScene().RootCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type.name);
    try {
      PanelManager::Instance().OpenPanel(c.type);
      ADD_FAILURE() << "no error";
    } catch (const PanelError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
    // Lets pending destructions finish before the scene is searched for leftovers.
    engine_.Frame();
    EXPECT_EQ(Registered(c.type.name), nullptr);
    EXPECT_TRUE(canvasRoot_->GetComponents<PanelBase>().empty());
    EXPECT_EQ(engine_.GetWorld().ActiveScene().RootCount(), roots);
    EXPECT_EQ(Layer("Canvas")->ChildCount(), 0);
  }
}

TEST_F(PanelManagerTest, InitNamesTheObjectItCannotFind) {
  // The frame after the destroy matters: Init should find the child gone, not just marked for
  // removal.
  GameObject::Destroy(Layer("CanvasTips"));
  engine_.Frame();
  try {
    PanelManager::Instance().Init();
    ADD_FAILURE() << "no error";
  } catch (const PanelError& e) {
    EXPECT_STREQ(e.what(), "PanelManager.Init: \"CanvasRoot\" has no child \"CanvasTips\"");
  }

  GameObject::Destroy(canvasRoot_);
  engine_.Frame();
  try {
    PanelManager::Instance().Init();
    ADD_FAILURE() << "no error";
  } catch (const PanelError& e) {
    EXPECT_STREQ(e.what(), "PanelManager.Init: the scene has no object \"CanvasRoot\"");
  }
  // After a failed Init, opening a panel reports a PanelError too.
  EXPECT_THROW(PanelManager::Instance().OpenPanel<MainPanel>(), PanelError);
}

TEST_F(PanelManagerTest, ASlowPanelIsPlacedAtOnceBoundAfterHalfASecondAndShownAfterOne) {
  PanelManager::Instance().OpenPanel<SlowOpenPanel>({5});
  // The look is already under the canvas, but the panel stays out of the table until it is shown,
  // so FindPanel returns null throughout the loading time.
  EXPECT_EQ(journal_, (std::vector<std::string>{"Awake", "OnInit"}));
  EXPECT_EQ(Layer("Canvas")->ChildCount(), 1);
  EXPECT_EQ(Registered("SlowOpenPanel"), nullptr);

  // One extra frame, so that the half-second wait has surely ended. The same margin is used for
  // the second half.
  RunSeconds(0.5 + kFrame);
  EXPECT_EQ(journal_.back(), "Inited under Canvas");
  EXPECT_EQ(Registered("SlowOpenPanel"), nullptr);

  RunSeconds(0.5 + kFrame);
  // Skips Awake, OnInit and Inited, which came earlier. The arguments given to OpenPanel are kept
  // until this point.
  EXPECT_EQ(Since(3), (std::vector<std::string>{"OnShow 5", "OnShowing", "OnShowed alpha 1"}));
  EXPECT_NE(Registered("SlowOpenPanel"), nullptr);
}

TEST_F(PanelManagerTest, AClosedPanelThatWasLastReopenedReopensTheRequestBelowIt) {
  PanelManager& manager = PanelManager::Instance();
  manager.OpenPanel<SetPanel>();
  // Sets up the state by hand: SetPanel counts as the last reopened panel, and a request for
  // MainPanel with argument 8 waits on the stack.
  manager.requestStack.push({PanelType::Of<MainPanel>(), {8}});
  manager.lastRequestedPanel = "SetPanel";

  // The closed name equals lastRequestedPanel, so the top request is popped and opened with its
  // own arguments, and its name becomes the new lastRequestedPanel.
  manager.ClosePanel("SetPanel");

  EXPECT_NE(Registered("MainPanel"), nullptr);
  EXPECT_EQ(manager.lastRequestedPanel, "MainPanel");
  EXPECT_TRUE(manager.requestStack.empty());
  EXPECT_NE(std::find(journal_.begin(), journal_.end(), "OnShow 8"), journal_.end());
}

TEST_F(PanelManagerTest, AButtonPressShrinksAndRestoresTheButtonThenRunsTheCallback) {
  PanelManager::Instance().OpenPanel<MainPanel>();
  PanelBase* panel = Registered("MainPanel");
  GameObject* object = GameObject::Create("startBtn", panel->panelTransform);
  // A scale other than 1 shows that the effect is relative to the button's own size and returns to
  // it.
  object->SetLocalScale({2, 2, 2});
  auto* button = object->AddComponent<engine::Button>();
  int calls = 0;
  panel->OnClickEventForButton(button, [&calls] { ++calls; });

  button->onClick.Invoke();
  const float pressedAt = engine::Time::TimeSinceStart();
  float smallest = 2;
  // Runs until the callback fires, with a limit of one second.
  while (calls == 0 && engine::Time::TimeSinceStart() - pressedAt < 1) {
    engine_.Frame();
    // Sampled once per frame, so the lowest point may fall between two frames. The bounds
    // therefore accept 1.8, nine tenths of 2, up to just below 1.9.
    smallest = std::min(smallest, object->localScale().x);
  }
  const float took = engine::Time::TimeSinceStart() - pressedAt;
  // The callback waits for the whole shrink and restore, 0.2 s, and may come up to two frames
  // late.
  EXPECT_GE(took, 0.2f);
  EXPECT_LE(took, 0.2f + 2 * kFrame);
  EXPECT_LT(smallest, 1.9f);
  EXPECT_GE(smallest, 1.8f - 1e-4f);
  EXPECT_FLOAT_EQ(object->localScale().x, 2);
  // A further second shows that one press runs the callback once.
  RunSeconds(1);
  EXPECT_EQ(calls, 1);
}

}  // namespace
