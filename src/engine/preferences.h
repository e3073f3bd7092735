#pragma once

#include <string>

namespace engine {

class Preferences {
 public:
  explicit Preferences(std::string path) : path_(std::move(path)) {}

 private:
  std::string path_;
};

}  // namespace engine
