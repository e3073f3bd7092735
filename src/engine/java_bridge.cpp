/*
 * Answers the game's calls to Java classes with handlers registered by class name, and carries
 * callbacks the other way through a queue. A call looks up the handler, runs its hook, then the
 * named method or field, and failures surface as AndroidJavaException with the member's name in
 * the message. Posted callbacks wait until DeliverCallbacks runs them on its caller's thread. The
 * lock covers the queue alone, so registering and finding classes must not overlap between
 * threads.
 */
#include "engine/java_bridge.h"

#include <mutex>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace engine {
namespace {

struct Bridge {
  // The transparent std::less<> lets find take a string_view without building a string.
  std::map<std::string, std::shared_ptr<JavaHandler>, std::less<>> classes;
  struct Callback {
    JavaProxyRef proxy;
    std::string method;
    std::vector<JavaValue> args;
  };
  std::mutex queueLock;
  std::vector<Callback> queue;
};

Bridge& TheBridge() {
  // Built on first use, so a registration made during static initialization already finds it
  // ready.
  static Bridge bridge;
  return bridge;
}

std::string Member(std::string_view owner, std::string_view member) {
  return std::string(owner) + "." + std::string(member);
}

// Hands back the caller's own reference, so the result lives only as long as that pointer. The
// member's name is used for the error alone.
const std::shared_ptr<JavaHandler>& Live(const std::shared_ptr<JavaHandler>& handler,
                                         std::string_view member) {
  if (!handler)
    throw AndroidJavaException("java.lang.NullPointerException: " + std::string(member) + " on null");
  return handler;
}

}  // namespace

std::string JavaSimpleName(std::string_view className) {
  // "a.b.Foo" gives "Foo", and a name without a dot is returned whole.
  const size_t dot = className.rfind('.');
  return std::string(dot == std::string_view::npos ? className : className.substr(dot + 1));
}

std::string JavaValue::TypeName() const {
  // Indexed by the alternative the value holds, so the names must keep the order of value_'s
  // types: index 2 reads "int".
  static const char* const kNames[] = {"null",   "boolean", "int",    "long", "float",
                                       "double", "String",  "Object", "proxy"};
  return kNames[value_.index()];
}

void JavaArgs::ExpectCount(size_t count) const {
  if (values_.size() == count) return;
  // Reads, for example, "Foo.bar takes 1 argument, not 3".
  throw AndroidJavaException(where_ + " takes " + std::to_string(count) + " argument" +
                             (count == 1 ? "" : "s") + ", not " + std::to_string(values_.size()));
}

JavaValue JavaMethods::Invoke(std::string_view owner, std::string_view name,
                              std::span<const JavaValue> args) const {
  auto it = bodies_.find(name);
  if (it == bodies_.end()) throw AndroidJavaException("java.lang.NoSuchMethodError: " + Member(owner, name));
  try {
    return it->second(JavaArgs(Member(owner, name), args));
  } catch (const AndroidJavaException&) {
    // A Java error, perhaps from a nested call, goes on with its own message. Other standard
    // exceptions get the method's name in front, so callers have one type to catch.
    throw;
  } catch (const std::exception& e) {
    throw AndroidJavaException(Member(owner, name) + ": " + e.what());
  }
}

void JavaHandler::RunHook(std::string_view member, std::span<const JavaValue> args) const {
  if (!hook_) return;
  try {
    hook_(member, args);
  } catch (const AndroidJavaException&) {
    throw;
  } catch (const std::exception& e) {
    throw AndroidJavaException(Member(JavaSimpleName(className_), member) + ": " + e.what());
  }
}

JavaValue JavaHandler::Call(std::string_view method, std::span<const JavaValue> args) const {
  // The hook comes first, even for a method that turns out not to exist. If it throws, the
  // method's body does not run.
  RunHook(method, args);
  return methods_.Invoke(JavaSimpleName(className_), method, args);
}

