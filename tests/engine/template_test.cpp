/*
 * Parses JSON templates, builds object trees from them and checks the result, from transforms and
 * references to the order of hooks. The fixture registers two component types: one writes its
 * hooks into a journal shared by the test, the other has a field of each supported kind. Errors
 * are checked at two stages, since most mistakes are caught while parsing and a few only when an
 * instance is built. The last tests use the component registry and its value readers directly,
 * without a template.
 */
#include "engine/template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/world.h"
#include "engine_fixture.h"

namespace {

using engine::Color;
using engine::ComponentRegistry;
using engine::GameObject;
using engine::Template;
using engine::TemplateError;
using engine::Vector2;
using engine::Vector3;
using engine::Weak;
using Journal = std::vector<std::string>;

// Writes its hooks into a journal; Awake also shows what was bound by then.
struct Probe : engine::Component {
  explicit Probe(Journal* j) : journal(j) {}
  void Awake() override {
    // Gives "a.Awake->b" for a probe tagged a whose peer is tagged b. Reading the peer's tag here
    // shows that the peer was bound, and its own fields filled, before this hook ran.
    Note("Awake" + (peer ? "->" + peer->tag : ""));
    // Runs after the note, so this probe's Awake stands in the journal before any hook of the
    // object it shows.
    if (reveal) reveal->SetActive(true);
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const std::string& what) { journal->push_back(tag + "." + what); }

  // Not owned. The probes of a test write to the fixture's one journal, which is what makes their
  // hooks comparable in order.
  Journal* journal;
  std::string tag;
  Probe* peer = nullptr;
  GameObject* reveal = nullptr;  // shown from Awake
};

// The gap before Fast makes a value differ from its position in the list, so mixing the two up
// would show.
enum class Mode { Off, Slow, Fast = 5 };

// A field of every kind.
struct Widget : engine::Component {
  bool flag = false;
  int count = 0;
  float ratio = 0;
  std::string label;
  Vector2 size;
  Vector3 offset;
  Color tint;
  Mode mode = Mode::Off;
  GameObject* target = nullptr;
  Weak<GameObject> weakTarget;
  Probe* probe = nullptr;
  Weak<Probe> weakProbe;
  std::shared_ptr<engine::TextAsset> text;
  float fill = 0;
  // Registered as a property, so a template value goes through this check. The exception can only
  // come when an instance is built, and its text becomes the end of the template error.
  void SetFill(float f) {
    if (f < 0) throw std::invalid_argument("fill below 0");
    fill = f;
  }
  Mode speed = Mode::Off;
  void SetSpeed(Mode m) { speed = m; }
};

class TemplateTest : public EngineTest {
 protected:
  TemplateTest() {
    // A probe needs the journal in its constructor, so it is registered with a function that
    // creates it. Widget can be made without arguments and needs none.
    ComponentRegistry::Register<Probe>("Probe",
                                       [this](GameObject& o) { return o.AddComponent<Probe>(&journal_); })
        .Field("tag", &Probe::tag)
        .Field("peer", &Probe::peer)
        .Field("reveal", &Probe::reveal);
    engine::EnumNames<Mode> modes = {{"Off", Mode::Off}, {"Slow", Mode::Slow}, {"Fast", Mode::Fast}};
    ComponentRegistry::Register<Widget>("Widget")
        .Field("flag", &Widget::flag)
        .Field("count", &Widget::count)
        .Field("ratio", &Widget::ratio)
        .Field("label", &Widget::label)
        .Field("size", &Widget::size)
        .Field("offset", &Widget::offset)
        .Field("tint", &Widget::tint)
        .Field("mode", &Widget::mode, modes)
        .Field("target", &Widget::target)
        .Field("weakTarget", &Widget::weakTarget)
        .Field("probe", &Widget::probe)
        .Field("weakProbe", &Widget::weakProbe)
        .Field("text", &Widget::text)
        .Property("fill", &Widget::SetFill)
        .Property("speed", &Widget::SetSpeed, modes);
  }
  // The loader is set through a static call and would otherwise stay in place for later tests,
  // including one whose captured locals are gone.
  ~TemplateTest() override { ComponentRegistry::SetAssetLoader(nullptr); }

  static std::shared_ptr<Template> Parse(const std::string& json) {
    return Template::Parse("Prefab/Test", json);
  }

