#pragma once

#include <vector>

#include "contentc/sound/recipe.h"

namespace contentc::sound {

// The recipe's mix at its sample rate, full scale at ±1: every voice
// rendered, filtered and echoed, mixed at its gain, then the recipe's gain
// or peak applied. A loop's tails (releases and echoes past its end) are
// folded back onto its start, so the clip repeats without a seam. Values may
// exceed full scale; clipping is the caller's to report.
std::vector<double> Render(const Recipe& recipe);

}  // namespace contentc::sound
