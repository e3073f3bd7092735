/*
 * Pushes and pops pages in scenes made for the purpose, and checks the page list, the objects on
 * the canvas, the log and a journal the pages write to. A push makes an instance of the class's
 * template under "Canvas", binds children whose names end in "@" to the registered fields, hands
 * over the data, lists the page and then tells the listeners. A pop takes the page off the list,
 * tells its listeners and destroys the object. Lists belong to a scene name and outlive the scene,
 * so dead entries are part of what is tested.
 */
#include "framework/ui_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"
#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "engine_fixture.h"
#include "temp_resources.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Weak;
using Journal = std::vector<std::string>;

// The three scenes cover the cases a push or pop has to tell apart: a canvas with a page list, no
// canvas at all, and a canvas without a list.
constexpr const char* kFight = "StartScene";
constexpr const char* kMerge = "Game";
constexpr const char* kUnlisted = "Arena";  // has a canvas, never registered

// Where the pages below write what they are told; the fixture points it at its journal.
Journal* gJournal = nullptr;

void Note(const std::string& line) {
  // Lines written while no fixture is set up are dropped.
  if (gJournal) gJournal->push_back(line);
}

class JournalPage : public UIPage {
 public:
  void Start() override { Note(GetPageName() + " Start"); }
  void OnReceiveData(const PageArgs& data) override {
    std::string line = GetPageName() + " data";
    // Takes ints only; any other type in the data throws std::bad_any_cast. {3, 4} gives
    // "OptionsPage data 3 4", and no data gives just "OptionsPage data".
    for (const std::any& value : data) line += " " + std::to_string(std::any_cast<int>(value));
    Note(line);
  }
  void OnUIMessage(UIMessageType type, const std::string& name) override {
    Note(GetPageName() + " told " + UIMessageTypeName(type) + " " + name);
  }
};

// Holds the button in a base class, so that binding has to work for an inherited field.
struct ButtonPage : JournalPage {
  engine::Button* closeBtn = nullptr;
};

struct OptionsPage : ButtonPage {
  static constexpr std::string_view GetPrefabPath() { return "Prefab/OptionsPage"; }
  std::string GetPageName() const override { return "OptionsPage"; }
  GameObject* icon = nullptr;
  // Stays null after a push: the template's "title@" child has no Text to bind.
  engine::Text* title = nullptr;
};

// Its template carries the page, with its field bound by path.
struct ScorePage : JournalPage {
  static constexpr std::string_view GetPrefabPath() { return "Prefab/ScorePage"; }
  std::string GetPageName() const override { return "ScorePage"; }
  GameObject* bonus = nullptr;
};

// Two children of its template are named "closeBtn@".
struct TwinPage : ButtonPage {
  static constexpr std::string_view GetPrefabPath() { return "Prefab/TwinPage"; }
  std::string GetPageName() const override { return "TwinPage"; }
};

// Uses OptionsPage's template but was never registered with its fields.
struct StrayPage : ButtonPage {
  static constexpr std::string_view GetPrefabPath() { return "Prefab/OptionsPage"; }
  std::string GetPageName() const override { return "StrayPage"; }
};

// Its template is not in the resources.
struct LostPage : JournalPage {
  static constexpr std::string_view GetPrefabPath() { return "Prefab/LostPage"; }
  std::string GetPageName() const override { return "LostPage"; }
};

// Placed in a scene, never pushed.
struct PlacedPage : JournalPage {
  std::string GetPageName() const override { return "PlacedPage"; }
};

// A listener: a page in the scene that is not listed.
struct ListenerPage : UIPage {
  // Every listener has the same page name, so this tag is what tells them apart in the journal.
  std::string tag;
  std::string GetPageName() const override { return "ListenerPage"; }
  void OnUIMessage(UIMessageType type, const std::string& name) override {
    Note(tag + " told " + UIMessageTypeName(type) + " " + name);
  }
};