  // Counts the objects in the active scene, inactive ones included if the walk visits them, by
  // walking down from each root. Comparing the number before and after a failed build shows
  // whether any object was left.
  size_t ObjectCount() {
    size_t n = 0;
    for (GameObject* root : engine_.GetWorld().ActiveScene().GetRootGameObjects())
      root->Walk([&](GameObject*) { ++n; });
    return n;
  }
};

// Compares with a tolerance, for positions and angles that went through scaling or rotation and
// may be slightly off the exact value.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// One template uses nearly every key, so a fault in reading or applying any of them shows up here.
// The paths in its Widget are relative to the node that carries the component: "bg/title" goes
// down from the root and "." is the root itself.
TEST_F(TemplateTest, InstanceCarriesNamesFlagsTransformsRectsFieldsAndOrder) {
  auto t = Parse(R"({"name":"Panel","layer":5,"position":[1,2,3],"rotation":[0,0,90],"scale":[2,2,1],
    "components":[{"type":"Widget","flag":true,"count":-7,"ratio":0.25,"label":"你好","size":[3,4],
                   "offset":[1,2,3],"tint":"#ff000080","mode":"Fast","fill":0.5,"speed":1,
                   "target":"bg/title","weakTarget":".","probe":"bg/title","weakProbe":"bg/title","text":null}],
    "children":[
      {"name":"bg","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"pivot":[0,1],"anchoredPosition":[5,6],"sizeDelta":[-10,-20]},
       "children":[{"name":"title","active":false,"components":[{"type":"Probe","tag":"t","enabled":false}]},
                   {"name":"icon"}]},
      {"name":"bg2"}]})");
  GameObject* root = t->Instantiate();

  EXPECT_EQ(root->name(), "Panel(Clone)");
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(root->scene(), &engine_.GetWorld().ActiveScene());
  EXPECT_EQ(root->localPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(root->localEulerAngles(), (Vector3{0, 0, 90}));
  EXPECT_EQ(root->localScale(), (Vector3{2, 2, 1}));
  // Only a node with a "rect" key gets a rect transform; the root has a plain position and
  // therefore none.
  EXPECT_EQ(root->rectTransform(), nullptr);
  ASSERT_EQ(root->ChildCount(), 2);
  EXPECT_EQ(root->GetChild(0)->name(), "bg");
  EXPECT_EQ(root->GetChild(1)->name(), "bg2");

  GameObject* bg = root->GetChild(0);
  ASSERT_NE(bg->rectTransform(), nullptr);
  EXPECT_EQ(bg->rectTransform()->anchorMin(), (Vector2{0, 0}));
  EXPECT_EQ(bg->rectTransform()->anchorMax(), (Vector2{1, 1}));
  EXPECT_EQ(bg->rectTransform()->pivot(), (Vector2{0, 1}));
  EXPECT_EQ(bg->rectTransform()->anchoredPosition(), (Vector2{5, 6}));
  EXPECT_EQ(bg->rectTransform()->sizeDelta(), (Vector2{-10, -20}));
  ASSERT_EQ(bg->ChildCount(), 2);
  GameObject* title = bg->GetChild(0);
  EXPECT_EQ(title->name(), "title");
  EXPECT_FALSE(title->activeSelf());
  EXPECT_EQ(bg->GetChild(1)->name(), "icon");
  EXPECT_TRUE(bg->GetChild(1)->activeInHierarchy());

  auto* w = root->GetComponent<Widget>();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->flag);
  EXPECT_EQ(w->count, -7);
  EXPECT_FLOAT_EQ(w->ratio, 0.25f);
  EXPECT_EQ(w->label, "你好");
  EXPECT_EQ(w->size, (Vector2{3, 4}));
  EXPECT_EQ(w->offset, (Vector3{1, 2, 3}));
  // The last two hex digits are alpha: 0x80 is 128, so the channel is 128 / 255.
  EXPECT_EQ(w->tint, (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(w->mode, Mode::Fast);
  EXPECT_FLOAT_EQ(w->fill, 0.5f);
  // The file gives the number 1 here and the name "Fast" for mode. Both forms are accepted, and 1
  // is the value of Slow.
  EXPECT_EQ(w->speed, Mode::Slow);
  EXPECT_EQ(w->target, title);
  EXPECT_EQ(w->weakTarget.Get(), root);
  auto* probe = title->GetComponent<Probe>();
  // The path names a node, but the field is a Probe pointer, so binding looks up the component on
  // that node.
  EXPECT_EQ(w->probe, probe);
  EXPECT_EQ(w->weakProbe.Get(), probe);
  EXPECT_EQ(w->text, nullptr);
  EXPECT_EQ(probe->tag, "t");
  EXPECT_FALSE(probe->enabled());
}

// The target path "b/../b/c" goes down, back up and down again, and must end at the same node as
// "b/c". Two instances of one template must each point into their own tree, never into the
// other's.
TEST_F(TemplateTest, EachInstanceIsItsOwnTreeWithItsOwnReferences) {
  auto t = Parse(R"({"name":"a","components":[{"type":"Widget","target":"b/../b/c"}],
                     "children":[{"name":"b","children":[{"name":"c"}]}]})");
  GameObject* first = t->Instantiate();
  GameObject* second = t->Instantiate();
  EXPECT_EQ(first->GetComponent<Widget>()->target, first->Find("b/c"));
  EXPECT_EQ(second->GetComponent<Widget>()->target, second->Find("b/c"));
  EXPECT_NE(first->Find("b/c"), second->Find("b/c"));
}

TEST_F(TemplateTest, ReferencesResolveAgainstTheWholeTreeBeforeAnyAwake) {
  // "a" refers forward to a later node and "b" back up to its parent.
  auto t = Parse(R"({"name":"root","components":[{"type":"Probe","tag":"a","peer":"kid"}],
    "children":[{"name":"kid","components":[{"type":"Probe","tag":"b","peer":".."}]},
                {"name":"off","active":false,"components":[{"type":"Probe","tag":"c","peer":"../kid"}]}]})");
  t->Instantiate();
  // Each component gets Awake and OnEnable together before the next one wakes, parents before
  // children. The probe on the inactive node still gets its Awake, but no OnEnable.
  EXPECT_EQ(journal_, (Journal{"a.Awake->b", "a.OnEnable", "b.Awake->a", "b.OnEnable", "c.Awake->b"}));
  journal_.clear();
  engine_.Frame();
  // Start waits for the first frame and skips c, whose node is inactive.
  EXPECT_EQ(journal_, (Journal{"a.Start", "b.Start"}));
}

