// The fight's enemy life bar: the interface's progress fill in red, since a
// red tint over the green fill reads as a muddy brown.
#include <vector>

#include "contentc/art/art.h"
#include "contentc/art/style.h"

namespace contentc::art {

std::vector<GeneratedPicture> LifeBarArt() {
  Canvas c(128, 40);
  Shape bar = RoundedRect(6, 6, 116, 28, 14);
  c.Fill(bar, VerticalGradient(6, Hex(0xFF9A7A), 34, Hex(0xE0392E)));
  c.Fill(Intersection(bar, RoundedRect(12, 9, 104, 8, 4)), Solid(WithAlpha(palette::kWhite, 0.45f)));
  return {{"UI/progress_fill_red", c.EncodePng(), {20, 0, 20, 0}}};
}

}  // namespace contentc::art
