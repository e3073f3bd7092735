#pragma once

#include <cstdint>
#include <string_view>

#include "framework/mono_singleton.h"

enum class RunMode : int32_t { Debug = 0, Release = 1 };

// How this run logs: a release run passes errors and exceptions only; a
// debug run passes every line and opens the log console. It also places
// the SDK manager shell into the scene.
class GameConfig : public MonoSingleton<GameConfig> {
 public:
  static constexpr std::string_view kSDKManagerName = "SDKManager";
  // The log console's template, and the name of its copy.
  static constexpr std::string_view kDebugConsoleName = "LogConsole";

  RunMode runMode = RunMode::Debug;

  void Awake() override;
  void AddSDKManager();
  void AddDebugConsole();

 private:
  // The built-in template `name`, instantiated beside this object under that name.
  void AddBeside(std::string_view name);
};