// The fight scene "StartScene" with its "Canvas", the merge scene "Game"
// without one, and the page templates in the built-in resources. The
// manager is made fresh before the first scene load.
class UIManagerTest : public EngineTest {
 protected:
  // The manager is created before the first scene load so that it hears of it, and the scene is
  // registered after the load, which gives it its page list. StrayPage, LostPage and PlacedPage
  // are left unregistered.
  UIManagerTest() {
    UIManager::SetInstance(nullptr);
    gJournal = &journal_;
    engine::ComponentRegistry::Register<OptionsPage>("OptionsPage")
        .Field("closeBtn", &ButtonPage::closeBtn)
        .Field("icon", &OptionsPage::icon)
        .Field("title", &OptionsPage::title);
    engine::ComponentRegistry::Register<ScorePage>("ScorePage").Field("bonus", &ScorePage::bonus);
    engine::ComponentRegistry::Register<TwinPage>("TwinPage").Field("closeBtn", &ButtonPage::closeBtn);
    // The first child, "mask", is the backdrop that the scale animations hide. "icon@" lies below
    // another bound child, and a bare "@" leaves no name to bind.
    files_.Write("Prefab/OptionsPage.json", R"({"name": "OptionsPage", "children": [
        {"name": "mask"},
        {"name": "closeBtn@", "components": [{"type": "Button"}], "children": [{"name": "icon@"}]},
        {"name": "@"},
        {"name": "box", "children": [{"name": "title@"}]}]})");
    files_.Write("Prefab/ScorePage.json", R"({"name": "ScorePage",
        "components": [{"type": "ScorePage", "bonus": "bonus@"}], "children": [{"name": "bonus@"}]})");
    files_.Write("Prefab/TwinPage.json", R"({"name": "TwinPage", "children": [
        {"name": "a", "children": [{"name": "closeBtn@"}]}, {"name": "b", "children": [{"name": "closeBtn@"}]}]})");
    files_.Write("Prefab/Banner.json", R"({"name": "Banner"})");
    auto withCanvas = [](engine::Scene&) { GameObject::Create("Canvas"); };
    engine_.Scenes().Register(kFight, withCanvas);
    engine_.Scenes().Register(kUnlisted, withCanvas);
    // The canvas is looked up by the name "Canvas", so "CanvasRoot" counts as having none.
    engine_.Scenes().Register(kMerge, [](engine::Scene&) { GameObject::Create("CanvasRoot"); });
    UIManager::Instance();
    Enter(kFight);
    manager().RegisterScene(kFight);
  }
  // The manager goes while the journal is still set; afterwards the pointer is cleared, because
  // the journal it points to ends with the fixture.
  ~UIManagerTest() override {
    UIManager::SetInstance(nullptr);
    gJournal = nullptr;
  }

  static UIManager& manager() { return UIManager::Instance(); }
  // A failed load ends only this helper, not the test that called it.
  void Enter(const char* scene) { ASSERT_TRUE(engine_.Scenes().LoadSceneNow(scene)); }
  static GameObject* Canvas() { return UIManager::GetCanvas(); }
  // Returns the manager's own list and not a copy, so it changes with later pushes and pops. A
  // test that needs the earlier state must copy it.
  const UIManager::PageList& Listed() { return manager().scenePages[kFight]; }
  static ListenerPage* Listener(const std::string& tag) {
    auto* listener = GameObject::Create("listener " + tag)->AddComponent<ListenerPage>();
    listener->tag = tag;
    return listener;
  }
  // Entries are weak and turn false when their page is destroyed, so this can be less than the
  // size of the list.
  size_t LiveListed() {
    return std::count_if(Listed().begin(), Listed().end(), [](const auto& page) { return bool(page); });
  }
  // Counts objects in the active scene, so that an instance left behind or removed by a failed
  // call shows up.
  size_t SceneObjects() {
    size_t count = 0;
    for (GameObject* root : engine_.GetWorld().ActiveScene().GetRootGameObjects())
      root->Walk([&count](GameObject*) { ++count; });
    return count;
  }
  size_t Told(const std::string& line) const { return std::count(journal_.begin(), journal_.end(), line); }

  TempResources files_;
  // As a member it is set up before the constructor's body runs, so it also catches the lines of
  // the first scene load. Later tests clear it before the step they check.
  engine::LogCapture log_;
};

