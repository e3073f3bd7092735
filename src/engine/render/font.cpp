/*
 * Turns code points into glyph bitmaps packed into shared atlas pages. GetGlyph chooses the text
 * or emoji face and looks in the glyph cache; on a miss Rasterize renders the glyph, turns it into
 * straight alpha, scales emoji from their one strike, trims it to its ink and copies it to a place
 * that Allocate finds. Faces open at the first use of a size and stay open until the font is
 * destroyed. Glyphs, shelves and pages are not evicted either, so a font only grows. Failures are
 * logged and yield empty glyphs or metrics.
 */
#include "engine/render/font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/log.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Noto Color Emoji has a single bitmap strike at this size; other sizes are
// scaled from it.
constexpr int kEmojiStrikeSize = 109;
constexpr int kGlyphGap = 1;  // transparent pixels between atlas neighbours
// Shelf heights are rounded up to a multiple of this, so glyphs of nearly the same height share a
// shelf.
constexpr int kShelfStep = 8;
constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;

// Counts the runs of Rasterize, including those that end without a bitmap.
int g_rasterized = 0;

// Every open face holds the library, so TTF_Quit runs after the last one
// closes, at process end at the latest.
struct TtfLibrary {
  // Runs before the constructor's body, which reads it; only a successful start is paired with
  // TTF_Quit.
  bool ok = TTF_Init() == 0;
  TtfLibrary() {
    if (!ok) Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
  }
  ~TtfLibrary() {
    if (ok) TTF_Quit();
  }
};

std::shared_ptr<TtfLibrary> Library() {
  static const auto library = std::make_shared<TtfLibrary>();
  return library;
}

bool Present(const FontFile& file) {
  // With an error code the check does not throw; a path that cannot be examined counts as missing.
  std::error_code ec;
  if (std::filesystem::is_regular_file(file.path, ec)) return true;
  Log::Error(file.path + " is missing; install the Debian package " + file.package);
  return false;
}

// The index of the face of `file.family` in a collection; -1 when the file
// cannot be read.
int FindFace(const FontFile& file) {
  // The size is of no account here, as the face is only asked for the number of faces and closed
  // again.
  TTF_Font* first = TTF_OpenFontIndex(file.path.c_str(), 16, 0);
  if (!first) {
    Log::Error("Could not open the font " + file.path + ": " + TTF_GetError());
    return -1;
  }
  long faces = TTF_FontFaces(first);
  TTF_CloseFont(first);
  // Decided only after the open above, so an unreadable file gives -1 even when no family is asked
  // for.
  if (file.family.empty()) return 0;
  for (long i = 0; i < faces; ++i) {
    TTF_Font* face = TTF_OpenFontIndex(file.path.c_str(), 16, i);
    if (!face) continue;
    const char* family = TTF_FontFaceFamilyName(face);
    // The name belongs to the face, so it must be compared before the face is closed.
    bool match = family && file.family == family;
    TTF_CloseFont(face);
    if (match) return static_cast<int>(i);
  }
  Log::Warning(file.path + " has no face of the family " + file.family + "; using its first face");
  return 0;
}

// RGBA pixels as Texture keeps them (0xAABBGGRR, straight alpha).
struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Rounds and clamps each channel to 0..255, since filtering and dividing by alpha can overshoot:
// (255, 0, 0, 128) gives 0x800000FF.
uint32_t Pack(float r, float g, float b, float a) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
  return byte(a) << 24 | byte(b) << 16 | byte(g) << 8 | byte(r);
}

// SDL_ttf renders ARGB8888: text as white with coverage in alpha, colour
// glyphs as FreeType gives them, premultiplied.
Bitmap FromSurface(const SDL_Surface* surface, bool colour) {
  Bitmap out{surface->w, surface->h, std::vector<uint32_t>(static_cast<size_t>(surface->w) * surface->h)};
  for (int y = 0; y < surface->h; ++y) {
    // The pitch counts bytes and may be more than the width times 4, so the row is found through a
    // byte pointer.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                        static_cast<size_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      uint32_t p = row[x], a = p >> 24;
      // White under clear pixels keeps later filtering from darkening edges, and leaving here on
      // zero alpha avoids the division below.
      if (!colour || a == 0) {
        out.At(x, y) = a << 24 | 0x00FFFFFFu;
        continue;
      }
      // Undoes the premultiplication: red 64 at alpha 128 becomes 64 * 255 / 128 = 127.5, rounded
      // to 128.
      float k = 255.0f / static_cast<float>(a);
      out.At(x, y) = Pack(((p >> 16) & 255) * k, ((p >> 8) & 255) * k, (p & 255) * k, static_cast<float>(a));
    }
  }
  return out;
}