JavaValue JavaHandler::Get(std::string_view field) const {
  // A field read goes through the same hook as a call, with an empty argument list.
  RunHook(field, {});
  auto it = fields_.find(field);
  if (it == fields_.end())
    throw AndroidJavaException("java.lang.NoSuchFieldError: " + Member(JavaSimpleName(className_), field));
  return it->second;
}

AndroidJavaClass::AndroidJavaClass(std::string_view className) : handler_(JavaBridge::FindClass(className)) {
  if (!handler_) throw AndroidJavaException("java.lang.ClassNotFoundException: " + JavaSimpleName(className));
}

namespace detail {

JavaValue CallJava(const std::shared_ptr<JavaHandler>& handler, std::string_view method,
                   std::span<const JavaValue> args) {
  return Live(handler, method)->Call(method, args);
}

JavaValue GetJava(const std::shared_ptr<JavaHandler>& handler, std::string_view field) {
  return Live(handler, field)->Get(field);
}

std::string ResultName(const std::shared_ptr<JavaHandler>& handler, std::string_view member) {
  // A null handler is named "null" instead of throwing, so a label can be made for it too.
  return "the result of " + Member(handler ? JavaSimpleName(handler->ClassName()) : "null", member);
}

}  // namespace detail

void JavaBridge::RegisterClass(std::shared_ptr<JavaHandler> statics) {
  const std::string& name = statics->ClassName();
  // emplace does not overwrite, so on a duplicate name the first handler stays registered.
  if (!TheBridge().classes.emplace(name, statics).second)
    throw std::logic_error("the Java class " + JavaSimpleName(name) + " is registered already");
}

void JavaBridge::UnregisterClass(std::string_view className) {
  auto& classes = TheBridge().classes;
  // An unknown name is ignored. Erasing drops only the table's share, so a handler still held
  // elsewhere lives on.
  if (auto it = classes.find(className); it != classes.end()) classes.erase(it);
}

std::shared_ptr<JavaHandler> JavaBridge::FindClass(std::string_view className) {
  auto& classes = TheBridge().classes;
  auto it = classes.find(className);
  return it == classes.end() ? nullptr : it->second;
}

// Only queues the call; nothing of the proxy runs on the posting thread.
void JavaBridge::PostCallback(JavaProxyRef proxy, std::string method, std::vector<JavaValue> args) {
  Bridge& bridge = TheBridge();
  std::lock_guard<std::mutex> guard(bridge.queueLock);
  bridge.queue.push_back({std::move(proxy), std::move(method), std::move(args)});
}

size_t JavaBridge::DeliverCallbacks() {
  Bridge& bridge = TheBridge();
  std::vector<Bridge::Callback> due;
  {
    std::lock_guard<std::mutex> guard(bridge.queueLock);
    // The batch is taken under the lock but run outside it, so a callback may post another without
    // deadlock. That one waits for the next delivery.
    due.swap(bridge.queue);
  }
  for (const Bridge::Callback& callback : due) {
    // Caught for each callback, so one failure is logged and the rest still run. The returned
    // count includes the failed ones.
    try {
      if (!callback.proxy)
        throw AndroidJavaException("java.lang.NullPointerException: " + callback.method + " on null");
      callback.proxy->Invoke(callback.method, callback.args);
    } catch (const std::exception& e) {
      Log::Exception(std::string("a host callback failed: ") + e.what());
    }
  }
  return due.size();
}

size_t JavaBridge::PendingCallbacks() {
  Bridge& bridge = TheBridge();
  std::lock_guard<std::mutex> guard(bridge.queueLock);
  return bridge.queue.size();
}

// Clears what is still queued. A batch that DeliverCallbacks has already taken is not affected.
void JavaBridge::DropCallbacks() {
  Bridge& bridge = TheBridge();
  std::lock_guard<std::mutex> guard(bridge.queueLock);
  bridge.queue.clear();
}

std::string JavaNames::Package() { return Engine::Get().App().Identifier(); }

// The suffix is appended as it is, so it must bring its own dot, as in ".Foo".
std::string JavaNames::InPackage(std::string_view suffix) { return Package() + std::string(suffix); }

}  // namespace engine
