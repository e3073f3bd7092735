#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"

// The platform this desktop build runs as, in the names the demos know
// platforms by.
inline constexpr std::string_view kRunningPlatform = "LinuxPlayer";

// The bundle folder of a platform: "Windows" for the Windows player and
// editor, "iOS" for the iOS player, "Android" for the Android player; any
// other raises ResourceError "未支持的平台:<platform>".
std::string DemoPlatformFolder(std::string_view runtimePlatform);

// What the callback and routine demos share: the bundle folder of the running
// platform, the framework set up over it, and its per-frame passes.
class PlatformDemo : public engine::Component {
 public:
  std::string bundleRoot;
  std::string platform;
  // The platform it reports as; one of the three known ones runs the demo.
  std::string runtimePlatform{kRunningPlatform};

  std::string GetPlatformName() const { return DemoPlatformFolder(runtimePlatform); }

  void Update() override;
  void LateUpdate() override;

 protected:
  // bundleRoot = "<data path>/../../AssetBundle/<platform folder>", made
  // absolute with '/', and the framework initialised over it at offset 0.
  void InitializeFramework();
};
