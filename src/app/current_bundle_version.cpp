/*
 * Computes the numeric version code by joining the version's digits.
 */
#include "app/current_bundle_version.h"

#include <string>

int32_t CurrentBundleVersion::GetBundleVersionCode() {
  std::string joined;
  for (char c : version)
    if (c != '.') joined += c;
  return std::stoi(joined);
}
