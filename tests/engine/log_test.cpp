/*
 * Sends messages through the static Log and checks which ones reach a LogCapture or a listener.
 * The filter is shared by the whole process, so the fixture opens it again after each of its
 * tests. Listeners are delegates, and the last test pins down when two of them count as the same
 * and when one is still alive.
 */
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine_fixture.h"

using engine::Log;
using engine::LogLevel;

namespace {

class LogTest : public EngineTest {
 protected:
  // Being in the destructor, this also runs when an ASSERT ends a test early, so the errors-only
  // filter can't leak into later tests.
  ~LogTest() override { Log::PassAll(); }
};

TEST_F(LogTest, ReleaseFilterPassesOnlyErrorsAndExceptions) {
  engine::LogCapture log;
  Log::PassErrorsOnly();
  Log::Info("i");
  Log::Warning("w");
  Log::Assert("a");
  Log::Error("e");
  Log::Exception("x", "at somewhere");
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "e"));
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "x"));

  Log::PassAll();
  Log::Info("i");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "i"));
}

TEST_F(LogTest, MessageEventCarriesTextStackAndLevel) {
  std::string text, stack;
  LogLevel level = LogLevel::Info;
  // Kept in a variable because adding and removing must name the same binding: a second one made
  // from the same lambda would compare unequal. It writes to locals by reference, so it has to be
  // removed before they go.
  Log::MessageListener listener([&](const std::string& t, const std::string& s, LogLevel l) {
    text = t;
    stack = s;
    level = l;
  });
  Log::AddMessageListener(listener);
  Log::Exception("进入launch界面", "frame 1");
  Log::RemoveMessageListener(listener);
  EXPECT_EQ(text, "进入launch界面");
  EXPECT_EQ(stack, "frame 1");
  EXPECT_EQ(level, LogLevel::Exception);
  Log::Info("after removal");
  EXPECT_EQ(text, "进入launch界面");
}

TEST_F(LogTest, ListenerOfADestroyedObjectIsNotCalled) {
  struct Console : engine::Component {
    int* lines = nullptr;
    void OnMessage(const std::string&, const std::string&, LogLevel) { ++*lines; }
  };
  int lines = 0;
  engine::GameObject* o = engine::GameObject::Create("console");
  auto* console = o->AddComponent<Console>();
  console->lines = &lines;
  Log::AddMessageListener({console, &Console::OnMessage});
  Log::Info("one");
  engine::GameObject::Destroy(o);
  // Nothing removes the listener by hand. A frame runs after Destroy, and the count must then stay
  // at 1.
  engine_.Frame();
  Log::Info("two");
  EXPECT_EQ(lines, 1);
}

TEST(DelegateTest, IdentityRules) {
  struct Target {
    void A(int) {}
    void B(int) {}
  } t1, t2;
  using D = engine::Delegate<int>;
  EXPECT_EQ(D(&t1, &Target::A), D(&t1, &Target::A));
  EXPECT_FALSE(D(&t1, &Target::A) == D(&t2, &Target::A));
  EXPECT_FALSE(D(&t1, &Target::A) == D(&t1, &Target::B));

  auto lambda = [](int) {};
  D one(lambda), two(lambda);
  D copy = one;
  EXPECT_EQ(one, copy);
  EXPECT_FALSE(one == two);  // each binding is its own listener
  EXPECT_TRUE(D(&t1, &Target::A).Alive());  // not an engine object: never dies
}

}  // namespace