// One pass of a separable tent filter along one axis of premultiplied
// RGBA. The tent widens with the shrink, so shrinking averages every source
// pixel and growing interpolates.
struct Axis {
  // `lines` independent lines of `length` pixels become `newLength` long. The step leads to the
  // next pixel along the axis, the line step to the next line, so swapping the two turns a pass
  // across into a pass down.
  int length, newLength, lines;
  size_t step, lineStep, newStep, newLineStep;  // in pixels
};

void ResamplePass(const std::vector<float>& in, std::vector<float>& out, const Axis& a) {
  float scale = static_cast<float>(a.newLength) / static_cast<float>(a.length);
  float radius = std::max(1.0f, 1.0f / scale);
  for (int j = 0; j < a.newLength; ++j) {
    // Pixel centres lie at halves. Shrinking 4 pixels to 2, target 0 has its centre at 0.5 / 0.5 -
    // 0.5 = 0.5, midway between source pixels 0 and 1.
    float centre = (static_cast<float>(j) + 0.5f) / scale - 0.5f;
    int i0 = std::max(0, static_cast<int>(std::ceil(centre - radius)));
    int i1 = std::min(a.length - 1, static_cast<int>(std::floor(centre + radius)));
    // Dividing by the total keeps the weights summing to one where the tent is cut off at an edge.
    // In the 4 to 2 case the radius is 2, and pixels 0, 1 and 2 weigh 0.75, 0.75 and 0.25 of 1.75.
    float total = 0;
    for (int i = i0; i <= i1; ++i)
      total += std::max(0.0f, 1 - std::abs(static_cast<float>(i) - centre) / radius);
    for (int line = 0; line < a.lines; ++line) {
      float sum[4] = {};
      for (int i = i0; i <= i1 && total > 0; ++i) {
        float w = std::max(0.0f, 1 - std::abs(static_cast<float>(i) - centre) / radius) / total;
        const float* p = &in[4 * (line * a.lineStep + i * a.step)];
        for (int c = 0; c < 4; ++c) sum[c] += p[c] * w;
      }
      std::copy(sum, sum + 4, &out[4 * (line * a.newLineStep + j * a.newStep)]);
    }
  }
}

// Filters across, then down, on premultiplied colour, so that clear pixels lend no colour to their
// neighbours. Both target sizes must be at least 1.
Bitmap Scaled(const Bitmap& src, int width, int height) {
  std::vector<float> in(src.pixels.size() * 4);
  for (size_t i = 0; i < src.pixels.size(); ++i) {
    uint32_t p = src.pixels[i];
    float a = static_cast<float>(p >> 24) / 255.0f;
    in[4 * i + 0] = static_cast<float>(p & 255) * a;
    in[4 * i + 1] = static_cast<float>((p >> 8) & 255) * a;
    in[4 * i + 2] = static_cast<float>((p >> 16) & 255) * a;
    in[4 * i + 3] = a;
  }
  std::vector<float> wide(static_cast<size_t>(width) * src.height * 4);
  ResamplePass(
      in, wide,
      {src.width, width, src.height, 1, static_cast<size_t>(src.width), 1, static_cast<size_t>(width)});
  std::vector<float> out(static_cast<size_t>(width) * height * 4);
  ResamplePass(wide, out,
               {src.height, height, width, static_cast<size_t>(width), 1, static_cast<size_t>(width), 1});

  Bitmap result{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, kTransparentWhite)};
  for (size_t i = 0; i < result.pixels.size(); ++i) {
    float a = out[4 * i + 3];
    // Alpha that would round to 0 leaves the pixel transparent white and is never divided by.
    if (a * 255.0f < 0.5f) continue;
    result.pixels[i] = Pack(out[4 * i] / a, out[4 * i + 1] / a, out[4 * i + 2] / a, a * 255.0f);
  }
  return result;
}

