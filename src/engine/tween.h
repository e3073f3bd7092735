#pragma once

namespace engine {

class TweenManager {
 public:
  void Step() {}
};

}  // namespace engine