TEST_F(UIManagerTest, PushBindsTheAtChildrenHandsOverTheDataListsThePageAndTellsItsListeners) {
  ListenerPage* told = Listener("told");
  ListenerPage* other = Listener("other");
  // Only this registration matches both the page and the message. The next two differ in the page
  // name or in the message type and must stay silent.
  manager().AddUIListener("OptionsPage", UIMessageType::PushPage, *told);
  manager().AddUIListener("ScorePage", UIMessageType::PushPage, *other);
  manager().AddUIListener("OptionsPage", UIMessageType::PopPage, *other);

  OptionsPage* page = manager().PushPage<OptionsPage>({3, 4});
  ASSERT_NE(page, nullptr);
  GameObject* root = page->gameObject();
  EXPECT_EQ(root->parent(), Canvas());
  EXPECT_EQ(root->name(), "OptionsPage");
  EXPECT_EQ(page->closeBtn, root->Find("closeBtn@")->GetComponent<engine::Button>());  // an inherited field
  EXPECT_EQ(page->icon, root->Find("closeBtn@/icon@"));  // below another bound child
  EXPECT_EQ(page->title, nullptr);                       // its child has no Text
  std::vector<std::string> names;
  for (const auto& [name, child] : UIManager::CollectBoundChildren(root)) names.push_back(name);
  // The names come back without their "@", at any depth. "title" is listed although no field could
  // take it.
  EXPECT_EQ(names, (std::vector<std::string>{"closeBtn", "icon", "title"}));  // not "@"
  ASSERT_EQ(Listed().size(), 1u);
  EXPECT_EQ(Listed().back(), page);
  // The page has its data before any listener hears of the push.
  EXPECT_EQ(journal_, (Journal{"OptionsPage data 3 4", "told told PushPage OptionsPage"}));

  engine_.Frame();
  EXPECT_EQ(journal_.back(), "OptionsPage Start");  // the data came before the first frame
}

TEST_F(UIManagerTest, APageTheTemplateCarriesIsThePagePushed) {
  ScorePage* page = manager().PushPage<ScorePage>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->gameObject()->GetComponents<ScorePage>().size(), 1u);
  EXPECT_EQ(page->bonus, page->gameObject()->Find("bonus@"));
  EXPECT_EQ(manager().GetPage(), page);
}

TEST_F(UIManagerTest, APageClassNotRegisteredWithItsFieldsIsPushedUnboundAndSaysSo) {
  // The template is the one of OptionsPage, so there are "@" children to bind, but no field list
  // for this class. The page is pushed all the same, with its pointers left null.
  StrayPage* page = manager().PushPage<StrayPage>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->closeBtn, nullptr);
  EXPECT_TRUE(log_.Contains(LogLevel::Error,
                            "StrayPage is not registered with its fields, so the '@' children of "
                            "'OptionsPage(Clone)' stay unbound"));
}

TEST_F(UIManagerTest, ADuplicateAtNameFailsNamingItAndLeavesNoPageBehind) {
  try {
    manager().PushPage<TwinPage>();
    FAIL() << "the page was pushed";
  } catch (const PageError& e) {
    // Both children sit in different branches, "a" and "b", so names have to be unique over the
    // whole template and not just among siblings.
    EXPECT_STREQ(e.what(), "page 'TwinPage(Clone)': more than one child is named 'closeBtn@'");
  }
  EXPECT_TRUE(Listed().empty());
  // The half-made instance is destroyed with the frame, so the canvas is counted after it.
  engine_.Frame();
  EXPECT_EQ(Canvas()->ChildCount(), 0);
}

