#pragma once

#include <stdexcept>

namespace contentc {

// Content that cannot be compiled: the message names the file and the row or
// key, so the build log points straight at the fix.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace contentc
