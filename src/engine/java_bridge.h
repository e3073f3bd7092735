#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// The game calls its host the way an Android build calls Java: a class by
// name, a method by name, arguments of Java's types. The host registers
// handlers for the classes it has (JavaBridge); the game's callback
// interfaces are proxies whose methods the host calls by name, queued and
// delivered on the main thread.
//
// Messages name classes by their simple name (after the last '.'), so the
// application's package, a setting of the build, never reaches the log.

class JavaHandler;
class AndroidJavaProxy;

// A class, field or method the host does not have, a value of the wrong
// type, or an error the host raised.
class AndroidJavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "com.example.Foo$Bar" -> "Foo$Bar".
std::string JavaSimpleName(std::string_view className);

// A Java object on the host side, or null.
class AndroidJavaObject {
 public:
  AndroidJavaObject() = default;
  explicit AndroidJavaObject(std::shared_ptr<JavaHandler> handler) : handler_(std::move(handler)) {}

  bool IsNull() const { return handler_ == nullptr; }
  template <class R = void, class... A>
  R Call(std::string_view method, A&&... args) const;
  template <class R>
  R Get(std::string_view field) const;

  // The same host object.
  friend bool operator==(const AndroidJavaObject&, const AndroidJavaObject&) = default;

 private:
  std::shared_ptr<JavaHandler> handler_;
};

// A Java class's static side, found by its full name. A default one names
// no class, and every use of it raises.
class AndroidJavaClass {
 public:
  AndroidJavaClass() = default;
  // Raises when the host has no class of that name.
  explicit AndroidJavaClass(std::string_view className);

  bool IsNull() const { return handler_ == nullptr; }
  template <class R = void, class... A>
  R CallStatic(std::string_view method, A&&... args) const;
  template <class R>
  R GetStatic(std::string_view field) const;

 private:
  std::shared_ptr<JavaHandler> handler_;
};

using JavaProxyRef = std::shared_ptr<AndroidJavaProxy>;

// A value crossing the bridge: an argument, a result or a field. Integers
// keep Java's width: int32_t is an int, int64_t a long.
class JavaValue {
 public:
  enum class Kind { Null, Boolean, Int, Long, Float, Double, String, Object, Proxy };

  JavaValue() = default;
  JavaValue(std::nullptr_t) {}
  JavaValue(bool v) : value_(v) {}
  JavaValue(int32_t v) : value_(v) {}
  JavaValue(int64_t v) : value_(v) {}
  JavaValue(float v) : value_(v) {}
  JavaValue(double v) : value_(v) {}
  JavaValue(std::string v) : value_(std::move(v)) {}
  JavaValue(std::string_view v) : value_(std::string(v)) {}
  JavaValue(const char* v) : value_(std::string(v)) {}
  JavaValue(AndroidJavaObject v) : value_(std::move(v)) {}
  template <class P, class = std::enable_if_t<std::is_base_of_v<AndroidJavaProxy, P>>>
  JavaValue(std::shared_ptr<P> v) : value_(JavaProxyRef(std::move(v))) {}

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  bool IsNull() const { return kind() == Kind::Null; }
  // Java's name of the value's type: "int", "String", ...
  std::string TypeName() const;
  template <class T>
  static std::string TypeNameOf();

  // The value as T. A null reads as an empty text, a null object or a null
  // proxy; any other mismatch raises, `what` naming the value.
  template <class T>
  T As(std::string_view what = "the value") const;

  friend bool operator==(const JavaValue&, const JavaValue&) = default;

 private:
  std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, AndroidJavaObject,
               JavaProxyRef>
      value_;
};

// The arguments of one call, with where they go for the messages.
class JavaArgs {
 public:
  JavaArgs(std::string where, std::span<const JavaValue> values)
      : where_(std::move(where)), values_(values) {}

  // Raises unless there are exactly `count` arguments.
  void ExpectCount(size_t count) const;
  // Raises when the argument is missing or of another type.
  template <class T>
  T Get(size_t index) const {
    if (index >= values_.size()) ExpectCount(index + 1);
    return values_[index].As<T>("argument " + std::to_string(index + 1) + " of " + where_);
  }

 private:
  std::string where_;
  std::span<const JavaValue> values_;
};

namespace detail {
template <class>
inline constexpr bool kNotCarried = false;

template <class F>
struct JavaCallable : JavaCallable<decltype(&F::operator())> {};
template <class C, class R, class... A>
struct JavaCallable<R (C::*)(A...) const> {
  using Args = std::tuple<std::decay_t<A>...>;
};
template <class C, class R, class... A>
struct JavaCallable<R (C::*)(A...)> : JavaCallable<R (C::*)(A...) const> {};
}  // namespace detail

// Methods by name, each taking its arguments typed: a call with the wrong
// count or types raises before the body runs.
class JavaMethods {
 public:
  using Body = std::function<JavaValue(const JavaArgs&)>;

