/*
 * Exercises the process-wide EventCenter table: registering, broadcasting and removing callbacks,
 * and the texts of the errors raised when a signature does not fit the one held for the event.
 * Tests register through the fixture, which queues a matching removal, while the recorder helpers
 * append a tag and argument to one vector, so order and content are checked with a single
 * comparison. Log output is captured as well, because removing from an absent event logs a line
 * before it throws.
 */
#include "framework/event_center.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace {

// The table outlives every test, so each test takes out what it put in,
// even when it fails half-way.
class EventCenterTest : public ::testing::Test {
 protected:
  EventCenterTest() { engine::Log::SetEchoToStderr(false); }
  ~EventCenterTest() override {
    // Undo runs newest first. Removing from an event without an entry throws, and an exception
    // that left this destructor would end the process, so the catch is needed.
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
      try {
        (*it)();
      } catch (const std::exception&) {
        // Already taken out by the test itself.
      }
    }
  }

  // Registration comes before the undo entry: when AddListener throws over a mismatched signature,
  // nothing is queued, and the destructor takes out just what went in. The undo lambda holds a
  // copy of the delegate, which still matches the registered one on removal.
  template <class E, class... Args>
  void Listen(E event, engine::Delegate<Args...> callBack) {
    EventCenter::AddListener(event, callBack);
    undo_.push_back([event, callBack] { EventCenter::RemoveListener(event, callBack); });
  }

  // A callback that records "<tag>" or "<tag>:<argument>".
  engine::Delegate<> Recorder(std::string tag) {
    // The lambda holds a raw this, so the registration must be gone before the fixture's members
    // are. The undo loop in the destructor body runs early enough for that.
    return engine::Delegate<>([this, tag] { calls_.push_back(tag); });
  }
  engine::Delegate<std::string> StringRecorder(std::string tag) {
    return engine::Delegate<std::string>([this, tag](std::string v) { calls_.push_back(tag + ":" + v); });
  }
  engine::Delegate<int32_t> IntRecorder(std::string tag) {
    return engine::Delegate<int32_t>(
        [this, tag](int32_t v) { calls_.push_back(tag + ":" + std::to_string(v)); });
  }

  // Turns the outcome into text, so a missing error shows up as a plain string mismatch. An
  // exception of another type is not caught here and fails the test by itself.
  template <class F>
  static std::string ErrorOf(F&& operation) {
    try {
      operation();
    } catch (const EventCenterException& e) {
      return e.what();
    }
    return "(nothing raised)";
  }

  std::vector<std::string> calls_;
  // Removals still owed, in order of registration.
  std::vector<std::function<void()>> undo_;
  engine::LogCapture log_;
};