// The smallest box holding every pixel with some alpha, as [x0, x1) x [y0, y1).
struct Box {
  int x0, y0, x1, y1;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

Box InkBox(const Bitmap& b) {
  // Starts inside out, so a bitmap without ink leaves x1 at 0 and the box counts as empty.
  Box box{b.width, b.height, 0, 0};
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (b.At(x, y) >> 24)
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
  return box;
}

}  // namespace

Font::Font() = default;

// The faces are closed in the body, before the member library_ lets go of the library, so TTF_Quit
// cannot come first.
Font::~Font() {
  for (auto& [size, face] : primarySizes_) TTF_CloseFont(face);
  if (emoji_) TTF_CloseFont(emoji_);
}

// Does not return null: on failure primaryIndex_ stays -1 and valid() tells. The library is
// started only once the primary file is found.
std::shared_ptr<Font> Font::Load(const FontFile& primary, const std::optional<FontFile>& emoji) {
  std::shared_ptr<Font> font(new Font());
  font->primaryFile_ = primary;
  if (!Present(primary)) return font;
  auto library = Library();
  if (!library->ok) return font;
  font->library_ = library;
  font->primaryIndex_ = FindFace(primary);
  // Only remembers the emoji file; Emoji() opens it when the first glyph is asked for.
  if (font->valid() && emoji && Present(*emoji)) font->emojiFile_ = emoji;
  return font;
}

