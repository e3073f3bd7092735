#include "services/activity_bridge.h"

#include "engine/engine.h"
#include "engine/java_bridge.h"
#include "engine/preferences.h"
#include "services/host_call.h"

namespace {

// Looked up afresh on every call: the running activity can change.
engine::AndroidJavaObject CurrentActivity() {
  const engine::AndroidJavaClass activity(engine::JavaNames::InPackage(engine::JavaNames::kActivityClass));
  return activity.GetStatic<engine::AndroidJavaObject>("currentActivity");
}

}  // namespace

void ActivityBridge::Vibrate(int64_t milliseconds) {
  TryHost("Vibrate", [&] { CurrentActivity().Call("doVibrator", milliseconds); });
}

bool ActivityBridge::IsNetworkConnected() {
  // A host that cannot tell must not lock the player out behind the
  // no-network page.
  return AskHost(
      "IsNetworkConnected", [] { return CurrentActivity().Call<bool>("IsNetworkConnected"); },
      [] { return true; });
}

void ActivityBridge::IncrementSavePic() {
  engine::Preferences& prefs = engine::Engine::Get().Prefs();
  const int32_t count = prefs.GetInt("SAVE_PIC", 0) + 1;
  prefs.SetInt("SAVE_PIC", count);
  prefs.Save();
  if (count >= rateSeeThreshold && prefs.GetInt("RATE_SEE", 0) == 0) {
    prefs.SetInt("RATE_SEE", 1);
    prefs.Save();
  }
}
