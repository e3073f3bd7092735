/*
 * Exercises MessageCenter, a bus that maps a name to listeners with a priority and a signature.
 * Recorder helpers append to one vector, so a test reads the order of calls from it. The tests
 * cover choice by argument type, removal, changes made while a walk is running, errors thrown by
 * listeners, and posted messages that wait in a queue. A broadcast that fits no listener is silent
 * here; it does not raise.
 */
#include "framework/message_center.h"

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace {

// Each test has a bus of its own; only the Instance tests touch the shared one.
class MessageCenterTest : public ::testing::Test {
 protected:
  engine::Delegate<> Recorder(std::string tag) {
    return engine::Delegate<>([this, tag] { calls_.push_back(tag); });
  }
  engine::Delegate<int32_t> IntRecorder(std::string tag) {
    return engine::Delegate<int32_t>(
        [this, tag](int32_t v) { calls_.push_back(tag + ":" + std::to_string(v)); });
  }

  // Goes away with the fixture that its callbacks point at, so tests on this bus need no removal
  // at the end.
  MessageCenter bus_;
  std::vector<std::string> calls_;
};

TEST_F(MessageCenterTest, BroadcastWithoutListenersDoesNothing) {
  EXPECT_NO_THROW(bus_.Broadcast("SummonHero", 101));
  EXPECT_NO_THROW(bus_.Broadcast("RefreshMainUI"));
}

TEST_F(MessageCenterTest, ListenersRunInAscendingPriority) {
  // Registered as 5, -1, 0, so that neither registration order nor its reverse gives the expected
  // result.
  bus_.AddListener("LanguageChanged", Recorder("p5"), 5);
  bus_.AddListener("LanguageChanged", Recorder("p-1"), -1);
  bus_.AddListener("LanguageChanged", Recorder("p0"), 0);
  bus_.Broadcast("LanguageChanged");
  EXPECT_EQ(calls_, (std::vector<std::string>{"p-1", "p0", "p5"}));
}

TEST_F(MessageCenterTest, OnlyListenersOfTheExactSignatureAreCalled) {
  // One name may hold several signatures side by side; the argument types of the broadcast choose
  // among them.
  bus_.AddListener("RefreshMainUI", Recorder("none"), 0);
  bus_.AddListener("RefreshMainUI", IntRecorder("int"), 0);
  bus_.AddListener("RefreshMainUI",
                   engine::Delegate<std::string>([this](std::string s) { calls_.push_back(s); }), 0);

  bus_.Broadcast("RefreshMainUI", 7);
  EXPECT_EQ(calls_, (std::vector<std::string>{"int:7"}));
  calls_.clear();
  bus_.Broadcast("RefreshMainUI");
  EXPECT_EQ(calls_, (std::vector<std::string>{"none"}));
  calls_.clear();
  bus_.Broadcast("RefreshMainUI", "text");
  EXPECT_EQ(calls_, (std::vector<std::string>{"text"}));
  calls_.clear();
  // Neither a 64-bit integer nor two arguments fit any of them.
  bus_.Broadcast("RefreshMainUI", int64_t{7});
  bus_.Broadcast("RefreshMainUI", 7, 8);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(MessageCenterTest, SameCallbackTwiceIsCalledTwiceUntilRemovedTwice) {
  auto summon = IntRecorder("s");
  bus_.AddListener("SummonHero", summon, 0);
  bus_.AddListener("SummonHero", summon, 0);
  bus_.Broadcast("SummonHero", 3);
  EXPECT_EQ(calls_.size(), 2u);

  calls_.clear();
  // A removal takes out one registration, so two adds need two removes.
  bus_.RemoveListener("SummonHero", summon);
  bus_.Broadcast("SummonHero", 3);
  EXPECT_EQ(calls_.size(), 1u);

  calls_.clear();
  bus_.RemoveListener("SummonHero", summon);
  bus_.Broadcast("SummonHero", 3);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(MessageCenterTest, RemoveTakesOutTheFirstRegistration) {
  auto a = Recorder("a");
  bus_.AddListener("RefreshBuyPage", a, 0);
  bus_.AddListener("RefreshBuyPage", Recorder("b"), 0);
  bus_.AddListener("RefreshBuyPage", a, 0);
  // The list a, b, a becomes b, a: the first match goes. Listeners of equal priority run in the
  // order they were added.
  bus_.RemoveListener("RefreshBuyPage", a);
  bus_.Broadcast("RefreshBuyPage");
  EXPECT_EQ(calls_, (std::vector<std::string>{"b", "a"}));
}

TEST_F(MessageCenterTest, RemovingWhatIsNotRegisteredChangesNothing) {
  bus_.AddListener("ShowChangeScene", Recorder("a"), 0);
  // Three kinds of miss, all silent: another delegate with the same behaviour, another signature,
  // and a name without listeners.
  bus_.RemoveListener("ShowChangeScene", Recorder("a"));
  bus_.RemoveListener("ShowChangeScene", IntRecorder("a"));
  bus_.RemoveListener("NoSuchName", Recorder("a"));
  bus_.Broadcast("ShowChangeScene");
  EXPECT_EQ(calls_, (std::vector<std::string>{"a"}));
}

TEST_F(MessageCenterTest, ChangingTheListDuringItsOwnWalkRaisesToTheSender) {
  auto added = Recorder("added");
  bus_.AddListener("HideShowInfoPage", engine::Delegate<>([&] {
                     calls_.push_back("adder");
                     // Priority 9 places the new listener behind the rest, but any change to the
                     // list being walked counts, wherever it lands.
                     bus_.AddListener("HideShowInfoPage", added, 9);
                   }),
                   0);
  bus_.AddListener("HideShowInfoPage", Recorder("later"), 1);

  try {
    bus_.Broadcast("HideShowInfoPage");
    // Reached when nothing was thrown; FAIL also leaves the test at once.
    FAIL() << "no error reached the sender";
  } catch (const CollectionModifiedException& e) {
    EXPECT_STREQ(e.what(), "Collection was modified; enumeration operation may not execute.");
  }
  // The adder runs to its end and the error comes before "later" gets its turn, so the walk
  // notices the change on its next step, not inside AddListener.
  EXPECT_EQ(calls_, (std::vector<std::string>{"adder"}));
}

TEST_F(MessageCenterTest, RemovingTheLastListenerDuringItsOwnWalkRaises) {
  // Declared before it is assigned, so that the lambda can refer to the very delegate it has to
  // remove.
  engine::Delegate<> self;
  self = engine::Delegate<>([&] { bus_.RemoveListener("ShowShowInfoPage", self); });
  bus_.AddListener("ShowShowInfoPage", self, 0);
  // The listener is the sole one, so no other is left to call, yet the walk still raises: the
  // change is noticed after the final listener too.
  EXPECT_THROW(bus_.Broadcast("ShowShowInfoPage"), CollectionModifiedException);
}

TEST_F(MessageCenterTest, ChangingAnotherNameOrBroadcastingItFromAListenerIsFine) {
  // Lists are guarded by name, so adding to RefreshBuyPage leaves the RefreshMainUI walk valid.
  // The nested broadcast finishes before the outer walk goes on, which puts "inner" ahead of
  // "outer".
  bus_.AddListener("RefreshMainUI", engine::Delegate<>([&] {
                     bus_.AddListener("RefreshBuyPage", Recorder("inner"), 0);
                     bus_.Broadcast("RefreshBuyPage");
                   }),
                   0);
  bus_.AddListener("RefreshMainUI", Recorder("outer"), 1);
  bus_.Broadcast("RefreshMainUI");
  EXPECT_EQ(calls_, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(MessageCenterTest, ErrorInListenerEndsWalkAndReachesSender) {
  // Priority 0 makes the thrower run before the recorder at 1, which must then stay silent.
  bus_.AddListener("SummonHero", engine::Delegate<int32_t>([](int32_t) { throw std::runtime_error("boom"); }),
                   0);
  bus_.AddListener("SummonHero", IntRecorder("after"), 1);
  EXPECT_THROW(bus_.Broadcast("SummonHero", 1), std::runtime_error);
  EXPECT_TRUE(calls_.empty());
}

struct Cell : engine::Component {
  void OnPointerDown(int32_t cell) { seen.push_back(cell); }
  // Static, so that it can be read after the component is gone; a test clears it first.
  static inline std::vector<int32_t> seen;
};

TEST_F(MessageCenterTest, ListenerOfDestroyedComponentNeverRuns) {
  engine::Engine engine;
  Cell::seen.clear();
  Cell* gone = engine::GameObject::Create("gone")->AddComponent<Cell>();
  bus_.AddListener("FloorPointerDown", engine::Delegate<int32_t>(gone, &Cell::OnPointerDown), 0);
  bus_.AddListener("FloorPointerDown", IntRecorder("live"), 1);
  // The registration stays on the bus after the object is destroyed; the walk skips it and goes on
  // to "live".
  engine::GameObject::Destroy(gone->gameObject());
  engine.Frame();

  bus_.Broadcast("FloorPointerDown", 12);
  EXPECT_TRUE(Cell::seen.empty());
  EXPECT_EQ(calls_, (std::vector<std::string>{"live:12"}));
}

TEST_F(MessageCenterTest, PostOnlyQueuesARecord) {
  bus_.AddListener("RefreshMainUI", Recorder("ui"), 0);
  bus_.AddListener("SummonHero", IntRecorder("hero"), 0);
  bus_.Post("RefreshMainUI");
  bus_.Post("SummonHero", 4);
  EXPECT_TRUE(calls_.empty());

  const auto& queued = bus_.PendingMessages();
  ASSERT_EQ(queued.size(), 2u);
  // Records keep the order of posting, and the variant's alternative depends on whether an
  // argument was given. std::get throws if the other alternative is held.
  EXPECT_EQ(std::get<QueuedMessage0>(queued[0]).name, "RefreshMainUI");
  const auto& withArg = std::get<QueuedMessage1>(queued[1]);
  EXPECT_EQ(withArg.name, "SummonHero");
  // The argument is stored as the type it was passed with. any_cast needs that exact type and
  // would throw for, say, int64_t.
  EXPECT_EQ(std::any_cast<int>(withArg.arg1), 4);
}

TEST_F(MessageCenterTest, InstanceIsSharedAndExtensionBroadcastReachesIt) {
  MessageCenter& shared = MessageCenter::Instance();
  EXPECT_EQ(&shared, &MessageCenter::Instance());

  auto hero = IntRecorder("hero");
  shared.AddListener("SummonHero", hero, 0);
  // The helper takes the sender as its first argument and delivers through the shared instance,
  // not through bus_.
  MessageCenterExtensions::Broadcast(this, "SummonHero", 8);
  // The shared bus outlives this test while the callback holds a raw this, so it must be taken out
  // here. The broadcast of 9 confirms that it is gone.
  shared.RemoveListener("SummonHero", hero);
  MessageCenterExtensions::Broadcast(this, "SummonHero", 9);
  EXPECT_EQ(calls_, (std::vector<std::string>{"hero:8"}));
}

}  // namespace
