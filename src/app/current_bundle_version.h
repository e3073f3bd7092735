#pragma once

#include <cstdint>
#include <string_view>

// The application version as the game reports it to its services.
class CurrentBundleVersion {
 public:
  static constexpr std::string_view version = "1.0.1";

  static int32_t bunldeVersionCode() { return GetBundleVersionCode(); }
  // The version's digits run together: "1.0.1" gives 101.
  static int32_t GetBundleVersionCode();
};