TEST_F(UIManagerTest, APageClassWithoutATemplatePathIsNotPushed) {
  // The class has no GetPrefabPath, yet the call still compiles: the lack is logged and null
  // returned.
  EXPECT_EQ(manager().PushPage<PlacedPage>(), nullptr);
  EXPECT_TRUE(
      log_.Contains(LogLevel::Error, "qorv error page PlacedPage don't have static GetPrefabPath method!"));
  EXPECT_EQ(Canvas()->ChildCount(), 0);
}

TEST_F(UIManagerTest, AMissingTemplateFailsNamingItsPath) {
  try {
    // A missing template throws, while a missing canvas or list only logs and returns null.
    // Callers have to expect both.
    manager().PushPage<LostPage>();
    FAIL() << "the page was pushed";
  } catch (const engine::AssetError& e) {
    EXPECT_STREQ(e.what(), "no template \"Prefab/LostPage\" in the built-in resources");
  }
  EXPECT_THROW(UIManager::InstantiateOnCanvas("Prefab/Nothing"), engine::AssetError);
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(Canvas()->ChildCount(), 0);
}

TEST_F(UIManagerTest, PopWithoutAnimationClosesTheTopOrTheNamedPageAtOnce) {
  ListenerPage* told = Listener("told");
  manager().AddUIListener("ScorePage", UIMessageType::PopPage, *told);
  manager().AddUIListener("OptionsPage", UIMessageType::PopPage, *told);
  OptionsPage* options = manager().PushPage<OptionsPage>();
  // A weak handle can be asked after the pop whether the object still exists; a plain pointer
  // could not.
  Weak<GameObject> scoreObject = manager().PushPage<ScorePage>()->gameObject();
  journal_.clear();

  manager().PopPage();
  // The page leaves the list within the call, but its object only goes with the next frame.
  EXPECT_EQ(manager().GetPage(), options);
  EXPECT_EQ(journal_, (Journal{"told told PopPage ScorePage"}));
  engine_.Frame();
  EXPECT_FALSE(scoreObject);

  Weak<GameObject> optionsObject = options->gameObject();
  manager().PopPage("OptionsPage");
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(Told("told told PopPage OptionsPage"), 1u);
  engine_.Frame();
  EXPECT_FALSE(optionsObject);
}

TEST_F(UIManagerTest, PopWithScaleShrinksThePageWithoutItsBackdropAndClosesItAfterwards) {
  ListenerPage* told = Listener("told");
  manager().AddUIListener("OptionsPage", UIMessageType::PopPage, *told);
  ScorePage* score = manager().PushPage<ScorePage>();
  OptionsPage* page = manager().PushPage<OptionsPage>();
  Weak<GameObject> root = page->gameObject();
  // The first child, "mask", counts as the backdrop.
  GameObject* backdrop = root->GetChild(0);

  // std::nullopt stands for the page on top.
  manager().PopPage(std::nullopt, PageAnimation::Scale);
  // The page stays listed while it shrinks, so this call finds it on top again. It must neither
  // start a second close nor take the score page below.
  manager().PopPage(std::nullopt, PageAnimation::Scale);  // a second tap in the same frame
  EXPECT_FALSE(backdrop->activeSelf());
  engine_.RunFrames(4);  // 0.09 s
  const float midway = root->localScale().x;
  EXPECT_GT(midway, 0.0f);
  EXPECT_LT(midway, 1.0f);
  EXPECT_EQ(manager().GetPage(), page);  // still listed while it shrinks

  // Ten frames in all, 10/45 or about 0.22 s, reach past the end of the tween.
  engine_.RunFrames(6);  // 0.22 s
  EXPECT_FALSE(root);
  EXPECT_EQ(manager().GetPage(), score);
  EXPECT_EQ(Told("told told PopPage OptionsPage"), 1u);  // however often it was tapped
}

