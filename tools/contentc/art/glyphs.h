#pragma once

#include <string>
#include <string_view>

#include "contentc/art/canvas.h"

namespace contentc::art {

// Safe to call from several threads at once: the fonts are used one at a
// time.

// Why the colour emoji font cannot draw `emoji` (not UTF-8, empty, a code
// point it lacks); empty when it can.
std::string EmojiProblem(std::string_view emoji);

// The emoji (one, or a joined sequence) in colour, trimmed to its ink and
// scaled to fit a `size` x `size` box. Throws ContentError when it cannot
// be drawn or a font is missing.
Canvas EmojiPicture(const std::string& emoji, int size);

// The text in bold, trimmed to its ink and scaled to fit `width` x `height`.
Canvas TextPicture(const std::string& text, int width, int height, Colour colour);

}  // namespace contentc::art