const std::shared_ptr<Font>& Font::Default() {
  static const std::shared_ptr<Font> font =
      Load({"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "fonts-noto-cjk", "Noto Sans CJK SC"},
           FontFile{"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", "fonts-noto-color-emoji", ""});
  return font;
}

int Font::RasterizedGlyphCount() { return g_rasterized; }

TTF_Font* Font::PrimaryAt(int pixelSize) {
  if (auto it = primarySizes_.find(pixelSize); it != primarySizes_.end()) return it->second;
  TTF_Font* face = TTF_OpenFontIndex(primaryFile_.path.c_str(), pixelSize, primaryIndex_);
  if (!face) {
    Log::Error("Could not open the font " + primaryFile_.path + ": " + TTF_GetError());
    // One size that fails to open makes the whole font invalid, so later calls return empty
    // results without trying or logging again.
    primaryIndex_ = -1;
    return nullptr;
  }
  return primarySizes_[pixelSize] = face;
}

TTF_Font* Font::Emoji() {
  // After the one attempt emojiFile_ is empty, so this returns the open face, or null if it
  // failed.
  if (emoji_ || !emojiFile_) return emoji_;
  // For a bitmap font SDL_ttf takes the size as a strike number, clamped
  // to the last strike: asking for the native size gets it.
  emoji_ = TTF_OpenFont(emojiFile_->path.c_str(), kEmojiStrikeSize);
  if (!emoji_) Log::Error("Could not open the font " + emojiFile_->path + ": " + TTF_GetError());
  emojiFile_.reset();  // tried once
  return emoji_;
}

Font::Metrics Font::GetMetrics(int pixelSize) {
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  TTF_Font* face = valid() && pixelSize > 0 ? PrimaryAt(pixelSize) : nullptr;
  if (!face) return {};
  // SDL_ttf gives the descent as negative below the baseline; Metrics wants it positive.
  return {TTF_FontAscent(face), -TTF_FontDescent(face), TTF_FontLineSkip(face)};
}

// The reference stays good as long as the font lives: map nodes do not move on rehashing, and no
// glyph is erased.
const Font::Glyph& Font::GetGlyph(char32_t code, int pixelSize, bool preferEmoji) {
  static const Glyph kNothing;
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  TTF_Font* text = valid() && pixelSize > 0 ? PrimaryAt(pixelSize) : nullptr;
  if (!text) return kNothing;
  TTF_Font* emoji = Emoji();
  bool useEmoji =
      emoji && TTF_GlyphIsProvided32(emoji, code) && (preferEmoji || !TTF_GlyphIsProvided32(text, code));
  // Bit 63 holds the face, the bits from 32 up the size, the low 32 the code point: text U+0041 at
  // size 20 is 0x0000001400000041.
  uint64_t key = uint64_t{useEmoji} << 63 | uint64_t(pixelSize) << 32 | code;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  // Empty results are cached too, so a glyph that failed is not rendered again.
  return glyphs_.emplace(key, Rasterize(useEmoji ? emoji : text, useEmoji, code, pixelSize)).first->second;
}

Font::Glyph Font::Rasterize(TTF_Font* face, bool emoji, char32_t code, int pixelSize) {
  ++g_rasterized;
  Glyph glyph;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(face, code, &minx, &maxx, &miny, &maxy, &advance) != 0) return glyph;
  float scale = emoji ? static_cast<float>(pixelSize) / kEmojiStrikeSize : 1.0f;
  // Set before the returns below, so a glyph without a bitmap, such as a space, still moves the
  // pen.
  glyph.advance = static_cast<int>(std::lround(static_cast<float>(advance) * scale));
  glyph.colour = emoji;

  SDL_Surface* surface = TTF_RenderGlyph32_Blended(face, code, SDL_Color{255, 255, 255, 255});
  if (!surface) return glyph;
  // The surface is a cell whose top row is the ascent line and whose left
  // column is the pen or the ink's left end, whichever lies further left.
  Bitmap cell = FromSurface(surface, emoji);
  SDL_FreeSurface(surface);
  int cellLeft = std::min(0, minx), cellTop = TTF_FontAscent(face);
  if (emoji) {
    // At least one pixel each way, as a small size could round to 0.
    cell = Scaled(cell, std::max(1, static_cast<int>(std::lround(static_cast<float>(cell.width) * scale))),
                  std::max(1, static_cast<int>(std::lround(static_cast<float>(cell.height) * scale))));
    cellLeft = static_cast<int>(std::lround(static_cast<float>(cellLeft) * scale));
    cellTop = static_cast<int>(std::lround(static_cast<float>(cellTop) * scale));
  }
  // Trimmed after scaling, because the filter changes which edge pixels still have alpha.
  Box ink = InkBox(cell);
  if (ink.Empty()) return glyph;

  int width = ink.x1 - ink.x0, height = ink.y1 - ink.y0;
  auto [page, area] = Allocate(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) page->At(area.x + x, area.y + y) = cell.At(ink.x0 + x, ink.y0 + y);
  page->MarkChanged();

  glyph.page = page;
  glyph.area = area;
  glyph.left = cellLeft + ink.x0;
  // cellTop is the baseline's row and y1 the row after the last ink: an ascent of 20 and a y1 of
  // 24 give -4, four pixels below the baseline.
  glyph.bottom = cellTop - ink.y1;
  return glyph;
}

std::pair<Texture*, PixelRect> Font::Allocate(int width, int height) {
  int w = width + kGlyphGap;
  // Rounded up with the gap included: heights 16 to 23 take a shelf of 24, height 24 one of 32.
  int shelfHeight = (height + kGlyphGap + kShelfStep - 1) / kShelfStep * kShelfStep;
  for (Shelf& s : shelves_) {
    if (s.height != shelfHeight || s.x + w > kPageSize) continue;
    PixelRect area{s.x, s.y, width, height};
    s.x += w;
    return {pages_[s.page].get(), area};
  }
  // New shelves open only below the last one. With no shelf yet, y starts at the page's end, which
  // forces the first page.
  int y = shelves_.empty() ? kPageSize : shelves_.back().y + shelves_.back().height;
  if (y + shelfHeight > kPageSize) {
    auto page = std::make_shared<Texture>(kPageSize, kPageSize);
    // Transparent white, so that filtering at a glyph's edge does not darken it.
    std::fill(page->Pixels(), page->Pixels() + kPageSize * kPageSize, kTransparentWhite);
    pages_.push_back(std::move(page));
    y = 0;
  }
  // The shelf's x starts past this first bitmap and its gap, where the next one goes.
  shelves_.push_back({static_cast<int>(pages_.size()) - 1, y, shelfHeight, w});
  return {pages_.back().get(), {0, y, width, height}};
}

}  // namespace engine