TEST_F(UIManagerTest, PushWithScaleGrowsThePageAndShowsItsBackdropAtTheEnd) {
  OptionsPage* page = manager().PushPageWithAnimation<OptionsPage>(PageAnimation::Scale);
  GameObject* root = page->gameObject();
  GameObject* backdrop = root->GetChild(0);
  EXPECT_FALSE(backdrop->activeSelf());
  // The page has scale 0 as soon as the push returns, so it is never drawn at full size before it
  // grows.
  EXPECT_EQ(root->localScale().x, 0.0f);
  engine_.RunFrames(4);
  EXPECT_GT(root->localScale().x, 0.0f);
  EXPECT_LT(root->localScale().x, 1.0f);
  EXPECT_FALSE(backdrop->activeSelf());
  engine_.RunFrames(6);
  EXPECT_EQ(root->localScale().x, 1.0f);
  EXPECT_TRUE(backdrop->activeSelf());
}

// With two pages of one class open, the top one is the one that goes.
TEST_F(UIManagerTest, PoppingTheTopOfTwoSameNamedPagesClosesTheTopOne) {
  // Both pages have the same name, so closing by name alone could hit the lower one. The last two
  // checks show that its entry and its object both stayed.
  OptionsPage* lower = manager().PushPage<OptionsPage>();
  Weak<GameObject> upper = manager().PushPage<OptionsPage>()->gameObject();
  manager().PopPage();
  engine_.Frame();
  EXPECT_FALSE(upper);
  EXPECT_EQ(manager().GetPage(), lower);
  EXPECT_EQ(lower->gameObject()->parent(), Canvas());
}

// Two fast taps on one button open one page; another class still opens.
TEST_F(UIManagerTest, PushPageOnceReturnsTheOpenPageOfItsClassInsteadOfASecond) {
  OptionsPage* first = manager().PushPageOnce<OptionsPage>();
  ASSERT_NE(first, nullptr);
  // The second call returns the same pointer and adds nothing to the list.
  EXPECT_EQ(manager().PushPageOnce<OptionsPage>(), first);
  ScorePage* score = manager().PushPageOnce<ScorePage>();
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(Listed().size(), 2u);

  // The options page lies below the score page here, so a name can close a page that is not on
  // top.
  manager().PopPage("OptionsPage");
  engine_.Frame();
  OptionsPage* again = manager().PushPageOnce<OptionsPage>();
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(Listed().size(), 2u);  // the popped one is gone, the new one listed
}

// A failure logs its line and changes nothing.
struct FailureCase {
  const char* what;
  // Runs in a freshly loaded fight scene, before the state is noted and the log cleared, so its
  // own changes and lines do not count.
  std::function<void()> arrange;
  std::function<void()> act;
  LogLevel level;
  std::string line;
};

