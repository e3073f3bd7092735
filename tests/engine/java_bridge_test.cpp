/*
 * Plays both sides of the Java bridge. Handlers act as host classes that engine code calls by
 * name, and proxies receive callbacks the host posts. Calls run at once and turn failures into
 * Java exceptions, whereas callbacks wait in a queue until DeliverCallbacks runs them. Registered
 * classes and queued callbacks are reached through static functions and can outlive a test, so the
 * fixture registers its class at the start and cleans up both at the end.
 */
#include "engine/java_bridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "engine_fixture.h"

namespace {

using engine::AndroidJavaClass;
using engine::AndroidJavaException;
using engine::AndroidJavaObject;
using engine::AndroidJavaProxy;
using engine::JavaBridge;
using engine::JavaHandler;
using engine::JavaValue;
using engine::LogLevel;

// Lookup uses the full name, while error messages show just the part after the last dot, "Device".
constexpr const char* kClass = "org.sample.host.Device";

// A proxy that writes down what the host calls on it.
class Listener : public AndroidJavaProxy {
 public:
  // The journal is held by reference and must outlive the listener's last callback. A method can
  // be called by name only after it is bound here.
  explicit Listener(std::vector<std::string>& journal)
      : AndroidJavaProxy("org.sample.api.Listener"), journal_(journal) {
    Method("onReady", &Listener::onReady);
    Method("onFailed", &Listener::onFailed);
    Method("onCrash", &Listener::onCrash);
  }
  void onReady() {
    journal_.push_back("ready on " +
                       std::string(std::this_thread::get_id() == mainThread ? "main" : "other"));
  }
  // The parameter types decide which arguments a callback may carry: a text in place of `code` is
  // refused before this body runs.
  void onFailed(int32_t code, std::string msg) {
    journal_.push_back("failed " + std::to_string(code) + " " + msg);
  }
  void onCrash() { throw std::runtime_error("listener broke"); }

  // Taken when the listener is constructed, so listeners have to be created on the thread the test
  // calls main.
  std::thread::id mainThread = std::this_thread::get_id();

 private:
  std::vector<std::string>& journal_;
};

// One host class with typed static methods and a field, registered for the
// test's life.
class JavaBridgeTest : public EngineTest {
 protected:
  JavaBridgeTest() : statics_(std::make_shared<JavaHandler>(kClass)) {
    // The lambda's parameter and result types become the Java types that calls are checked
    // against: int32_t is int, int64_t is long and bool is boolean.
    statics_->Method("Add", [](int32_t a, int32_t b) { return a + b; })
        .Method("Wide", [](int64_t v) { return v * 2; })
        .Method("Greet", [](std::string name, bool loud) { return (loud ? "HELLO " : "hello ") + name; })
        .Method("Nothing", [] { return JavaValue(); })
        .Method("Fails", []() -> int32_t { throw std::runtime_error("sensor offline"); })
        .Method("Keep",
                [this](AndroidJavaObject o, std::shared_ptr<AndroidJavaProxy> p) {
                  // Keeps what arrived so a test can compare identities after the call. The lambda
                  // captures the fixture, so the class must not be called once the fixture is
                  // gone.
                  kept_ = o;
                  proxy_ = p;
                })
        .Field("current", AndroidJavaObject(object_))
        .Field("count", 3);
    // Added after the object was put into the field "current". It still works through that field,
    // because both refer to the same handler.
    object_->Method("Name", [] { return std::string("the object"); });
    JavaBridge::RegisterClass(statics_);
  }
  ~JavaBridgeTest() override {
    // Without this the next test's constructor would fail, since a name cannot be registered
    // twice. The name may already be gone here, as after AClassNameIsTakenOnce.
    JavaBridge::UnregisterClass(kClass);
    // Drops callbacks that were never delivered, so none reaches a listener whose journal has been
    // destroyed.
    JavaBridge::DropCallbacks();
  }

  // The message of what `call` raises; fails the test when nothing is raised.
  template <class F>
  static std::string RaisedBy(F call) {
    // Catches just the bridge's own exception type. Anything else passes through and fails the
    // test.
    try {
      call();
    } catch (const AndroidJavaException& e) {
      return e.what();
    }
    ADD_FAILURE() << "nothing was raised";
    return {};
  }

