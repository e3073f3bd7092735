/*
 * Runs a host call and turns an AndroidJavaException into a logged error and false; other
 * exceptions pass on to the caller.
 */
#include "services/host_call.h"

#include <string>

#include "engine/java_bridge.h"
#include "engine/log.h"

bool TryHost(std::string_view operation, const std::function<void()>& call) {
  try {
    call();
    return true;
  } catch (const engine::AndroidJavaException& e) {
    engine::Log::Error("qorv host " + std::string(operation) + " failed: " + e.what());
    return false;
  }
}