TEST_F(UIManagerTest, FailuresLogTheirLineAndChangeNothing) {
  auto nothing = [] {};
  auto pushOptions = [] { UIManager::Instance().PushPage<OptionsPage>(); };
  // Leaves the page alive and listed but under another object, so the list finds it and the canvas
  // does not.
  auto moveOptionsAway = [] {
    UIManager::Instance().PushPage<OptionsPage>()->gameObject()->SetParent(GameObject::Create("elsewhere"));
  };
  auto enterMerge = [this] { Enter(kMerge); };
  auto enterUnlisted = [this] { Enter(kUnlisted); };
  auto popTop = [] { UIManager::Instance().PopPage(); };
  const std::vector<FailureCase> cases = {
      {"pop of a page not listed", pushOptions, [] { UIManager::Instance().PopPage("GameOverPage"); },
       LogLevel::Error, "can't find the uipage by the name"},
      {"pop with no page open", nothing, popTop, LogLevel::Info, "current scene don't have any page"},
      {"pop in a scene without a list", enterUnlisted, popTop, LogLevel::Error,
       "can't find scene page info poppage"},
      {"pop of a page moved off the canvas", moveOptionsAway,
       [] { UIManager::Instance().PopPage("OptionsPage"); }, LogLevel::Error,
       "poppage can't find OptionsPage"},
      {"pop without a canvas", enterMerge, popTop, LogLevel::Error, "that scene don't have canvas"},
      {"push without a canvas", enterMerge,
       [] { EXPECT_EQ(UIManager::Instance().PushPage<OptionsPage>(), nullptr); }, LogLevel::Error,
       "that scene don't have canvas"},
      {"instantiate without a canvas", enterMerge,
       [] { EXPECT_EQ(UIManager::InstantiateOnCanvas("Prefab/Banner"), nullptr); }, LogLevel::Error,
       "that scene don't have canvas"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Loading the scene again destroys the pages of the round before but keeps their entries. The
    // second case therefore pops from a list with only a dead page in it, which counts as no page
    // open.
    Enter(kFight);
    c.arrange();
    // A copy, since Listed() gives the live list and would be compared with itself.
    const UIManager::PageList before = Listed();
    // Comparing the lists alone would miss a destroyed page, as both copies would hold the same
    // dead entry. The count of live pages catches that.
    const size_t live = LiveListed(), objects = SceneObjects();
    log_.Clear();
    c.act();
    EXPECT_TRUE(log_.Contains(c.level, c.line));
    // Destroyed objects go with the frame, so a wrongly closed page is only seen after it.
    engine_.Frame();
    EXPECT_EQ(Listed(), before);
    EXPECT_EQ(LiveListed(), live);
    EXPECT_EQ(SceneObjects(), objects);
  }
}

TEST_F(UIManagerTest, APushIntoASceneWithoutAListLeavesTheInstanceUnlistedOnTheCanvas) {
  Enter(kUnlisted);
  // The list is looked up last: the instance is made, bound and given its data before the push
  // fails. The caller gets null while the object stays on the canvas.
  EXPECT_EQ(manager().PushPage<OptionsPage>({1}), nullptr);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "can't find scene page info Prefab/OptionsPage"));
  GameObject* left = Canvas()->FindChild("OptionsPage");
  ASSERT_NE(left, nullptr);
  EXPECT_NE(left->GetComponent<OptionsPage>()->closeBtn, nullptr);
  EXPECT_EQ(journal_, (Journal{"OptionsPage data 1"}));
  // count() is used because indexing the map would create the very list whose absence is checked.
  EXPECT_EQ(manager().scenePages.count(kUnlisted), 0u);
}

TEST_F(UIManagerTest, InstantiateOnCanvasPlacesATemplateWithoutListingIt) {
  GameObject* banner = UIManager::InstantiateOnCanvas("Prefab/Banner");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->parent(), Canvas());
  EXPECT_TRUE(Listed().empty());
}

TEST_F(UIManagerTest, ListenersAreKeptOnceAndRemovingWhatIsNotRegisteredLogsWhy) {
  ListenerPage* told = Listener("told");
  manager().AddUIListener("OptionsPage", UIMessageType::PopPage, *told);
  // The repeat is logged and not stored, so one pop gives one message and one removal is enough.
  manager().AddUIListener("OptionsPage", UIMessageType::PopPage, *told);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "please do not register OptionsPage PopPage again"));
  manager().PushPage<OptionsPage>();
  manager().PopPage();
  EXPECT_EQ(Told("told told PopPage OptionsPage"), 1u);

  log_.Clear();
  // The name was never registered. The next removal has a known name but the wrong message type,
  // and gets the same kind of line.
  manager().RemoveUIListener("GameOverPage", UIMessageType::PopPage, *told);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "the PopPage don;t have GameOverPage registered"));
  manager().RemoveUIListener("OptionsPage", UIMessageType::PushPage, *told);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "the PushPage don;t have OptionsPage registered"));
  manager().RemoveUIListener("OptionsPage", UIMessageType::PopPage, *told);
  // Still the two errors from above: a removal that succeeds logs none.
  EXPECT_EQ(log_.Count(LogLevel::Error), 2u);
  // The page name stays known after its last listener has gone, so this failure names the listener
  // and not the page.
  manager().RemoveUIListener("OptionsPage", UIMessageType::PopPage, *told);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "ListenerPage don't registered PopPage OptionsPage"));

  journal_.clear();
  manager().PushPage<OptionsPage>();
  manager().PopPage();
  EXPECT_EQ(Told("told told PopPage OptionsPage"), 0u);
}

