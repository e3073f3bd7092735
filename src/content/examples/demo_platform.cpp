/*
 * Maps a runtime platform to its bundle folder and sets up the resource framework over that folder
 * for the demos that derive from PlatformDemo, whose frame methods then drive it.
 */
#include "content/examples/demo_platform.h"

#include <algorithm>
#include <filesystem>

#include "content/resource_error.h"
#include "content/resource_manager.h"
#include "engine/application.h"
#include "engine/engine.h"

using ResourceFramework::ResourceManager;

std::string DemoPlatformFolder(std::string_view runtimePlatform) {
  if (runtimePlatform == "WindowsPlayer" || runtimePlatform == "WindowsEditor") return "Windows";
  if (runtimePlatform == "IPhonePlayer") return "iOS";
  if (runtimePlatform == "Android") return "Android";
  throw ResourceFramework::ResourceError("未支持的平台:" + std::string(runtimePlatform));
}

void PlatformDemo::Update() { ResourceManager::Instance().Tick(); }

void PlatformDemo::LateUpdate() { ResourceManager::Instance().LateTick(); }

void PlatformDemo::InitializeFramework() {
  // An unknown platform throws here, before bundleRoot or the framework is touched.
  platform = GetPlatformName();
  const std::filesystem::path dataPath = engine::Engine::Get().App().DataPath();
  // Normalising folds the ".." steps: data path "/game/bin/Data" gives "/game/AssetBundle", to
  // which the platform folder is added below.
  bundleRoot = std::filesystem::absolute(dataPath / "../../AssetBundle").lexically_normal().string();
  std::replace(bundleRoot.begin(), bundleRoot.end(), '\\', '/');
  bundleRoot += "/" + platform;
  ResourceManager::Instance().Initialize(
      GetPlatformName(), [root = bundleRoot](const std::string& bundle) { return root + "/" + bundle; },
      false, 0);
}
