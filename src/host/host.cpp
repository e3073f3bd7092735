/*
 * Plays the Android side for the game: Install builds Java handlers, binds member names to Host
 * methods or device facts, and registers the static ones with engine::JavaBridge. A call from the
 * game goes through BeforeCall first, then to the bound method, which checks its arguments where
 * needed and passes ads on to the virtual ShowAd and init to AnswerInit. Answers are posted to the
 * bridge rather than run in place, and a frame step in the Input phase delivers them after Step.
 * Handlers and frame step hold the host weakly, so dropping its last owner ends it while the
 * engine still has them.
 */
#include "host/host.h"

#include <initializer_list>

#include "engine/engine.h"

namespace host {
namespace {

using engine::AndroidJavaException;
using engine::JavaNames;
using engine::JavaProxyRef;

void Post(const JavaProxyRef& callback, std::initializer_list<const char*> methods) {
  for (const char* method : methods) engine::JavaBridge::PostCallback(callback, method);
}

// The callback, when it implements one of the interfaces the SDK takes there.
const JavaProxyRef& RequireCallback(const JavaProxyRef& callback,
                                    std::initializer_list<std::string_view> interfaces,
                                    std::string_view member) {
  // A null callback skips the loop and raises just like one with the wrong interface. The error
  // names the first interface of the list, so the order of the list matters for the message.
  if (callback)
    for (std::string_view name : interfaces)
      if (callback->javaInterface() == name) return callback;
  throw AndroidJavaException(std::string(member) + " needs a " + engine::JavaSimpleName(*interfaces.begin()));
}

}  // namespace

// The bridge is reached through static calls and outlives the host, so its class names and waiting
// callbacks have to be cleared here. DropCallbacks takes no host, so it would drop a second host's
// callbacks too.
Host::~Host() {
  for (const std::string& name : classNames_) engine::JavaBridge::UnregisterClass(name);
  engine::JavaBridge::DropCallbacks();
}

void Host::Answer(const AdRequest& request, AdOutcome outcome) {
  const JavaProxyRef& callback = request.callback;
  // An interstitial has no reward and no skip of its own: it is shown, then closed.
  const bool video = request.kind == AdKind::Rewarded;
  // DoubleReport repeats a different callback per kind: the reward for a video, the close for an
  // interstitial. For an interstitial, Reward and Skip come out the same: onAdShow, then
  // onAdClose.
  switch (outcome) {
    case AdOutcome::NoAnswer:
      return;
    case AdOutcome::Fail:
      engine::JavaBridge::PostCallback(callback, "onAdShowFailed",
                                       {kShowFailedCode, std::string(kShowFailedMessage)});
      return;
    case AdOutcome::Skip:
      video ? Post(callback, {"onAdShow", "onAdClickSkip", "onAdClose"})
            : Post(callback, {"onAdShow", "onAdClose"});
      return;
    case AdOutcome::Reward:
      video ? Post(callback, {"onAdShow", "onAdComplete", "onAdReward", "onAdClose"})
            : Post(callback, {"onAdShow", "onAdClose"});
      return;
    case AdOutcome::DoubleReport:
      video ? Post(callback, {"onAdShow", "onAdComplete", "onAdReward", "onAdReward", "onAdClose"})
            : Post(callback, {"onAdShow", "onAdClose", "onAdClose"});
      return;
  }
}

void Host::AnswerInit(const JavaProxyRef& callback) {
  engine::JavaBridge::PostCallback(callback, "onInitSuccess");
}

std::shared_ptr<engine::JavaHandler> Host::NewHandler(const std::string& className) {
  auto handler = std::make_shared<engine::JavaHandler>(className);
  // A strong pointer in the hook would form a cycle, since application_ and activity_ are built
  // from such handlers. weak_from_this needs a shared_ptr that already owns the host, so Install
  // must not run from a constructor.
  std::weak_ptr<Host> weak = weak_from_this();
  handler->SetCallHook([weak, className](std::string_view member, std::span<const engine::JavaValue> args) {
    if (auto self = weak.lock()) self->BeforeCall(className, member, args);
  });
  return handler;
}

// R and A are deduced from the method, so its C++ parameters fix what the Java member takes:
// doVibrator gets an int64_t, DoVibrator an int32_t.
template <class R, class... A>
void Host::Bind(engine::JavaHandler& handler, std::string name, R (Host::*method)(A...)) {
  std::weak_ptr<Host> weak = weak_from_this();
  handler.Method(std::move(name), std::function<R(A...)>([weak, method](A... args) -> R {
                   auto self = weak.lock();
                   // Unlike the hook, which does nothing once the host is gone, a bound call may
                   // owe a result, so it raises.
                   if (!self) throw AndroidJavaException("the host application has shut down");
                   return ((*self).*method)(std::move(args)...);
                 }));
}

void Host::BindFact(engine::JavaHandler& handler, std::string name, std::string engine::DeviceFacts::*fact) {
  std::weak_ptr<Host> weak = weak_from_this();
  handler.Method(std::move(name), [weak, fact]() -> std::string {
    auto self = weak.lock();
    if (!self) throw AndroidJavaException("the host application has shut down");
    // The fact is read when the call comes, so a later SetDevice shows in the next call.
    return self->device_.*fact;
  });
}

void Host::Install(engine::Engine& engine) {
  // This is the instance the game receives, separate from the static handler of the same class
  // name made below. It must exist before that handler's currentApplication field is set from it.
  application_ = engine::AndroidJavaObject(NewHandler(JavaNames::InPackage(JavaNames::kApplicationClass)));
  auto activity = NewHandler(JavaNames::InPackage(JavaNames::kActivityClass));
  Bind(*activity, "doVibrator", &Host::doVibrator);
  Bind(*activity, "IsNetworkConnected", &Host::IsNetworkConnected);
  Bind(*activity, "IsPlayingRewardAdOrInsertAd", &Host::IsPlayingRewardAdOrInsertAd);
  activity_ = engine::AndroidJavaObject(activity);

  auto application = NewHandler(JavaNames::InPackage(JavaNames::kApplicationClass));
  application->Field("currentApplication", application_);
  Bind(*application, "InitSdk", &Host::InitSdk);
  Bind(*application, "ShowVideoAds", &Host::ShowVideoAds);
  Bind(*application, "ShowScreenAds", &Host::ShowScreenAds);

  auto player = NewHandler(JavaNames::InPackage(JavaNames::kPlayerClass));
  player->Field("currentActivity", activity_);
  auto activityClass = NewHandler(JavaNames::InPackage(JavaNames::kActivityClass));
  activityClass->Field("currentActivity", activity_);

  auto nativeCall = NewHandler(JavaNames::InPackage(JavaNames::kNativeCallClass));
  Bind(*nativeCall, "DoVibrator", &Host::DoVibrator);
  BindFact(*nativeCall, "GetDeviceId", &engine::DeviceFacts::id);
  BindFact(*nativeCall, "GetDeviceManu", &engine::DeviceFacts::manu);
  BindFact(*nativeCall, "GetDeviceBoard", &engine::DeviceFacts::board);
  BindFact(*nativeCall, "GetPhoneBrand", &engine::DeviceFacts::brand);
  BindFact(*nativeCall, "GetPhoneModel", &engine::DeviceFacts::model);
  BindFact(*nativeCall, "GetBuildVersion", &engine::DeviceFacts::buildVersion);
  BindFact(*nativeCall, "GetCountry", &engine::DeviceFacts::country);
  BindFact(*nativeCall, "GetProvider", &engine::DeviceFacts::provider);
  Bind(*nativeCall, "GetNetwork", &Host::GetNetwork);
  Bind(*nativeCall, "IsTablet", &Host::IsTablet);

  for (const auto& statics : {application, player, activityClass, nativeCall}) {
    engine::JavaBridge::RegisterClass(statics);
    classNames_.push_back(statics->ClassName());
  }

  std::weak_ptr<Host> weak = weak_from_this();
  engine.AddFrameStep(engine::Engine::Phase::Input, [weak] {
    // The locked pointer keeps the host alive until delivery ends, even if a callback drops the
    // last outside reference. Step comes first so that what it posts is already waiting when
    // delivery starts.
    if (auto self = weak.lock()) {
      self->Step();
      engine::JavaBridge::DeliverCallbacks();
    }
  });
}

void Host::InitSdk(engine::AndroidJavaObject application, std::string /*appKey*/, JavaProxyRef callback) {
  // The argument has to equal the object handed out as currentApplication; otherwise the call
  // raises before any answer is posted.
  if (application != application_) throw AndroidJavaException("InitSdk needs the current application");
  AnswerInit(RequireCallback(callback, {JavaNames::kInitCallback}, "InitSdk"));
}

void Host::ShowVideoAds(int32_t placement, JavaProxyRef callback) {
  ShowAd({AdKind::Rewarded, placement,
          RequireCallback(callback, {JavaNames::kVideoAdCallback}, "ShowVideoAds")});
}

void Host::ShowScreenAds(int32_t placement, JavaProxyRef callback) {
  // Either interface will do here. The check runs before the move, because callback is empty
  // afterwards.
  RequireCallback(callback, {JavaNames::kAdCallback, JavaNames::kVideoAdCallback}, "ShowScreenAds");
  ShowAd({AdKind::Interstitial, placement, std::move(callback)});
}

std::string Host::GetNetwork() { return online_ ? device_.network : "notReachable"; }

}  // namespace host