// The first probe activates a hidden sibling tree from inside its own Awake, while the new
// instance is still being woken. The hidden probe must not get its OnEnable first, nor a second
// Awake when its turn comes.
TEST_F(TemplateTest, NodeShownFromAnAwakeStillWakesBeforeItsEnable) {
  auto t = Parse(R"({"name":"root","components":[{"type":"Probe","tag":"a","reveal":"hidden"}],
    "children":[{"name":"hidden","active":false,"components":[{"type":"Probe","tag":"h"}]}]})");
  t->Instantiate();
  EXPECT_EQ(journal_, (Journal{"a.Awake", "a.OnEnable", "h.Awake", "h.OnEnable"}));
}

TEST_F(TemplateTest, InstantiateUnderParentKeepsLocalOrWorldPlacement) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalScale({2, 2, 2});
  // Takes sibling index 0, so the instances that follow must be appended at 1 and 2.
  GameObject::Create("first", parent);
  auto t = Parse(R"({"name":"n","position":[1,2,3]})");

  GameObject* local = t->Instantiate(parent, false);
  EXPECT_EQ(local->parent(), parent);
  EXPECT_EQ(local->GetSiblingIndex(), 1);
  EXPECT_EQ(local->localPosition(), (Vector3{1, 2, 3}));
  // The parent stands at x 10 with scale 2, so local (1, 2, 3) lands at (10 + 2 * 1, 2 * 2, 2 * 3)
  // = (12, 4, 6).
  ExpectNear(local->position(), {12, 4, 6});

  GameObject* world = t->Instantiate(parent, true);
  EXPECT_EQ(world->parent(), parent);
  EXPECT_EQ(world->GetSiblingIndex(), 2);
  ExpectNear(world->position(), {1, 2, 3});
  // With true, the template's position is taken as a world position and converted: x becomes (1 -
  // 10) / 2 = -4.5, y 2 / 2 = 1 and z 3 / 2 = 1.5. The world scale stays 1 although the parent's
  // is 2.
  ExpectNear(world->localPosition(), {-4.5f, 1, 1.5f});
  ExpectNear(world->lossyScale(), {1, 1, 1});
}

