#pragma once

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
};

// The eased progress for a linear progress t in [0, 1]. Exactly 0 at t <= 0
// and exactly 1 at t >= 1, so a tween lands on its end value; back and
// elastic curves leave [0, 1] in between.
float EaseValue(Ease ease, float t);

}  // namespace engine
