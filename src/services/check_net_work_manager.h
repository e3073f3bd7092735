#pragma once

#include <optional>

#include "engine/java_bridge.h"
#include "engine/routine.h"
#include "framework/mono_singleton.h"

// Keeps the no-network panel open while the device is offline: asks the
// host's activity every 4 s (first after 0.3 s) and survives scene changes.
class CheckNetWorkManager : public MonoSingleton<CheckNetWorkManager> {
 public:
  static constexpr double kFirstCheckSeconds = 0.3;
  static constexpr double kCheckIntervalSeconds = 4;

  engine::AndroidJavaClass GetPlayerClass();
  // Read once and kept for the rest of the process.
  engine::AndroidJavaObject GetCurrentActivity();
  bool IsNetworkConnected();
  void CheckNetwork();

  void Awake() override;
  void Start() override;

 private:
  engine::Routine Poll();

  std::optional<engine::AndroidJavaClass> playerClass;
  std::optional<engine::AndroidJavaObject> currentActivity;
};