// Builds a single node of a template without the rest. The path "../../body" climbs from bullet
// over hand to hero, so it resolves when the whole template is parsed, yet it points outside the
// part. Such a reference is left empty and does not make the call fail, while "tip" inside the
// part is bound to the copy.
TEST_F(TemplateTest, APartIsOneNodeWithItsSubtreeAndItsOwnReferences) {
  auto t = Parse(R"({"name":"hero","children":[
    {"name":"hand","position":[1,0,0],"children":[
      {"name":"bullet","position":[0,2,0],"active":false,
       "components":[{"type":"Widget","target":"tip","weakTarget":"../../body","count":3}],
       "children":[{"name":"tip"}]}]},
    {"name":"body"}]})");
  GameObject* holder = GameObject::Create("holder");
  GameObject* copy = t->InstantiatePart("hand/bullet", holder);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "bullet(Clone)");
  EXPECT_EQ(copy->parent(), holder);
  EXPECT_EQ(copy->localPosition(), (Vector3{0, 2, 0}));
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->ChildCount(), 1) << "its subtree, not the body after it";
  auto* widget = copy->GetComponent<Widget>();
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->count, 3);
  EXPECT_EQ(widget->target, copy->FindChild("tip"));
  EXPECT_FALSE(widget->weakTarget) << "a node outside the part";

  // An unknown path gives null and adds nothing to the holder, whose child count stays 1.
  EXPECT_EQ(t->InstantiatePart("bullet", holder), nullptr) << "paths start below the root";
  EXPECT_EQ(t->InstantiatePart("hand/gun", holder), nullptr);
  EXPECT_EQ(holder->ChildCount(), 1);
}

TEST_F(TemplateTest, InstantiateAtPositionAndRotationPlacesTheRoot) {
  auto t = Parse(R"({"name":"n","position":[1,1,1],"children":[{"name":"c","position":[0,0,1]}]})");
  // The arguments replace the root's own position (1, 1, 1); they are not added to it.
  GameObject* root = t->Instantiate({5, 0, 0}, engine::Quaternion::Euler({0, 90, 0}));
  EXPECT_EQ(root->parent(), nullptr);
  ExpectNear(root->position(), {5, 0, 0});
  ExpectNear(root->localEulerAngles(), {0, 90, 0});
  // A turn of 90 degrees about y carries the child's offset (0, 0, 1) to (1, 0, 0), so it ends at
  // 5 + 1 = 6 on x.
  ExpectNear(root->Find("c")->position(), {6, 0, 0});
}

// The top node of a scene file is only a wrapper. The probe on Canvas reaches Camera through
// "../Camera", a path across that wrapper, so references have to be bound while the children still
// share a parent.
TEST_F(TemplateTest, SceneFileChildrenBecomeRootsInOrderWithTheirComponentsStarted) {
  auto t = Parse(R"({"name":"Scene","children":[
    {"name":"Canvas","components":[{"type":"Probe","tag":"c","peer":"../Camera"}]},
    {"name":"Camera","position":[0,0,-2],"components":[{"type":"Probe","tag":"m"}],
     "children":[{"name":"lens"}]}]})");
  std::vector<GameObject*> roots = engine::InstantiateSceneRoots(*t);
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->name(), "Canvas");
  EXPECT_EQ(roots[1]->parent(), nullptr);
  ExpectNear(roots[1]->position(), {0, 0, -2});
  EXPECT_NE(roots[1]->Find("lens"), nullptr);
  // Runs the Start hooks, and the roots are listed only after it, when nothing of the wrapper may
  // remain.
  engine_.Frame();
  std::vector<std::string> names;
  for (GameObject* root : engine_.GetWorld().ActiveScene().GetRootGameObjects())
    names.push_back(root->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Canvas", "Camera"})) << "the scene node itself leaves nothing";
  EXPECT_EQ(journal_, (Journal{"c.Awake->m", "c.OnEnable", "m.Awake", "m.OnEnable", "c.Start", "m.Start"}));
}

// Under a hidden parent the instance wakes at once, but its OnEnable waits until the parent is
// shown. Awake must not run again at that point.
TEST_F(TemplateTest, InactiveParentGivesAwakeButNoEnableUntilShown) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  auto t = Parse(R"({"name":"n","components":[{"type":"Probe","tag":"p"}]})");
  t->Instantiate(parent, true);
  EXPECT_EQ(journal_, (Journal{"p.Awake"}));
  parent->SetActive(true);
  EXPECT_EQ(journal_, (Journal{"p.Awake", "p.OnEnable"}));
}