  // `body` is any callable with parameters of the value types; what it
  // returns (or nothing) is the call's result.
  template <class F>
  void Add(std::string name, F body);

  // `owner` names the class or interface for the messages. What the body
  // raises comes out as an AndroidJavaException.
  JavaValue Invoke(std::string_view owner, std::string_view name, std::span<const JavaValue> args) const;

 private:
  void AddRaw(std::string name, Body body) { bodies_.insert_or_assign(std::move(name), std::move(body)); }
  template <class F, class Args, size_t... I>
  static JavaValue Apply(const F& body, const JavaArgs& args, std::index_sequence<I...>);

  std::map<std::string, Body, std::less<>> bodies_;
};

// The host's side of one Java class (its static methods and fields) or of
// one object (its methods).
class JavaHandler {
 public:
  // Runs before every call and field read, with the member's name and the
  // arguments; it may raise to make the call fail.
  using CallHook = std::function<void(std::string_view member, std::span<const JavaValue> args)>;

  explicit JavaHandler(std::string className) : className_(std::move(className)) {}
  JavaHandler(const JavaHandler&) = delete;
  JavaHandler& operator=(const JavaHandler&) = delete;

  const std::string& ClassName() const { return className_; }

  template <class F>
  JavaHandler& Method(std::string name, F body) {
    methods_.Add(std::move(name), std::move(body));
    return *this;
  }
  JavaHandler& Field(std::string name, JavaValue value) {
    fields_.insert_or_assign(std::move(name), std::move(value));
    return *this;
  }
  void SetCallHook(CallHook hook) { hook_ = std::move(hook); }

  JavaValue Call(std::string_view method, std::span<const JavaValue> args) const;
  JavaValue Get(std::string_view field) const;

 private:
  void RunHook(std::string_view member, std::span<const JavaValue> args) const;

  std::string className_;
  JavaMethods methods_;
  std::map<std::string, JavaValue, std::less<>> fields_;
  CallHook hook_;
};

// A game object that implements a Java interface named by string. The host
// calls its methods by name; subclasses register theirs in the constructor:
//
//   InitCallback() : AndroidJavaProxy("com.example.InitCallback") {
//     Method("onInitSuccess", &InitCallback::onInitSuccess);
//   }
class AndroidJavaProxy {
 public:
  explicit AndroidJavaProxy(std::string javaInterface) : javaInterface_(std::move(javaInterface)) {}
  virtual ~AndroidJavaProxy() = default;
  AndroidJavaProxy(const AndroidJavaProxy&) = delete;
  AndroidJavaProxy& operator=(const AndroidJavaProxy&) = delete;

  const std::string& javaInterface() const { return javaInterface_; }
  // Raises for a method the interface does not have or wrong arguments.
  JavaValue Invoke(std::string_view method, std::span<const JavaValue> args) const {
    return methods_.Invoke(JavaSimpleName(javaInterface_), method, args);
  }

 protected:
  template <class C, class R, class... A>
  void Method(std::string name, R (C::*method)(A...)) {
    static_assert(std::is_base_of_v<AndroidJavaProxy, C>);
    C* self = static_cast<C*>(this);
    methods_.Add(std::move(name), std::function<R(A...)>([self, method](A... args) -> R {
                   return (self->*method)(std::forward<A>(args)...);
                 }));
  }

 private:
  std::string javaInterface_;
  JavaMethods methods_;
};

// The classes the host has, and the callbacks it has sent that are still
// to be delivered. Callbacks may be posted from any thread; they are
// delivered on the main thread, in the order posted, by DeliverCallbacks.
class JavaBridge {
 public:
  // Raises std::logic_error when a class of that name is registered.
  static void RegisterClass(std::shared_ptr<JavaHandler> statics);
  static void UnregisterClass(std::string_view className);
  // Null when the host has no such class.
  static std::shared_ptr<JavaHandler> FindClass(std::string_view className);

  static void PostCallback(JavaProxyRef proxy, std::string method, std::vector<JavaValue> args = {});
  // Delivers what was posted before this call; callbacks posted meanwhile
  // wait for the next one. What a proxy raises is logged and the next
  // callback goes on. Returns how many were delivered.
  static size_t DeliverCallbacks();
  static size_t PendingCallbacks();
  static void DropCallbacks();
};

// The Java names of the host application the game runs in. Its classes sit
// in the application's package (the application identifier).
struct JavaNames {
  static std::string Package();
  // A class of the package: Package() + suffix.
  static std::string InPackage(std::string_view suffix);

  // Suffixes after the package.
  static constexpr std::string_view kPlayerClass = ".GamePlayer";  // the engine's player activity
  static constexpr std::string_view kApplicationClass = ".GameApplication";
  static constexpr std::string_view kActivityClass = ".MainActivity";
  static constexpr std::string_view kNativeCallClass = ".NativeCall";

