#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/world.h"
#include "engine_fixture.h"
#include "recorder.h"

using engine::GameObject;
using engine::Weak;
using Journal = std::vector<std::string>;

namespace {

class ComponentTest : public EngineTest {};

TEST_F(ComponentTest, HooksRunInLifecycleOrder) {
  GameObject* o = GameObject::Create("o");
  o->AddComponent<Recorder>(&journal_, "r");
  EXPECT_EQ(journal_, (Journal{"r.Awake", "r.OnEnable"}));  // at once, before any frame

  engine_.Frame();
  engine_.Frame();
  GameObject::Destroy(o);
  engine_.Frame();
  EXPECT_EQ(journal_, (Journal{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate", "r.Update",
                               "r.LateUpdate", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(ComponentTest, InactiveObjectsGetNoUpdateAndStartWaitsForActivation) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child", parent);
  child->AddComponent<Recorder>(&journal_, "c");
  engine_.RunFrames(3);
  EXPECT_EQ(journal_, (Journal{"c.Awake"}));

  parent->SetActive(true);
  engine_.Frame();
  parent->SetActive(false);
  engine_.Frame();
  EXPECT_EQ(journal_,
            (Journal{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate", "c.OnDisable"}));
}

TEST_F(ComponentTest, DisabledComponentSkipsUpdatesButStaysAttached) {
  GameObject* o = GameObject::Create("o");
  auto* r = o->AddComponent<Recorder>(&journal_, "r");
  engine_.Frame();
  journal_.clear();
  r->SetEnabled(false);
  engine_.Frame();
  r->SetEnabled(true);
  engine_.Frame();
  EXPECT_EQ(journal_, (Journal{"r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"}));
  EXPECT_EQ(o->GetComponent<Recorder>(), r);
}

// A page opened by a button starts before the frame that opened it is
// drawn, so it never shows its template's placeholders; it updates from
// the next frame on.
TEST_F(ComponentTest, ComponentAddedDuringUpdateStartsBeforeTheFrameEndsAndUpdatesNextFrame) {
  struct Spawner : engine::Component {
    Journal* journal;
    explicit Spawner(Journal* j) : journal(j) {}
    void Update() override {
      if (!spawned) gameObject()->AddComponent<Recorder>(journal, "late");
      spawned = true;
    }
    bool spawned = false;
  };
  GameObject* o = GameObject::Create("o");
  o->AddComponent<Spawner>(&journal_);
  engine_.Frame();
  EXPECT_EQ(journal_, (Journal{"late.Awake", "late.OnEnable", "late.Start"}));
  journal_.clear();
  engine_.Frame();
  EXPECT_EQ(journal_, (Journal{"late.Update", "late.LateUpdate"}));
}

TEST_F(ComponentTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  struct Thrower : engine::Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  engine::LogCapture log;
  GameObject::Create("bad")->AddComponent<Thrower>();
  GameObject::Create("good")->AddComponent<Recorder>(&journal_, "g");
  engine_.Frame();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "boom"));
  EXPECT_EQ(journal_.back(), "g.LateUpdate");
}

TEST_F(ComponentTest, FindsComponentsOnSelfAndInChildren) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root);
  GameObject* b = GameObject::Create("b", root);
  auto* ra = a->AddComponent<Recorder>(&journal_, "a");
  auto* rb = b->AddComponent<Recorder>(&journal_, "b");
  EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), ra);
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rb);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
  EXPECT_EQ(engine_.GetWorld().FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(ra->TypeName(), "Recorder");
}

TEST_F(ComponentTest, FocusReachesComponentsOfActiveObjects) {
  GameObject::Create("on")->AddComponent<Recorder>(&journal_, "on");
  GameObject* off = GameObject::Create("off");
  off->AddComponent<Recorder>(&journal_, "off");
  off->SetActive(false);
  journal_.clear();
  engine_.SetFocus(false);
  engine_.SetFocus(false);  // no change, no second call
  engine_.SetFocus(true);
  EXPECT_EQ(journal_, (Journal{"on.FocusLost", "on.FocusGained"}));
}

// ---- destroy and weak handles --------------------------------------------

TEST_F(ComponentTest, DestroyIsDeferredToTheEndOfTheFrameAndSafeTwice) {
  GameObject* o = GameObject::Create("o");
  GameObject* child = GameObject::Create("child", o);
  child->AddComponent<Recorder>(&journal_, "child");
  Weak<GameObject> weak(o), weakChild(child);

  GameObject::Destroy(o);
  GameObject::Destroy(o);
  EXPECT_TRUE(weak);  // still there until the frame ends
  EXPECT_EQ(GameObject::FindInScenes("o"), o);
  engine_.Frame();
  EXPECT_FALSE(weak);
  EXPECT_FALSE(weakChild);
  EXPECT_EQ(GameObject::FindInScenes("o"), nullptr);
  EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "child.OnDestroy"), 1);

  // Through a handle, a destroyed object reads as null and destroying it again does nothing.
  GameObject::Destroy(weak.Get());
  engine_.Frame();
  EXPECT_EQ(engine_.GetWorld().ComponentCount(), 0u);
}

TEST_F(ComponentTest, DestroyingOneComponentLeavesTheObject) {
  GameObject* o = GameObject::Create("o");
  auto* r = o->AddComponent<Recorder>(&journal_, "r");
  Weak<Recorder> weak(r);
  GameObject::Destroy(r);
  engine_.Frame();
  EXPECT_FALSE(weak);
  EXPECT_TRUE(o->IsAlive());
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
}

TEST_F(ComponentTest, DestroyQueuedFromOnDestroyRunsInTheSameFrame) {
  struct Chain : engine::Component {
    GameObject* next = nullptr;
    void OnDestroy() override { GameObject::Destroy(next); }
  };
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  a->AddComponent<Chain>()->next = b;
  Weak<GameObject> wb(b);
  GameObject::Destroy(a);
  engine_.Frame();
  EXPECT_FALSE(wb);
}

TEST(WeakTest, ConvertsToBaseAndComparesByTarget) {
  Journal journal;  // outlives the engine, whose teardown still writes to it
  engine::Engine e;
  GameObject* o = GameObject::Create("o");
  auto* r = o->AddComponent<Recorder>(&journal, "r");
  Weak<Recorder> wr(r);
  Weak<engine::Component> wc = wr;
  EXPECT_EQ(wc.Get(), r);
  EXPECT_TRUE(wr == r);
  Weak<Recorder> empty;
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty.Get(), nullptr);
}

}  // namespace
