/*
 * Turns emoji and text into trimmed, scaled pictures with SDL_ttf. A request is rendered to an SDL
 * surface, which FromSurface crops, converts and frees, and then goes through Fit. The two fonts
 * live in one Fonts object and open on first use; its mutex must be held around Emoji(), Text()
 * and the use of what they return. EmojiProblem reports an undrawable emoji as a string, which
 * EmojiPicture turns into ContentError; a missing font throws from either.
 */
#include "contentc/art/glyphs.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "contentc/content_error.h"

namespace contentc::art {
namespace {

constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr const char* kEmojiPackage = "fonts-noto-color-emoji";
constexpr const char* kTextFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
constexpr const char* kTextPackage = "fonts-noto-cjk";
constexpr const char* kTextFamily = "Noto Sans CJK SC";
// The colour font's only bitmap strike; SDL_ttf takes the size as the strike.
constexpr int kEmojiStrike = 109;

TTF_Font* Open(const char* path, const char* package, int size, long face = 0) {
  // Checked before SDL_ttf tries, so that a missing file names the package to install; a file that
  // exists but does not load gets SDL_ttf's own message below.
  if (!std::filesystem::is_regular_file(path))
    throw ContentError(std::string(path) + " is missing; install the Debian package " + package);
  TTF_Font* font = TTF_OpenFontIndex(path, size, face);
  if (!font) throw ContentError(std::string("could not open the font ") + path + ": " + TTF_GetError());
  return font;
}

// Opened on first use and kept for the process: every picture uses them.
class Fonts {
 public:
  static Fonts& Get() {
    static Fonts fonts;
    return fonts;
  }
  ~Fonts() {
    if (emoji_) TTF_CloseFont(emoji_);
    if (text_) TTF_CloseFont(text_);
    TTF_Quit();
  }

  TTF_Font* Emoji() {
    // The pointer is set only after Open succeeds, so a throw leaves it null and the next call
    // tries again. Nothing here locks; the caller must hold the mutex.
    if (!emoji_) emoji_ = Open(kEmojiFont, kEmojiPackage, kEmojiStrike);
    return emoji_;
  }
  // Pictures of text are drawn at one size and scaled.
  TTF_Font* Text() {
    if (!text_) text_ = Open(kTextFont, kTextPackage, kTextSize, TextFace());
    return text_;
  }
  static constexpr int kTextSize = 160;
  // Held while a font is opened or used.
  std::mutex mutex;

 private:
  Fonts() {
    if (TTF_Init() != 0) throw ContentError(std::string("SDL_ttf could not start: ") + TTF_GetError());
  }
  // The .ttc file is a collection and the order of its faces is not assumed: face 0 is opened to
  // learn the count, then each face in turn until the family name matches. Without a match, text
  // uses face 0.
  long TextFace() {
    TTF_Font* first = Open(kTextFont, kTextPackage, kTextSize);
    long faces = TTF_FontFaces(first);
    TTF_CloseFont(first);
    for (long i = 0; i < faces; ++i) {
      TTF_Font* face = Open(kTextFont, kTextPackage, kTextSize, i);
      const char* family = TTF_FontFaceFamilyName(face);
      bool match = family && std::string_view(family) == kTextFamily;
      TTF_CloseFont(face);
      if (match) return i;
    }
    return 0;
  }

  TTF_Font* emoji_ = nullptr;
  TTF_Font* text_ = nullptr;
};

// Null when the bytes are not UTF-8.
std::optional<std::u32string> Decode(std::string_view utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte's top bits give the length: 0xF0 >> 3 is 30, so the character has four bytes.
    // 0 marks a byte that cannot start one, such as a stray continuation byte.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > utf8.size()) return std::nullopt;
    // The mask strips the length bits. For F0 9F 91 86 it leaves 0, and the continuation bytes add
    // six bits each: 0x1F, 0x7D1, then 0x1F446.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next >> 6) != 2) return std::nullopt;
      code = code << 6 | (next & 0x3F);
    }
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses values written with more bytes than they need (C0 80 would give 0, below the 0x80
    // where two bytes start), surrogates, and values past the end of Unicode.
    if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return std::nullopt;
    out.push_back(code);
    i += length;
  }
  return out;
}

// Joiners and presentation selectors shape a sequence but have no glyph.
bool IsJoiningMark(char32_t code) { return code == 0x200D || code == 0xFE0E || code == 0xFE0F; }

std::string CodePointName(char32_t code) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
  return name;
}

