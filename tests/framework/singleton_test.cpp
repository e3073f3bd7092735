/*
 * Checks two singleton bases: Singleton, which builds a plain object on first use and lets
 * SetInstance replace it, and MonoSingleton, whose instance is a component found in the world or
 * created on a new object. The Singleton tests clear the shared static instance before and after
 * each test. Each MonoSingleton test has its own engine and log capture, and the log lines and
 * object names tell a found component from a created one.
 */
#include "framework/singleton.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/mono_singleton.h"

namespace {

// Counts constructions, because a rebuilt object may land at the old address and a pointer
// comparison would then miss it.
struct Counted : Singleton<Counted> {
  Counted() { ++constructed; }
  static inline int constructed = 0;
};

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Counted::SetInstance(nullptr);
    Counted::constructed = 0;
  }
  void TearDown() override { Counted::SetInstance(nullptr); }
};

TEST_F(SingletonTest, FirstInstanceBuildsOnceAndLaterCallsReturnIt) {
  Counted& first = Counted::Instance();
  Counted& second = Counted::Instance();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(Counted::constructed, 1);
}

// The given object is built while the first is still held, so their addresses must differ. That
// makes two constructions, and the Instance() call after clearing makes the third.
TEST_F(SingletonTest, SetInstanceReplacesAndEmptyMeansBuildAgain) {
  Counted& before = Counted::Instance();
  auto given = std::make_unique<Counted>();
  Counted* givenPtr = given.get();
  Counted::SetInstance(std::move(given));
  EXPECT_EQ(&Counted::Instance(), givenPtr);
  EXPECT_NE(&Counted::Instance(), &before);

  Counted::SetInstance(nullptr);
  int builtSoFar = Counted::constructed;
  Counted::Instance();
  EXPECT_EQ(Counted::constructed, builtSoFar + 1);
}

struct TestToast : MonoSingleton<TestToast> {};

class MonoSingletonTest : public ::testing::Test {
 protected:
  // Keeps expected log lines, such as the duplicate error, off stderr.
  MonoSingletonTest() { engine::Log::SetEchoToStderr(false); }

  static size_t ToastCount() {
    return engine::Engine::Get().GetWorld().FindObjectsOfType<TestToast>().size();
  }
  // Puts the component in the world directly, without going through Instance().
  static TestToast* PlaceToast(const char* objectName) {
    return engine::GameObject::Create(objectName)->AddComponent<TestToast>();
  }
  // Two scenes with nothing in them, "A" loaded.
  void RegisterScenes() {
    engine_.Scenes().Register("A", [](engine::Scene&) {});
    engine_.Scenes().Register("B", [](engine::Scene&) {});
    engine_.Scenes().LoadSceneNow("A");
  }
  // Scene B must be registered first. Unlike LoadSceneNow, LoadScene is followed by a frame so
  // that the change has happened on return.
  void ChangeScene() {
    engine_.Scenes().LoadScene("B");
    engine_.Frame();
  }

  // Declared before log_, so the engine outlives the capture on teardown.
  engine::Engine engine_;
  engine::LogCapture log_;
};

// Creation logs nothing. The Weak handle proves that the same component survived, not a
// replacement.
TEST_F(MonoSingletonTest, NoneInSceneCreatesNamedObjectThatSurvivesSceneChange) {
  RegisterScenes();
  TestToast* toast = TestToast::Instance();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->gameObject()->name(), "(Singleton) TestToast");
  EXPECT_TRUE(log_.Lines().empty());

  engine::Weak<TestToast> kept(toast);
  ChangeScene();
  ASSERT_TRUE(kept);
  EXPECT_EQ(TestToast::Instance(), toast);
  EXPECT_EQ(ToastCount(), 1u);
}

// The first fetch finds the placed component and logs one Info line; the next returns it without
// logging.
TEST_F(MonoSingletonTest, OneInSceneIsReturnedWithInfoLineThenSilently) {
  TestToast* placed = PlaceToast("ToastHolder");
  EXPECT_EQ(TestToast::Instance(), placed);
  ASSERT_EQ(log_.Lines().size(), 1u);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "单例已经创建过了 ToastHolder"));

  log_.Clear();
  EXPECT_EQ(TestToast::Instance(), placed);
  EXPECT_TRUE(log_.Lines().empty());
  EXPECT_EQ(ToastCount(), 1u);
}

// A component that was merely found is not carried across scenes, unlike one that Instance()
// created. Once it is gone, the next fetch builds a new one.
TEST_F(MonoSingletonTest, FoundOneDiesWithItsSceneAndNextFetchCreatesFresh) {
  RegisterScenes();
  engine::Weak<TestToast> placed(PlaceToast("ToastHolder"));
  ASSERT_EQ(TestToast::Instance(), placed.Get());

  ChangeScene();
  EXPECT_FALSE(placed);
  TestToast* fresh = TestToast::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->gameObject()->name(), "(Singleton) TestToast");
}

// With duplicates, Instance() logs an error yet still returns the first one placed. Neither
// duplicate is removed and no third object appears.
TEST_F(MonoSingletonTest, TwoInSceneLogErrorAndCreateNothing) {
  TestToast* first = PlaceToast("First");
  PlaceToast("Second");
  EXPECT_EQ(TestToast::Instance(), first);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "不能重复创建单例"));
  EXPECT_EQ(ToastCount(), 2u);
  EXPECT_EQ(engine::GameObject::FindInScenes("(Singleton) TestToast"), nullptr);
}

// The search skips inactive objects, so a second component is created beside the hidden one.
TEST_F(MonoSingletonTest, ToastOnInactiveObjectIsNotFound) {
  TestToast* hidden = PlaceToast("Hidden");
  hidden->gameObject()->SetActive(false);
  TestToast* toast = TestToast::Instance();
  EXPECT_NE(toast, hidden);
  EXPECT_EQ(toast->gameObject()->name(), "(Singleton) TestToast");
}

// The count of 1 shows that the old component is gone; comparing addresses would prove little, as
// memory can be reused.
TEST_F(MonoSingletonTest, DestroyedInstanceIsReplacedOnNextFetch) {
  TestToast* created = TestToast::Instance();
  engine::GameObject::Destroy(created->gameObject());
  engine_.Frame();
  TestToast* again = TestToast::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(ToastCount(), 1u);
  EXPECT_EQ(again->gameObject()->name(), "(Singleton) TestToast");
}

}  // namespace