// Every mistake that can be seen in the file is reported by Parse.
TEST_F(TemplateTest, BadTemplatesFailAtLoadNamingTemplateAndNode) {
  // Wraps one component in a node two levels below the root, so an error has to give the full path
  // root/bg/closeBtn@ and not just the node's name.
  auto button = [](const std::string& component) {
    return R"({"name":"root","children":[{"name":"bg","children":[{"name":"closeBtn@","components":[)" +
           component + "]}]}]}";
  };
  const std::string at = "template 'Prefab/Test': node 'root/bg/closeBtn@': ";
  struct Case {
    std::string json;
    std::string message;
  };
  // The path cases fail for different reasons: from closeBtn@, "../title" looks for a child that
  // bg lacks, while "../../.." climbs over bg and root and out of the tree. A node without a
  // usable name is shown by its index among its siblings, as in root/[1].
  const std::vector<Case> cases = {
      {button(R"({"type":"Buton"})"), at + "unknown component type 'Buton'"},
      {button(R"({"type":"Widget","colr":1})"), at + "component 'Widget': unknown field 'colr'"},
      {button(R"({"type":"Widget","flag":"yes"})"),
       at + "component 'Widget': field 'flag': expected true or false"},
      {button(R"({"type":"Widget","count":1.5})"),
       at + "component 'Widget': field 'count': expected an integer"},
      {button(R"({"type":"Widget","tint":"#ff00"})"),
       at + "component 'Widget': field 'tint': expected a colour: [r, g, b, a] in 0..1, \"#rrggbb\" or "
            "\"#rrggbbaa\""},
      {button(R"({"type":"Widget","mode":"Medium"})"),
       at + "component 'Widget': field 'mode': unknown name 'Medium' (one of Off, Slow, Fast)"},
      {button(R"({"type":"Widget","target":"../title"})"),
       at + "component 'Widget': field 'target': node path '../title' resolves to nothing"},
      {button(R"({"type":"Widget","probe":"../../.."})"),
       at + "component 'Widget': field 'probe': node path '../../..' leaves the template"},
      {button(R"({"type":"Widget","target":7})"),
       at + "component 'Widget': field 'target': expected a node path"},
      {button(R"({"type":"Widget","text":"no/such/file"})"),
       at + "component 'Widget': field 'text': asset 'no/such/file' (TextAsset) not found"},
      {button(R"({"type":"Widget","enabled":1})"),
       at + "component 'Widget': field 'enabled': expected true or false"},
      {button(R"({"flag":true})"), at + "components[0]: 'type' must be a string"},
      {R"({"name":"root","children":[{"name":"bg","postion":[0,0,0]}]})",
       "template 'Prefab/Test': node 'root/bg': unknown key 'postion'"},
      {R"({"name":"root","children":[{"name":"a"},{"active":true}]})",
       "template 'Prefab/Test': node 'root/[1]': 'name' must be a string"},
      {R"({"name":"root","layer":40})",
       "template 'Prefab/Test': node 'root': 'layer': expected a layer 0..31"},
      {R"({"name":"root","scale":[1,1]})",
       "template 'Prefab/Test': node 'root': 'scale': expected [x, y, z]"},
      {R"({"name":"root","rect":{"anchorMin":[0,0],"size":[1,1]}})",
       "template 'Prefab/Test': node 'root': 'rect': unknown key 'size'"},
      {R"({"name":"root","rect":{},"position":[1,0,0]})",
       "template 'Prefab/Test': node 'root': 'position': a rect node is placed by rect.anchoredPosition"},
      {R"([1,2])", "template 'Prefab/Test': node '(root)': expected a node object"},
  };
  for (const Case& c : cases) {
    try {
      Parse(c.json);
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const TemplateError& e) {
      // The whole text is compared, so a change to any wording or to the order of its parts has to
      // be made here too.
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST_F(TemplateTest, MalformedJsonFailsAtLoad) {
  // The brackets are balanced, so only the nesting of 60000 levels is wrong. It must end in the
  // same kind of error as broken syntax, not exhaust the stack.
  const std::string deep =
      R"({"name":"root","children":)" + std::string(60000, '[') + std::string(60000, ']') + "}";
  for (const std::string& text : {std::string(R"({"name":"root",)"), deep}) {
    try {
      Parse(text);
      FAIL();
    } catch (const TemplateError& e) {
      // A match at position 0 means the message starts with this text; what follows it is left
      // open.
      EXPECT_EQ(std::string(e.what()).rfind("template 'Prefab/Test': malformed JSON: ", 0), 0u) << e.what();
    }
  }
}

// What can only fail while building leaves nothing behind and runs no hook.
TEST_F(TemplateTest, FailedInstanceIsDiscardedWholeBeforeAnyHook) {
  struct Case {
    std::string json;
    std::string message;
  };
  // Both templates pass Parse. In the first, the path leads to a real node that merely has no
  // Probe; in the second, the setter refuses -1. Probes stand before and after the failing node,
  // so a hook run too early would reach the journal.
  const std::vector<Case> cases = {
      {R"({"name":"root","components":[{"type":"Probe","tag":"r"}],
           "children":[{"name":"bg","components":[{"type":"Probe","tag":"b"}]},
                       {"name":"btn","components":[{"type":"Widget","probe":"../icon/deep"}]},
                       {"name":"icon","components":[{"type":"Probe","tag":"i"}],"children":[{"name":"deep"}]}]})",
       "template 'Prefab/Test': node 'root/btn': component 'Widget': field 'probe': node '../icon/deep' has "
       "no Probe"},
      {R"({"name":"root","components":[{"type":"Probe","tag":"r"}],
           "children":[{"name":"bar","components":[{"type":"Widget","fill":-1}]}]})",
       "template 'Prefab/Test': node 'root/bar': component 'Widget': field 'fill': fill below 0"},
  };
  GameObject* parent = GameObject::Create("parent");
  for (const Case& c : cases) {
    auto t = Parse(c.json);
    // Taken after parsing and before building, so the parent object counts on both sides.
    const size_t objects = ObjectCount(), components = engine_.GetWorld().ComponentCount();
    for (bool underParent : {false, true}) {
      try {
        underParent ? t->Instantiate(parent) : t->Instantiate();
        ADD_FAILURE() << "no error for " << c.json;
      } catch (const TemplateError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
      }
      EXPECT_EQ(ObjectCount(), objects);
      EXPECT_EQ(engine_.GetWorld().ComponentCount(), components);
      EXPECT_EQ(parent->ChildCount(), 0);
    }
    // A frame gives hooks that were merely put off a chance to run; the journal must still be
    // empty.
    engine_.Frame();
    EXPECT_EQ(journal_, Journal{});
  }
}

