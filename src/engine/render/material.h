#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/assets.h"

namespace engine {

// How a picture is to be drawn, as named floats that game code sets on a
// material. The renderer reads none of them; a sprite renderer keeps its own.
class Material : public Asset {
 public:
  void SetFloat(std::string_view name, float value) { floats_.insert_or_assign(std::string(name), value); }
  // 0 for a name never set.
  float GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