TEST_F(EventCenterTest, BroadcastOfUnregisteredEventDoesNothing) {
  // Neither event has an entry, so there is no stored signature to compare the arguments with.
  EXPECT_NO_THROW(EventCenter::Broadcast(PanelEvent::PanelClose, "MixPanel"));
  EXPECT_NO_THROW(EventCenter::Broadcast(FrameworkEvent::OnAppHome));
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(EventCenterTest, CallbacksRunInRegistrationOrderWithTheArguments) {
  Listen(ItemClickEvent::CollectItemClick,
         engine::Delegate<int32_t, std::string>(
             [this](int32_t i, std::string k) { calls_.push_back("a:" + std::to_string(i) + k); }));
  Listen(ItemClickEvent::CollectItemClick,
         engine::Delegate<int32_t, std::string>(
             [this](int32_t i, std::string k) { calls_.push_back("b:" + std::to_string(i) + k); }));
  // The literal "_5" reaches callbacks that take std::string, and the first one builds "a:" + "3"
  // + "_5".
  EventCenter::Broadcast(ItemClickEvent::CollectItemClick, 3, "_5");
  EXPECT_EQ(calls_, (std::vector<std::string>{"a:3_5", "b:3_5"}));
}

TEST_F(EventCenterTest, SameCallbackTwiceRunsTwiceAndOneRemoveLeavesOne) {
  // The delegate is kept in a variable because removal looks for this very delegate; a second
  // StringRecorder("a") would not match it.
  auto a = StringRecorder("a");
  Listen(PanelEvent::PanelClose, a);
  Listen(PanelEvent::PanelClose, a);
  EventCenter::Broadcast(PanelEvent::PanelClose, "P");
  EXPECT_EQ(calls_.size(), 2u);

  calls_.clear();
  EventCenter::RemoveListener(PanelEvent::PanelClose, a);
  EventCenter::Broadcast(PanelEvent::PanelClose, "P");
  EXPECT_EQ(calls_, (std::vector<std::string>{"a:P"}));
}

TEST_F(EventCenterTest, RemoveTakesOutTheLastRegistration) {
  auto a = IntRecorder("a");
  Listen(ItemClickEvent::MixItemClick, a);
  Listen(ItemClickEvent::MixItemClick, IntRecorder("b"));
  Listen(ItemClickEvent::MixItemClick, a);
  // The list is a, b, a. Dropping the last a leaves "a:1", "b:1", whereas dropping the first would
  // give "b:1", "a:1".
  EventCenter::RemoveListener(ItemClickEvent::MixItemClick, a);
  EventCenter::Broadcast(ItemClickEvent::MixItemClick, 1);
  EXPECT_EQ(calls_, (std::vector<std::string>{"a:1", "b:1"}));
}

TEST_F(EventCenterTest, AddingOtherSignatureRaisesAndKeepsTheFirst) {
  Listen(PanelEvent::PanelClose, StringRecorder("s"));
  // The message names the stored signature first and the refused one second. The throw leaves
  // Listen before its undo entry is made.
  EXPECT_EQ(ErrorOf([&] { Listen(PanelEvent::PanelClose, IntRecorder("i")); }),
            "尝试为事件PanelClose添加不同类型的委托，当前事件所对应委托是Callback<String>"
            "，要添加的委托类型为Callback<Int32>");
  EventCenter::Broadcast(PanelEvent::PanelClose, "MixPanel");
  EXPECT_EQ(calls_, (std::vector<std::string>{"s:MixPanel"}));
}

TEST_F(EventCenterTest, BroadcastWithOtherSignatureRaisesAndCallsNothing) {
  Listen(PanelEvent::PanelClose, StringRecorder("s"));
  const std::string expected = "广播事件错误：事件PanelClose对应的委托有不同类型";
  // Too few arguments, a wrong type and too many arguments give the same text, which names the
  // event but not the signatures.
  EXPECT_EQ(ErrorOf([] { EventCenter::Broadcast(PanelEvent::PanelClose); }), expected);
  EXPECT_EQ(ErrorOf([] { EventCenter::Broadcast(PanelEvent::PanelClose, 7); }), expected);
  EXPECT_EQ(ErrorOf([] { EventCenter::Broadcast(PanelEvent::PanelClose, "a", "b"); }), expected);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(EventCenterTest, RemovingOtherSignatureRaisesAndKeepsTheListener) {
  Listen(PanelEvent::PanelClose, StringRecorder("s"));
  // This recorder was never registered, yet the call raises: a signature mismatch is an error,
  // while an unknown callback of the right signature is passed over quietly.
  EXPECT_EQ(ErrorOf([&] { EventCenter::RemoveListener(PanelEvent::PanelClose, IntRecorder("i")); }),
            "移除监听错误：尝试为事件PanelClose移除不同类型的委托，当前委托类型为Callback<String>"
            "，要移除的委托类型为"
            "Callback<Int32>");
  EventCenter::Broadcast(PanelEvent::PanelClose, "x");
  EXPECT_EQ(calls_, (std::vector<std::string>{"s:x"}));
}

TEST_F(EventCenterTest, RemovingTheOnlyCallbackRemovesTheEntry) {
  auto s = StringRecorder("s");
  Listen(PanelEvent::PanelClose, s);
  EventCenter::RemoveListener(PanelEvent::PanelClose, s);
  // With the entry gone no signature is held: any broadcast is silent and
  // any signature may register.
  EXPECT_NO_THROW(EventCenter::Broadcast(PanelEvent::PanelClose, 5));
  // At teardown the int callback is removed first, which clears the entry again; the older string
  // removal then throws and is swallowed by the undo loop.
  Listen(PanelEvent::PanelClose, IntRecorder("i"));
  EventCenter::Broadcast(PanelEvent::PanelClose, 5);
  EXPECT_EQ(calls_, (std::vector<std::string>{"i:5"}));
}

TEST_F(EventCenterTest, RemovingFromAbsentEventLogsThenRaisesMissingKey) {
  // Two effects are expected: an info line that names the event, then out_of_range rather than
  // EventCenterException.
  EXPECT_THROW(EventCenter::RemoveListener(SdkEvent::InitSuccess,
                                           engine::Delegate<SdkInitResult>([](SdkInitResult) {})),
               std::out_of_range);
  ASSERT_EQ(log_.Lines().size(), 1u);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "移除监听错误：没有事件码InitSuccess"));
}