TEST_F(UIManagerTest, PagesOfALeftSceneAreSkippedOnTheNextVisitAndTheirListenersAreNotCalled) {
  manager().PushPage<OptionsPage>();
  manager().PushPage<ScorePage>();
  // Belongs to the fight scene and dies with it while still registered. The later push must pass
  // over it without a call.
  manager().AddUIListener("OptionsPage", UIMessageType::PushPage, *Listener("gone"));
  ListenerPage* kept = Listener("kept");
  // Moves the listener out of the scene, so it survives both loads and can show that living
  // listeners are still told.
  GameObject::DontDestroyOnLoad(kept->gameObject());
  manager().AddUIListener("OptionsPage", UIMessageType::PushPage, *kept);
  // Scene messages use the same registration, with the scene's name in place of a page name.
  manager().AddUIListener(kFight, UIMessageType::PushScene, *kept);

  Enter(kMerge);
  Enter(kFight);
  // Registering again tells the scene's listeners but does not empty the list, so the two dead
  // pages stay in it.
  manager().RegisterScene(kFight);  // as the loading page does on each visit
  EXPECT_EQ(Told("kept told PushScene StartScene"), 1u);
  EXPECT_EQ(Listed().size(), 2u);  // still listed, no longer alive
  EXPECT_EQ(manager().FindActivePage("ScorePage"), nullptr);
  EXPECT_EQ(manager().GetPage(), nullptr);
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "current scene don't have any page"));

  journal_.clear();
  // The new page shares its name with a dead entry; searches have to skip that one and return the
  // living page.
  OptionsPage* main = manager().PushPage<OptionsPage>();
  EXPECT_EQ(manager().GetPage(), main);
  EXPECT_EQ(manager().FindActivePage("OptionsPage"), main);
  EXPECT_EQ(manager().FindActivePage("ScorePage"), nullptr);
  EXPECT_EQ(manager().FindPage(kMerge, "OptionsPage"), nullptr);
  // No line of "gone" appears, and the push without arguments leaves "data" with no values.
  EXPECT_EQ(journal_, (Journal{"OptionsPage data", "kept told PushPage OptionsPage"}));
}

TEST_F(UIManagerTest, SceneChangesAreLogged) {
  // The first load, made after the manager: no scene was there before it.
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "Scenes: Replaced, StartScene"));
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "UIManager StartScene loaded mode is Single"));
  log_.Clear();
  Enter(kMerge);
  std::vector<std::string> lines;
  for (const auto& line : log_.Lines()) lines.push_back(line.text);
  // One scene change gives three lines in a fixed order: the old scene unloaded, the change
  // itself, the new scene loaded.
  EXPECT_EQ(lines, (std::vector<std::string>{"UIManager StartScene unloaded", "Scenes: StartScene, Game",
                                             "UIManager Game loaded mode is Single"}));
}

TEST_F(UIManagerTest, AFreshManagerAloneHearsTheSceneChanges) {
  UIManager::SetInstance(nullptr);  // the old one's listeners die with it
  UIManager::Instance();
  log_.Clear();
  Enter(kMerge);
  // Three lines are what one manager logs for one change. If the old one were still listening,
  // there would be more.
  EXPECT_EQ(log_.Count(LogLevel::Info), 3u);
}

}  // namespace