  std::shared_ptr<JavaHandler> object_ = std::make_shared<JavaHandler>("org.sample.host.Thing");
  std::shared_ptr<JavaHandler> statics_;
  AndroidJavaObject kept_;
  std::shared_ptr<AndroidJavaProxy> proxy_;
};

TEST_F(JavaBridgeTest, StaticCallsAndFieldsReachTheHostWithJavaTypes) {
  const AndroidJavaClass device(kClass);
  EXPECT_EQ(device.CallStatic<int32_t>("Add", 2, 40), 42);
  // 2^40 doubled is 2^41, which would be damaged by any step that went through 32 bits.
  EXPECT_EQ(device.CallStatic<int64_t>("Wide", int64_t{1} << 40), int64_t{1} << 41);
  EXPECT_EQ(device.CallStatic<std::string>("Greet", "cat", true), "HELLO cat");
  EXPECT_EQ(device.GetStatic<int32_t>("count"), 3);

  const auto current = device.GetStatic<AndroidJavaObject>("current");
  EXPECT_EQ(current.Call<std::string>("Name"), "the object");
  // A null result reads as an empty text and a null object.
  EXPECT_EQ(device.CallStatic<std::string>("Nothing"), "");
  EXPECT_TRUE(device.CallStatic<AndroidJavaObject>("Nothing").IsNull());
}

TEST_F(JavaBridgeTest, ObjectsAndProxiesPassAsThemselves) {
  std::vector<std::string> journal;
  auto listener = std::make_shared<Listener>(journal);
  const AndroidJavaClass device(kClass);
  device.CallStatic("Keep", device.GetStatic<AndroidJavaObject>("current"), listener);
  // Compares with a newly made wrapper, so equality must look at the handler behind it and not at
  // the wrapper.
  EXPECT_EQ(kept_, AndroidJavaObject(object_));
  EXPECT_EQ(proxy_, listener);
}

TEST_F(JavaBridgeTest, WhatTheHostLacksOrRefusesRaisesNamingClassAndMember) {
  const AndroidJavaClass device(kClass);
  // Types are matched exactly, whatever the value: a long 1 is refused for an int, and an int 5
  // for a long. Arguments are numbered from 1, and a call on null still names the member that was
  // wanted.
  const struct {
    const char* name;
    std::function<void()> call;
    std::string message;
  } cases[] = {
      {"unknown class", [] { AndroidJavaClass("org.sample.host.Missing"); },
       "java.lang.ClassNotFoundException: Missing"},
      {"unknown method", [&] { device.CallStatic("Reboot"); }, "java.lang.NoSuchMethodError: Device.Reboot"},
      {"unknown field", [&] { device.GetStatic<int32_t>("battery"); },
       "java.lang.NoSuchFieldError: Device.battery"},
      {"too few arguments", [&] { device.CallStatic<int32_t>("Add", 1); },
       "Device.Add takes 2 arguments, not 1"},
      {"a long for an int", [&] { device.CallStatic<int32_t>("Add", int64_t{1}, 2); },
       "argument 1 of Device.Add is long, expected int"},
      {"an int for a long", [&] { device.CallStatic<int64_t>("Wide", 5); },
       "argument 1 of Device.Wide is int, expected long"},
      {"a result of another type", [&] { device.CallStatic<bool>("Add", 1, 2); },
       "the result of Device.Add is int, expected boolean"},
      {"the host raised", [&] { device.CallStatic<int32_t>("Fails"); }, "Device.Fails: sensor offline"},
      {"a null object", [] { AndroidJavaObject().Call("Name"); },
       "java.lang.NullPointerException: Name on null"},
      {"a class that names none", [] { AndroidJavaClass().CallStatic("Add"); },
       "java.lang.NullPointerException: Add on null"},
  };
  for (const auto& c : cases) EXPECT_EQ(RaisedBy(c.call), c.message) << c.name;
}

TEST_F(JavaBridgeTest, ABadArgumentStopsTheCallBeforeTheHostActs) {
  int ran = 0;
  // Added after registration, and found because the bridge holds this same handler, not a copy.
  statics_->Method("Count", [&ran](int32_t) { ++ran; });
  const AndroidJavaClass device(kClass);
  // The message is ignored, but RaisedBy still fails the test if the wrong type is let through.
  RaisedBy([&] { device.CallStatic("Count", "three"); });
  EXPECT_EQ(ran, 0);
  // The correct type gets through, which shows that the earlier zero came from the argument and
  // not from an unreachable method.
  device.CallStatic("Count", 3);
  EXPECT_EQ(ran, 1);
}

TEST_F(JavaBridgeTest, TheCallHookSeesEveryCallAndCanFailIt) {
  std::vector<std::string> seen;
  statics_->SetCallHook([&seen](std::string_view member, std::span<const JavaValue> args) {
    // Recorded before the throw below, so a refused call appears in the list too.
    seen.push_back(std::string(member) + "/" + std::to_string(args.size()));
    if (member == "Wide") throw std::runtime_error("refused");
  });
  const AndroidJavaClass device(kClass);
  device.CallStatic<int32_t>("Add", 1, 2);
  device.GetStatic<int32_t>("count");
  EXPECT_EQ(RaisedBy([&] { device.CallStatic<int64_t>("Wide", int64_t{1}); }), "Device.Wide: refused");
  // Reading a field also passes the hook, with no arguments, hence "count/0".
  EXPECT_EQ(seen, (std::vector<std::string>{"Add/2", "count/0", "Wide/1"}));
}

TEST_F(JavaBridgeTest, CallbacksWaitForTheMainThreadAndArriveInOrder) {
  std::vector<std::string> journal;
  auto listener = std::make_shared<Listener>(journal);
  std::thread sdk([&] {
    JavaBridge::PostCallback(listener, "onReady");
    JavaBridge::PostCallback(listener, "onFailed", {7, "no fill"});
  });
  // Joining first ensures both posts are queued, and lets the journal be read without a race.
  sdk.join();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(JavaBridge::PendingCallbacks(), 2u);

  EXPECT_EQ(JavaBridge::DeliverCallbacks(), 2u);
  // "main" shows that a callback runs on the thread that delivers it, not the one that posted it.
  EXPECT_EQ(journal, (std::vector<std::string>{"ready on main", "failed 7 no fill"}));
  EXPECT_EQ(JavaBridge::DeliverCallbacks(), 0u);
}

TEST_F(JavaBridgeTest, ACallbackPostedWhileDeliveringWaitsForTheNextRound) {
  std::vector<std::string> journal;
  auto listener = std::make_shared<Listener>(journal);
  statics_->Method("Later", [listener] { JavaBridge::PostCallback(listener, "onReady"); });
  // Delivering onPing calls the host, which posts onReady to the listener while the first round is
  // still running.
  class Relay : public AndroidJavaProxy {
   public:
    Relay() : AndroidJavaProxy("org.sample.api.Relay") { Method("onPing", &Relay::onPing); }
    void onPing() { AndroidJavaClass(kClass).CallStatic("Later"); }
  };
  JavaBridge::PostCallback(std::make_shared<Relay>(), "onPing");

  // The count covers what was queued when the round began. A callback that keeps posting itself
  // therefore cannot hold the main thread in one endless delivery.
  EXPECT_EQ(JavaBridge::DeliverCallbacks(), 1u);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(JavaBridge::DeliverCallbacks(), 1u);
  EXPECT_EQ(journal, (std::vector<std::string>{"ready on main"}));
}

TEST_F(JavaBridgeTest, ABrokenCallbackIsLoggedAndTheOthersStillArrive) {
  engine::LogCapture log;
  std::vector<std::string> journal;
  auto listener = std::make_shared<Listener>(journal);
  // Three different failures come first: a throwing method, an unbound name and a wrong argument
  // type. The good callback is last, so it arrives only if none of them ends the round.
  JavaBridge::PostCallback(listener, "onCrash");
  JavaBridge::PostCallback(listener, "onVanish");
  JavaBridge::PostCallback(listener, "onFailed", {"seven", "x"});
  JavaBridge::PostCallback(listener, "onReady");

  // Failed callbacks are counted as delivered and are not kept for another try.
  EXPECT_EQ(JavaBridge::DeliverCallbacks(), 4u);
  EXPECT_EQ(journal, (std::vector<std::string>{"ready on main"}));
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "a host callback failed: Listener.onCrash: listener broke"));
  EXPECT_TRUE(log.Contains(LogLevel::Exception,
                           "a host callback failed: java.lang.NoSuchMethodError: Listener.onVanish"));
  EXPECT_TRUE(
      log.Contains(LogLevel::Exception,
                   "a host callback failed: argument 1 of Listener.onFailed is String, expected int"));
}

TEST_F(JavaBridgeTest, AClassNameIsTakenOnce) {
  // A different handler under the same name is refused; it does not replace the first one.
  EXPECT_THROW(JavaBridge::RegisterClass(std::make_shared<JavaHandler>(kClass)), std::logic_error);
  JavaBridge::UnregisterClass(kClass);
  EXPECT_EQ(JavaBridge::FindClass(kClass), nullptr);
  // The braces matter: with parentheses this statement would declare a variable named kClass and
  // look nothing up.
  EXPECT_EQ(RaisedBy([] { AndroidJavaClass{kClass}; }), "java.lang.ClassNotFoundException: Device");
}

TEST_F(JavaBridgeTest, HostClassesLiveInTheApplicationsPackage) {
  EXPECT_EQ(engine::JavaNames::Package(), engine_.App().Identifier());
  EXPECT_EQ(engine::JavaNames::InPackage(engine::JavaNames::kApplicationClass),
            engine_.App().Identifier() + ".GameApplication");
  // The name is cut at the last dot, so the outer class and the $ before a nested one stay.
  EXPECT_EQ(engine::JavaSimpleName(engine::JavaNames::kVideoAdCallback), "IAdCallback$IVideoIAdCallback");
}

}  // namespace
