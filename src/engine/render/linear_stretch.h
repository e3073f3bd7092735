#pragma once

#include <cstdint>

#include "engine/render/renderer.h"

namespace engine {

// The rect `from` of a picture of 0xAARRGGBB pixels (`pitch` in pixels)
// scaled onto the rect `to` of a frame (`framePitch` in pixels), replacing
// what was there, with the pixels of SDL's bilinear stretch. Both rects
// must lie within their pictures.
void StretchLinear(const uint32_t* pixels, int pitch, const PixelRect& from, uint32_t* frame, int framePitch,
                   const PixelRect& to);

}  // namespace engine