// While a hold exists, new components are created but not woken. Holds nest, and the end of the
// inner one wakes nothing.
TEST_F(TemplateTest, AwakeHoldWakesOnlyWhenTheOutermostHoldEndsAndDiscardRunsNoHook) {
  engine::World& world = engine_.GetWorld();
  GameObject* kept = GameObject::Create("kept");
  GameObject* dropped = GameObject::Create("dropped");
  {
    engine::AwakeHold outer(world);
    // The tag is set after the component was added. Without the hold, Awake would already have run
    // and written an empty tag.
    kept->AddComponent<Probe>(&journal_)->tag = "k";
    {
      engine::AwakeHold inner(world);
      dropped->AddComponent<Probe>(&journal_)->tag = "d";
    }
    EXPECT_EQ(journal_, Journal{});
    // Removes the object while its probe is still waiting to wake, so d appears nowhere in the
    // journal, not even with OnDestroy.
    world.DiscardNow(dropped);
    kept->AddComponent<Probe>(&journal_)->tag = "k2";
  }
  EXPECT_EQ(journal_, (Journal{"k.Awake", "k.OnEnable", "k2.Awake", "k2.OnEnable"}));
  EXPECT_EQ(GameObject::FindInScenes("dropped"), nullptr);
  // The two probes on the kept object are left.
  EXPECT_EQ(world.ComponentCount(), 2u);
}

// The outer tree is being woken when Spawner builds another tree from its Awake. The inner probe
// has to finish Awake and OnEnable before Instantiate returns, so that the spawner can use it at
// once, while the outer probe o still waits its turn.
TEST_F(TemplateTest, TemplateInstantiatedFromAnAwakeWakesInsideIt) {
  struct Spawner : engine::Component {
    std::shared_ptr<Template> inner;
    Journal* journal = nullptr;
    void Awake() override {
      journal->push_back("spawner.Awake");
      inner->Instantiate(gameObject());
      journal->push_back("spawner.Awake done");
    }
  };
  auto inner = Parse(R"({"name":"inner","components":[{"type":"Probe","tag":"i"}]})");
  ComponentRegistry::Register<Spawner>("Spawner", [&](GameObject& o) {
    auto* s = o.AddComponent<Spawner>();
    s->inner = inner;
    s->journal = &journal_;
    return s;
  });
  Parse(R"({"name":"outer","components":[{"type":"Spawner"},{"type":"Probe","tag":"o"}]})")->Instantiate();
  EXPECT_EQ(journal_, (Journal{"spawner.Awake", "i.Awake", "i.OnEnable", "spawner.Awake done", "o.Awake",
                               "o.OnEnable"}));
}

