#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Texture;

// A font file, and the Debian package to name when it is missing.
struct FontFile {
  std::string path;
  std::string package;
  // The face to use in a collection (.ttc), by family name; empty: the first.
  std::string family;
};

// A text face with a colour emoji face behind it, usable at any pixel size.
// Each glyph is rasterised once per face, size and code point into atlas
// pages that every Text using the font shares: text glyphs white, so that
// vertex colour tints them, emoji in full colour.
class Font {
 public:
  // Larger sizes are drawn at this one, so that a glyph always fits a page.
  static constexpr int kMaxPixelSize = 400;
  static constexpr int kPageSize = 1024;

  struct Glyph {
    const Texture* page = nullptr;  // null: nothing to draw (a space)
    PixelRect area;                 // in the page, from its top left
    // The bitmap's lower-left corner from the pen on the baseline, y up.
    int left = 0, bottom = 0;
    int advance = 0;
    bool colour = false;  // an emoji: drawn untinted
  };
  struct Metrics {
    int ascent = 0;   // above the baseline
    int descent = 0;  // below it, positive
    int lineHeight = 0;
  };

  // Checks the files and finds the face; sizes open when first used. A
  // missing or unreadable file is logged as an error; without its primary
  // face the font draws nothing, without the emoji face it draws no emoji.
  static std::shared_ptr<Font> Load(const FontFile& primary, const std::optional<FontFile>& emoji);
  // Noto Sans CJK SC with Noto Color Emoji behind it, loaded on first use.
  static const std::shared_ptr<Font>& Default();
  // Glyphs rasterised by all fonts since the process began.
  static int RasterizedGlyphCount();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool valid() const { return primaryIndex_ >= 0; }
  Metrics GetMetrics(int pixelSize);
  // The emoji face is asked first when `preferEmoji` (a code point followed
  // by U+FE0F), otherwise only for code points the text face lacks.
  const Glyph& GetGlyph(char32_t code, int pixelSize, bool preferEmoji = false);
  const std::vector<std::shared_ptr<Texture>>& Pages() const { return pages_; }

 private:
  struct Shelf {
    int page, y, height, x;
  };

  Font();
  TTF_Font* PrimaryAt(int pixelSize);
  TTF_Font* Emoji();
  Glyph Rasterize(TTF_Font* face, bool emoji, char32_t code, int pixelSize);
  // Finds room for a w x h bitmap, opening shelves and pages as needed.
  std::pair<Texture*, PixelRect> Allocate(int width, int height);

  std::shared_ptr<void> library_;
  FontFile primaryFile_;
  int primaryIndex_ = -1;  // face in the file; -1 when unusable
  std::unordered_map<int, TTF_Font*> primarySizes_;
  std::optional<FontFile> emojiFile_;
  TTF_Font* emoji_ = nullptr;
  std::unordered_map<uint64_t, Glyph> glyphs_;  // by face, size and code point
  std::vector<std::shared_ptr<Texture>> pages_;
  std::vector<Shelf> shelves_;
};

}  // namespace engine
