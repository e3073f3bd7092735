#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace ResourceFramework {

// A failure of the resource framework: a load or release that cannot be
// done. Empty arguments raise std::invalid_argument instead.
class ResourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bundles and resources count their users the same way: one release too
// many raises "{0}.{1}() less than 0,{2}:{3}." and leaves the count negative.
inline void ReduceCount(int& reference, std::string_view className, std::string_view url) {
  if (--reference >= 0) return;
  throw ResourceError(std::string(className) + ".ReduceReference() less than 0,url:" + std::string(url) +
                      ".");
}

}  // namespace ResourceFramework