// The loader records each request with the type the field asks for. Two instances but a single
// request show that the asset is loaded with the template and shared by its instances.
TEST_F(TemplateTest, AssetFieldsLoadThroughTheRegistrysLoaderOnceAtParse) {
  std::vector<std::string> asked;
  auto asset = std::make_shared<engine::TextAsset>("hello");
  ComponentRegistry::SetAssetLoader(
      [&](const std::string& path, std::type_index type) -> std::shared_ptr<engine::Asset> {
        asked.push_back(path + (type == typeid(engine::TextAsset) ? ":TextAsset" : ":other"));
        return path == "ui/panel" ? asset : nullptr;
      });
  auto t = Parse(R"({"name":"n","components":[{"type":"Widget","text":"ui/panel"}]})");
  GameObject* a = t->Instantiate();
  GameObject* b = t->Instantiate();
  EXPECT_EQ(a->GetComponent<Widget>()->text, asset);
  EXPECT_EQ(b->GetComponent<Widget>()->text, asset);
  EXPECT_EQ(asked, (std::vector<std::string>{"ui/panel:TextAsset"}));
}

// ---- registry and value forms ------------------------------------------

TEST(ComponentRegistryValues, ColoursReadAsFloatArraysOrHex) {
  struct Case {
    const char* json;
    Color expected;
  };
  // Six hex digits leave alpha at 1, and eight set it. Upper and lower case digits are both read.
  const std::vector<Case> good = {
      {R"("#ff000080")", {1, 0, 0, 128 / 255.0f}},
      {R"("#00FF00")", {0, 1, 0, 1}},
      {R"("#1a2b3cff")", {0x1a / 255.0f, 0x2b / 255.0f, 0x3c / 255.0f, 1}},
      {R"([0.1, 0.2, 0.3, 0.4])", {0.1f, 0.2f, 0.3f, 0.4f}},
      {R"([0, 1, 0, 1])", {0, 1, 0, 1}},
  };
  for (const Case& c : good) {
    Color out{};
    engine::ReadJson(nlohmann::json::parse(c.json), out);
    EXPECT_EQ(out, c.expected) << c.json;
  }
  // Covers wrong digit counts, a missing #, digits that are not hex, three channels instead of
  // four, channels outside 0 to 1, and values of the wrong type.
  for (const char* bad : {R"("#12345")", R"("ff0000")", R"("#gg0000")", R"("#ff0000ff00")", R"([1, 0, 0])",
                          R"([255, 0, 0, 255])", R"([0, 0, -0.5, 1])", R"([0, "0", 0, 1])", "7", "null"}) {
    Color out{};
    EXPECT_THROW(engine::ReadJson(nlohmann::json::parse(bad), out), engine::FieldError) << bad;
  }
}

TEST(ComponentRegistryValues, NumbersVectorsAndEnumsAreStrict) {
  // The value is only there to choose the overload of ReadJson by its type; what is read into it
  // is dropped.
  auto fails = [](auto value, const char* json) {
    try {
      engine::ReadJson(nlohmann::json::parse(json), value);
      return false;
    } catch (const engine::FieldError&) {
      return true;
    }
  };
  EXPECT_TRUE(fails(0, "1.5"));
  // An int ends at 2147483647, so 3000000000 must be refused and not wrapped to another number.
  // The lowest int, -2147483648, is still accepted further down.
  EXPECT_TRUE(fails(0, "3000000000"));
  EXPECT_TRUE(fails(0, "-3000000000"));
  EXPECT_TRUE(fails(0, "true"));
  EXPECT_TRUE(fails(0.0f, R"("1")"));
  EXPECT_TRUE(fails(false, "0"));
  EXPECT_TRUE(fails(std::string(), "5"));
  EXPECT_TRUE(fails(Vector2{}, "[1]"));
  EXPECT_TRUE(fails(Vector2{}, "[1, 2, 3]"));
  EXPECT_TRUE(fails(Vector3{}, R"([1, "a", 3])"));
  EXPECT_TRUE(fails(Vector3{}, R"({"x": 1})"));

  int i = 0;
  engine::ReadJson(nlohmann::json::parse("-2147483648"), i);
  EXPECT_EQ(i, -2147483648);
  float f = 0;
  // A whole number is fine for a float field, although 1.5 is refused for an int.
  engine::ReadJson(nlohmann::json::parse("3"), f);
  EXPECT_EQ(f, 3.0f);
  Vector3 v;
  engine::ReadJson(nlohmann::json::parse("[1, -2.5, 3e2]"), v);
  EXPECT_EQ(v, (Vector3{1, -2.5f, 300}));

  const std::vector<std::pair<std::string, int>> names = {{"Always", 0}, {"Cache", 1}, {"RealTime", 2}};
  // Names match by exact case. A number must be an integer equal to one of the listed values, so 3
  // and 1.0 both fail.
  EXPECT_EQ(engine::ReadEnum(nlohmann::json("Cache"), names), 1);
  EXPECT_EQ(engine::ReadEnum(nlohmann::json(2), names), 2);
  for (const char* bad : {R"("cache")", "3", "-1", "1.0", "true"})
    EXPECT_THROW(engine::ReadEnum(nlohmann::json::parse(bad), names), engine::FieldError) << bad;
}

struct Plain : engine::Component {
  int value = 0;
  GameObject* node = nullptr;
  Plain* other = nullptr;
};
struct OtherPlain : engine::Component {};

class ComponentRegistryTest : public EngineTest {};

// One name stands for one class and one class for one name. Registering the same pair again drops
// the earlier fields but keeps the type object, so a pointer from Find stays usable.
TEST_F(ComponentRegistryTest, RegistrationIsFoundByNameAndClassAndStartsOverWhenRepeated) {
  ComponentRegistry::Register<Plain>("Plain").Field("value", &Plain::value);
  const engine::ComponentType* type = ComponentRegistry::Find("Plain");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(ComponentRegistry::Find(typeid(Plain)), type);
  EXPECT_NE(type->FindField("value"), nullptr);
  GameObject* o = GameObject::Create("o");
  EXPECT_EQ(type->AddTo(*o)->TypeName(), "Plain");

  ComponentRegistry::Register<Plain>("Plain").Field("node", &Plain::node);
  EXPECT_EQ(ComponentRegistry::Find("Plain"), type);
  EXPECT_EQ(type->FindField("value"), nullptr);
  EXPECT_NE(type->FindField("node"), nullptr);

  // Both directions are refused: a second class under a taken name, and a second name for a
  // registered class.
  EXPECT_THROW(ComponentRegistry::Register<OtherPlain>("Plain"), std::logic_error);
  EXPECT_THROW(ComponentRegistry::Register<Plain>("Plain2"), std::logic_error);
  EXPECT_EQ(ComponentRegistry::Find("Nope"), nullptr);
}

// Assigns a reference from an object found in some other way than a template path. The result
// tells whether the field can hold a reference, not whether something was found.
TEST_F(ComponentRegistryTest, ReferencesCanBeAssignedByFieldNameOutsideTemplates) {
  ComponentRegistry::Register<Plain>("Plain")
      .Field("value", &Plain::value)
      .Field("node", &Plain::node)
      .Field("other", &Plain::other);
  const engine::ComponentType* type = ComponentRegistry::Find("Plain");
  GameObject* page = GameObject::Create("page");
  GameObject* child = GameObject::Create("other@", page);
  GameObject* bare = GameObject::Create("bare@", page);
  auto* p = page->AddComponent<Plain>();
  auto* c = child->AddComponent<Plain>();

  EXPECT_TRUE(type->AssignReference(*p, "node", child));
  EXPECT_EQ(p->node, child);
  EXPECT_TRUE(type->AssignReference(*p, "other", child));
  // The field is a Plain pointer, so the object given is searched for its Plain component.
  EXPECT_EQ(p->other, c);
  EXPECT_TRUE(type->AssignReference(*p, "other", bare));
  // The bare object has no Plain, so the call succeeds and clears the pointer set just before.
  EXPECT_EQ(p->other, nullptr);
  // A plain int field and an unknown name both give false, with no exception.
  EXPECT_FALSE(type->AssignReference(*p, "value", child));
  EXPECT_FALSE(type->AssignReference(*p, "missing", child));
}

}  // namespace