  // The ad SDK's callback interfaces.
  static constexpr std::string_view kInitCallback = "com.orvane.android.qesk.zr.api.InitCallback";
  static constexpr std::string_view kAdCallback = "com.orvane.android.qesk.zr.api.IAdCallback";
  static constexpr std::string_view kVideoAdCallback =
      "com.orvane.android.qesk.zr.api.IAdCallback$IVideoIAdCallback";
};

// The device as the host reports it through its native-call class.
struct DeviceFacts {
  std::string id, manu, board, brand, model, buildVersion, country, provider;
  std::string network = "wifi";  // the connection's type while online
  bool isTablet = false;
};

// Templates.

template <class T>
std::string JavaValue::TypeNameOf() {
  if constexpr (std::is_same_v<T, bool>)
    return "boolean";
  else if constexpr (std::is_same_v<T, int32_t>)
    return "int";
  else if constexpr (std::is_same_v<T, int64_t>)
    return "long";
  else if constexpr (std::is_same_v<T, float>)
    return "float";
  else if constexpr (std::is_same_v<T, double>)
    return "double";
  else if constexpr (std::is_same_v<T, std::string>)
    return "String";
  else if constexpr (std::is_same_v<T, AndroidJavaObject>)
    return "Object";
  else if constexpr (std::is_same_v<T, JavaProxyRef>)
    return "proxy";
  else
    static_assert(detail::kNotCarried<T>, "not a type the bridge carries");
}

template <class T>
T JavaValue::As(std::string_view what) const {
  if constexpr (std::is_void_v<T>) {
    return;
  } else {
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, AndroidJavaObject> ||
                  std::is_same_v<T, JavaProxyRef>) {
      if (IsNull()) return T{};
    }
    if (const T* v = std::get_if<T>(&value_)) return *v;
    throw AndroidJavaException(std::string(what) + " is " + TypeName() + ", expected " + TypeNameOf<T>());
  }
}

template <class F>
void JavaMethods::Add(std::string name, F body) {
  using Traits = detail::JavaCallable<std::decay_t<F>>;
  using Args = typename Traits::Args;
  AddRaw(std::move(name), [body = std::move(body)](const JavaArgs& args) {
    args.ExpectCount(std::tuple_size_v<Args>);
    return Apply<F, Args>(body, args, std::make_index_sequence<std::tuple_size_v<Args>>());
  });
}

template <class F, class Args, size_t... I>
JavaValue JavaMethods::Apply(const F& body, const JavaArgs& args, std::index_sequence<I...>) {
  // Converted in order first, so the first bad argument is the one named.
  Args values{};
  ((std::get<I>(values) = args.Get<std::tuple_element_t<I, Args>>(I)), ...);
  using R = std::invoke_result_t<const F&, std::tuple_element_t<I, Args>...>;
  if constexpr (std::is_void_v<R>) {
    std::apply(body, std::move(values));
    return {};
  } else {
    return JavaValue(std::apply(body, std::move(values)));
  }
}

namespace detail {
JavaValue CallJava(const std::shared_ptr<JavaHandler>& handler, std::string_view method,
                   std::span<const JavaValue> args);
JavaValue GetJava(const std::shared_ptr<JavaHandler>& handler, std::string_view field);
// "the result of Class.member", for a result of the wrong type.
std::string ResultName(const std::shared_ptr<JavaHandler>& handler, std::string_view member);

template <class R>
R ResultAs(const JavaValue& result, const std::shared_ptr<JavaHandler>& handler, std::string_view member) {
  if constexpr (std::is_void_v<R>)
    return;
  else
    return result.As<R>(ResultName(handler, member));
}

template <class R, class... A>
R CallWith(const std::shared_ptr<JavaHandler>& handler, std::string_view method, A&&... args) {
  // One slot more, so that a call without arguments has an array too.
  const JavaValue values[] = {JavaValue(std::forward<A>(args))..., JavaValue()};
  return ResultAs<R>(CallJava(handler, method, std::span(values, sizeof...(A))), handler, method);
}
}  // namespace detail

template <class R, class... A>
R AndroidJavaObject::Call(std::string_view method, A&&... args) const {
  return detail::CallWith<R>(handler_, method, std::forward<A>(args)...);
}

template <class R>
R AndroidJavaObject::Get(std::string_view field) const {
  return detail::ResultAs<R>(detail::GetJava(handler_, field), handler_, field);
}

template <class R, class... A>
R AndroidJavaClass::CallStatic(std::string_view method, A&&... args) const {
  return detail::CallWith<R>(handler_, method, std::forward<A>(args)...);
}

template <class R>
R AndroidJavaClass::GetStatic(std::string_view field) const {
  return detail::ResultAs<R>(detail::GetJava(handler_, field), handler_, field);
}

}  // namespace engine
