/*
 * Checks when scenes are swapped, what outlives the swap and who is told. The fixture registers
 * two small scenes whose Recorder components write to a shared journal, and listeners on the load
 * and unload events write there too, so one list shows the order across objects and events.
 * LoadSceneNow acts at once and sets the starting point, while LoadScene takes effect only when
 * Frame runs.
 */
#include <gtest/gtest.h>

#include "engine/world.h"
#include "engine_fixture.h"
#include "recorder.h"

using engine::GameObject;
using engine::Weak;
using Journal = std::vector<std::string>;

namespace {

class SceneTest : public EngineTest {
 protected:
  SceneTest() {
    engine_.Scenes().Register(
        "A", [this](engine::Scene&) { GameObject::Create("inA")->AddComponent<Recorder>(&journal_, "a"); });
    engine_.Scenes().Register(
        "B", [this](engine::Scene&) { GameObject::Create("inB")->AddComponent<Recorder>(&journal_, "b"); });
    // This listener stays for the whole test; it is the one still counted at the end of the last
    // test.
    engine_.Scenes().sceneLoaded.Add(engine::Delegate<const std::string&, const std::string&>(
        [this](const std::string& name, const std::string& mode) {
          journal_.push_back("loaded " + name + " " + mode);
        }));
    engine_.Scenes().sceneUnloaded.Add(engine::Delegate<const std::string&>(
        [this](const std::string& name) { journal_.push_back("unloaded " + name); }));
  }
};

TEST_F(SceneTest, SingleLoadReplacesTheSceneAtTheEndOfTheFrame) {
  ASSERT_TRUE(engine_.Scenes().LoadSceneNow("A"));
  EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "A");
  Weak<GameObject> inA(GameObject::FindInScenes("inA"));
  // Drops scene A's own loading, so the journal below covers only the swap.
  journal_.clear();

  ASSERT_TRUE(engine_.Scenes().LoadScene("B"));
  EXPECT_TRUE(inA);  // nothing changes before the frame ends
  engine_.Frame();
  EXPECT_FALSE(inA);
  EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "B");
  EXPECT_NE(GameObject::FindInScenes("inB"), nullptr);
  // A still gets its whole last frame, then is torn down and reported unloaded. B's objects wake
  // before the loaded event, so a listener can already find them, and Start follows within the
  // same Frame call.
  EXPECT_EQ(journal_, (Journal{"a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy",
                               "unloaded A", "b.Awake", "b.OnEnable", "loaded B Single", "b.Start"}));
}

TEST_F(SceneTest, PersistentObjectsSurviveSceneChanges) {
  engine_.Scenes().LoadSceneNow("A");
  GameObject* keeper = GameObject::Create("keeper");
  GameObject* child = GameObject::Create("child", keeper);
  GameObject::DontDestroyOnLoad(child);  // keeps the whole root
  engine_.Scenes().LoadScene("B");
  engine_.Frame();
  // The same pointer, so the object was kept and not rebuilt.
  EXPECT_EQ(GameObject::FindInScenes("keeper"), keeper);
  EXPECT_EQ(keeper->scene()->name(), engine::World::kPersistentSceneName);
}

TEST_F(SceneTest, UnknownSceneLogsAnErrorAndKeepsTheCurrentOne) {
  engine_.Scenes().LoadSceneNow("A");
  engine::LogCapture log;
  // Refused at the call, so no load is left pending for the next frame.
  EXPECT_FALSE(engine_.Scenes().LoadScene("Nowhere"));
  engine_.Frame();
  EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "A");
  EXPECT_NE(GameObject::FindInScenes("inA"), nullptr);
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_NE(log.Lines()[0].text.find("Nowhere"), std::string::npos);
}

TEST_F(SceneTest, ListenersOfDestroyedObjectsAreNotCalled) {
  engine_.Scenes().LoadSceneNow("A");
  struct Listener : engine::Component {
    int calls = 0;
    void OnLoaded(const std::string&, const std::string&) { ++calls; }
  };
  GameObject* o = GameObject::Create("listener");
  auto* l = o->AddComponent<Listener>();
  // Bound to a component rather than a lambda, which lets the event tell that its owner has been
  // destroyed.
  engine_.Scenes().sceneLoaded.Add({l, &Listener::OnLoaded});
  engine_.Scenes().LoadScene("B");  // destroys the listener, then tells the listeners
  engine_.Frame();
  // A second load raises the event again, after the dead entry had its chance to be dropped.
  engine_.Scenes().LoadScene("A");
  engine_.Frame();
  // Had it been called, ASan would have flagged the access to a freed object.
  EXPECT_EQ(engine_.Scenes().sceneLoaded.Count(), 1u);
}

}  // namespace