// SDL_ttf's ARGB8888, colour glyphs premultiplied, text as white coverage;
// trimmed to the pixels with ink.
Canvas FromSurface(SDL_Surface* surface, bool premultiplied, const std::string& what) {
  if (!surface) throw ContentError("could not draw " + what + ": " + TTF_GetError());
  // The box starts inside out and grows to the inked pixels, with x1 and y1 one past the last. If
  // no pixel has alpha, x1 stays 0 and the check below throws.
  int x0 = surface->w, y0 = surface->h, x1 = 0, y1 = 0;
  auto pixel = [&](int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                             static_cast<size_t>(y) * surface->pitch)[x];
  };
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x)
      if (pixel(x, y) >> 24)
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
  if (x1 <= x0) {
    SDL_FreeSurface(surface);
    throw ContentError("could not draw " + what + ": it has no visible pixels");
  }
  Canvas out(x1 - x0, y1 - y0);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      uint32_t p = pixel(x, y);
      float a = static_cast<float>(p >> 24) / 255.0f;
      // The result is premultiplied either way: colour glyphs are only scaled to 0..1, text is
      // also multiplied by its alpha. White text at alpha 128 gives about 0.5 in all four
      // channels.
      float k = premultiplied ? 1 / 255.0f : a / 255.0f;
      out.At(x - x0, y - y0) = {std::min(a, static_cast<float>((p >> 16) & 255) * k),
                                std::min(a, static_cast<float>((p >> 8) & 255) * k),
                                std::min(a, static_cast<float>(p & 255) * k), a};
    }
  SDL_FreeSurface(surface);
  return out;
}

Canvas Fit(const Canvas& picture, int width, int height) {
  // The tighter side sets the scale, up or down: 200 x 100 into 116 x 116 scales by 0.58 to 116 x
  // 58. The max with 1 keeps a very thin picture from rounding to zero pixels.
  float scale = std::min(static_cast<float>(width) / static_cast<float>(picture.width()),
                         static_cast<float>(height) / static_cast<float>(picture.height()));
  return picture.Resized(
      std::max(1, static_cast<int>(std::lround(static_cast<float>(picture.width()) * scale))),
      std::max(1, static_cast<int>(std::lround(static_cast<float>(picture.height()) * scale))));
}

}  // namespace

std::string EmojiProblem(std::string_view emoji) {
  std::optional<std::u32string> codes = Decode(emoji);
  if (!codes) return "the emoji is not valid UTF-8";
  if (std::all_of(codes->begin(), codes->end(), IsJoiningMark)) return "the emoji is empty";
  std::lock_guard lock(Fonts::Get().mutex);
  TTF_Font* font = Fonts::Get().Emoji();
  for (char32_t code : *codes)
    if (!IsJoiningMark(code) && !TTF_GlyphIsProvided32(font, code))
      return "the emoji font has no " + CodePointName(code);
  return "";
}

Canvas EmojiPicture(const std::string& emoji, int size) {
  // Runs before the lock below is taken: EmojiProblem locks the same mutex, which is not
  // recursive.
  if (std::string problem = EmojiProblem(emoji); !problem.empty())
    throw ContentError("cannot draw \"" + emoji + "\": " + problem);
  Canvas picture = [&] {
    std::lock_guard lock(Fonts::Get().mutex);
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(Fonts::Get().Emoji(), emoji.c_str(), SDL_Color{255, 255, 255, 255});
    return FromSurface(surface, true, "\"" + emoji + "\"");
  }();
  return Fit(picture, size, size);
}

Canvas TextPicture(const std::string& text, int width, int height, Colour colour) {
  // Drawn in white so that Multiply can tint it afterwards. Text without ink, such as spaces
  // alone, throws.
  Canvas white = [&] {
    std::lock_guard lock(Fonts::Get().mutex);
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(Fonts::Get().Text(), text.c_str(), SDL_Color{255, 255, 255, 255});
    return FromSurface(surface, false, "the text \"" + text + "\"");
  }();
  Canvas out = Fit(white, width, height);
  out.Multiply(colour);
  return out;
}

}  // namespace contentc::art