TEST_F(EventCenterTest, RemovingUnregisteredCallbackChangesNothingAndLogsNothing) {
  Listen(ItemClickEvent::MixItemCancelClick, IntRecorder("a"));
  // The second IntRecorder("a") behaves like the first but is another delegate, so nothing
  // matches. An entry that exists without a match stays silent, unlike an absent entry.
  EXPECT_NO_THROW(EventCenter::RemoveListener(ItemClickEvent::MixItemCancelClick, IntRecorder("a")));
  EventCenter::Broadcast(ItemClickEvent::MixItemCancelClick, 2);
  EXPECT_EQ(calls_, (std::vector<std::string>{"a:2"}));
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(EventCenterTest, EqualNumbersOfDifferentEnumsKeepSeparateEntries) {
  // A table keyed by the number alone would give two enumerators of equal value one entry, and the
  // second Listen would raise because its signature takes no argument.
  Listen(ItemClickEvent::MixItemClick, IntRecorder("mix"));
  Listen(FrameworkEvent::OnMouseClickDown, Recorder("click"));
  EventCenter::Broadcast(FrameworkEvent::OnMouseClickDown);
  EventCenter::Broadcast(ItemClickEvent::MixItemClick, 4);
  EXPECT_EQ(calls_, (std::vector<std::string>{"click", "mix:4"}));
}

TEST_F(EventCenterTest, BroadcastWalksTheListAsItWasWhenItBegan) {
  auto removed = Recorder("removed");
  bool changed = false;
  Listen(FrameworkEvent::OnAppHome, engine::Delegate<>([&] {
           calls_.push_back("first");
           // Without this flag the second broadcast would add another recorder and try the removal
           // again.
           if (changed) return;
           changed = true;
           Listen(FrameworkEvent::OnAppHome, Recorder("added"));
           EventCenter::RemoveListener(FrameworkEvent::OnAppHome, removed);
         }));
  Listen(FrameworkEvent::OnAppHome, removed);

  EventCenter::Broadcast(FrameworkEvent::OnAppHome);
  // The removed callback still runs and the added one waits, because the walk keeps to the list it
  // started with. The second broadcast sees the changed table.
  EXPECT_EQ(calls_, (std::vector<std::string>{"first", "removed"}));
  calls_.clear();
  EventCenter::Broadcast(FrameworkEvent::OnAppHome);
  EXPECT_EQ(calls_, (std::vector<std::string>{"first", "added"}));
}

TEST_F(EventCenterTest, ErrorInCallbackEndsBroadcastAndReachesSender) {
  // The throwing callback is registered first, so "after" would be next if the walk went on past
  // the error.
  Listen(ItemClickEvent::MixItemClick,
         engine::Delegate<int32_t>([](int32_t) { throw std::runtime_error("boom"); }));
  Listen(ItemClickEvent::MixItemClick, IntRecorder("after"));
  EXPECT_THROW(EventCenter::Broadcast(ItemClickEvent::MixItemClick, 1), std::runtime_error);
  EXPECT_TRUE(calls_.empty());
}

struct Clicker : engine::Component {
  void OnClick(int32_t index) { seen.push_back(index); }
  // Static, so that the record can still be read once the component is destroyed. It also outlives
  // a test, hence the clear() before use.
  static inline std::vector<int32_t> seen;
};

TEST_F(EventCenterTest, CallbackOfDestroyedComponentNeverRuns) {
  engine::Engine engine;
  Clicker::seen.clear();
  Clicker* gone = engine::GameObject::Create("gone")->AddComponent<Clicker>();
  Listen(ItemClickEvent::MixItemClick, engine::Delegate<int32_t>(gone, &Clicker::OnClick));
  Listen(ItemClickEvent::MixItemClick, IntRecorder("live"));
  // The frame lets the destruction take effect. The registration itself is not removed, so the
  // broadcast has to pass over it and still reach the live listener behind it.
  engine::GameObject::Destroy(gone->gameObject());
  engine.Frame();

  EventCenter::Broadcast(ItemClickEvent::MixItemClick, 9);
  EXPECT_TRUE(Clicker::seen.empty());
  EXPECT_EQ(calls_, (std::vector<std::string>{"live:9"}));
}

// Signature names of the type-mismatch messages, shown through an event
// whose stored callback takes nothing.
struct SignatureCase {
  // Must raise when run: it calls AddListener directly, so a callback that did get registered
  // would have no undo entry and would stay in the table for later tests.
  std::function<void()> addOther;
  std::string expectedName;
};

TEST_F(EventCenterTest, MismatchMessagesNameTheSignatures) {
  Listen(FrameworkEvent::Restore, Recorder("r"));
  const std::vector<SignatureCase> cases = {
      {[] { EventCenter::AddListener(FrameworkEvent::Restore, engine::Delegate<float>([](float) {})); },
       "Callback<Single>"},
      {[] { EventCenter::AddListener(FrameworkEvent::Restore, engine::Delegate<bool>([](bool) {})); },
       "Callback<Boolean>"},
      {[] {
         EventCenter::AddListener(FrameworkEvent::Restore,
                                  engine::Delegate<SdkInitResult>([](SdkInitResult) {}));
       },
       "Callback<SdkInitResult>"},
      {[] {
         EventCenter::AddListener(FrameworkEvent::Restore,
                                  engine::Delegate<int32_t, std::string>([](int32_t, std::string) {}));
       },
       "Callback<Int32, String>"},
  };
  // The stored callback takes nothing, so its name is a bare "Callback" without angle brackets.
  // Built-in types appear under names such as Single and Boolean, while the enum keeps its own
  // name.
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf(c.addOther),
              "尝试为事件Restore添加不同类型的委托，当前事件所对应委托是Callback，要添加的委托类型为" +
                  c.expectedName);
}

// The signature of a broadcast comes from the arguments as written, without numeric conversion:
// 2.5f finds the float callback, while 2.5 is a double and raises.
TEST_F(EventCenterTest, ArgumentTypesOfBroadcastPickTheSignature) {
  std::vector<float> away;
  Listen(FrameworkEvent::OnAppBack, engine::Delegate<float>([&](float s) { away.push_back(s); }));
  EventCenter::Broadcast(FrameworkEvent::OnAppBack, 2.5f);
  EXPECT_EQ(away, (std::vector<float>{2.5f}));
  // A double is not a 32-bit float.
  EXPECT_EQ(ErrorOf([] { EventCenter::Broadcast(FrameworkEvent::OnAppBack, 2.5); }),
            "广播事件错误：事件OnAppBack对应的委托有不同类型");
}

}  // namespace
