/*
 * Turns UTF-8 with colour markup into textured glyph quads. ParseRichText yields code points with
 * a style for each, BreakLines cuts them into lines by glyph advance, and PlaceLines gives each
 * visible line an origin. EnsureLayout runs these steps in screen pixels and caches the result;
 * drawing and the preferred sizes call it first, then divide by layoutScale_ to return to canvas
 * units. Setters mark the cache dirty, while a new rect size or canvas scale is noticed by
 * comparison.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/game_object.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kEmojiSelector = 0xFE0F;

// ---- UTF-8 and emoji sequences ----

char32_t DecodeUtf8(std::string_view s, size_t& i) {
  // Needs i < s.size(), and moves i on by at least one byte on every path, which ends the loop in
  // Append. The cast matters because char may be signed.
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char lead = byte(i);
  int length = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 0;
  // A broken sequence becomes one replacement character.
  auto broken = [&] {
    // Skips the lead byte and the continuation bytes after it, but not the byte that broke the
    // sequence: E4 BD 41 gives U+FFFD, then 'A'.
    do ++i;
    while (i < s.size() && (byte(i) >> 6) == 2);
    return kReplacement;
  };
  if (length == 0 || i + length > s.size()) return broken();
  // The mask strips the length bits from the lead: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four. E4 BD A0 goes 0x4, 0x13D, 0x4F60.
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    unsigned char next = byte(i + k);
    if ((next >> 6) != 2) return broken();
    code = code << 6 | (next & 0x3F);
  }
  // Indexed by length, the smallest code that needs that many bytes. C0 80 decodes to 0, below
  // 0x80, so it is refused as overlong, as are surrogates and codes past U+10FFFF.
  static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  i += length;
  bool invalid = code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF);
  return invalid ? kReplacement : code;
}

// Parts of an emoji sequence that only change how its base looks.
bool IsSequenceMark(char32_t c) {
  // Variation selectors, skin tones, the enclosing keycap and tag characters. U+FE0F is absent
  // because Put handles it before asking here.
  return (c >= 0xFE00 && c <= 0xFE0E) || (c >= 0x1F3FB && c <= 0x1F3FF) || c == 0x20E3 ||
         (c >= 0xE0020 && c <= 0xE007F);
}

// Appends decoded text, keeping of each emoji sequence only its base.
class Decoder {
 public:
  explicit Decoder(RichText& out) : out_(out) {}

  void Append(std::string_view bytes, std::optional<Color> color) {
    for (size_t i = 0; i < bytes.size();) Put(DecodeUtf8(bytes, i), color);
  }

 private:
  void Put(char32_t c, std::optional<Color> color) {
    // Acts on the character stored last. lastKept_ is true only after a push, so back() has an
    // element, and a selector behind a dropped emoji does not restyle the base.
    if (c == kEmojiSelector) {
      // Keycap bases (digits, '#', '*') stay text: the emoji face has no
      // keycap for them alone.
      if (lastKept_ && out_.text.back() >= 0x80) out_.styles.back().emoji = true;
      return;
    }
    // Leaves both flags alone, so a joiner or selector after a skin tone still refers to the same
    // base.
    if (IsSequenceMark(c)) return;
    if (c == kJoiner) {
      // For man, joiner, woman, joiner, girl, only the man is stored: each joiner makes the next
      // character drop out.
      joined_ = true;
      lastKept_ = false;
      return;
    }
    // Other control characters vanish, so "\r\n" leaves just the newline.
    bool control = (c < 0x20 && c != U'\n' && c != U'\t') || c == 0x7F;
    lastKept_ = !joined_ && !control;
    joined_ = false;
    if (!lastKept_) return;
    // Text and styles grow together; EnsureLayout reads both with one index.
    out_.text.push_back(c == U'\t' ? U' ' : c);
    out_.styles.push_back({color, false});
  }

  RichText& out_;
  bool joined_ = false;  // the next emoji joins the one before and is not drawn
  bool lastKept_ = false;
};

// ---- markup ----

std::optional<Color> NamedColor(std::string_view name) {
  // Packed as 0xRRGGBBAA, with names in lower case because ParseColor lowers its input first.
  // Orange, 0xffa500ff, becomes (1, 0.647, 0, 1).
  static constexpr std::pair<std::string_view, uint32_t> kNames[] = {
      {"red", 0xff0000ff},     {"green", 0x008000ff},     {"lime", 0x00ff00ff},    {"blue", 0x0000ffff},
      {"yellow", 0xffff00ff},  {"white", 0xffffffff},     {"black", 0x000000ff},   {"orange", 0xffa500ff},
      {"grey", 0x808080ff},    {"gray", 0x808080ff},      {"cyan", 0x00ffffff},    {"aqua", 0x00ffffff},
      {"magenta", 0xff00ffff}, {"fuchsia", 0xff00ffff},   {"purple", 0x800080ff},  {"brown", 0xa52a2aff},
      {"silver", 0xc0c0c0ff},  {"maroon", 0x800000ff},    {"navy", 0x000080ff},    {"olive", 0x808000ff},
      {"teal", 0x008080ff},    {"lightblue", 0xadd8e6ff}, {"darkblue", 0x0000a0ff}};
  for (auto [n, rgba] : kNames)
    if (n == name)
      return Color{(rgba >> 24) / 255.0f, ((rgba >> 16) & 255) / 255.0f, ((rgba >> 8) & 255) / 255.0f,
                   (rgba & 255) / 255.0f};
  return std::nullopt;
}

std::optional<Color> ParseColor(std::string_view value) {
  std::string lower(value);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (lower.empty() || lower[0] != '#') return NamedColor(lower);
  std::string_view hex = std::string_view(lower).substr(1);
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  // Six digits leave alpha at 1: "#ff8000" gives (1, 0.502, 0, 1).
  float channels[4] = {1, 1, 1, 1};
  for (size_t k = 0; k < hex.size(); k += 2) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(hex.data() + k, hex.data() + k + 2, value, 16);
    // from_chars reports no error for "1g", it merely stops after the 1, so the end is checked
    // too.
    if (error != std::errc() || end != hex.data() + k + 2) return std::nullopt;
    channels[k / 2] = static_cast<float>(value) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

// A run of plain text or one tag. A name may be a view into the source string, which must outlive
// the tokens; matched is filled in later by MatchTags.
struct Token {
  size_t begin = 0, end = 0;  // bytes of the source
  bool isTag = false, closes = false, matched = false;
  std::string_view name = {};
  Color color = {};
};

// A '<…>' that is one of the tags we know, else nothing.
std::optional<Token> ReadTag(std::string_view inner) {
  // Tag names must match exactly, with lower case and no spaces, though the colour value may use
  // any case.
  Token t{};
  t.isTag = true;
  t.closes = inner.starts_with('/');
  if (t.closes) inner.remove_prefix(1);
  if (inner == "b" || inner == "i" || (t.closes && inner == "color")) {
    t.name = inner;
    return t;
  }
  if (t.closes || !inner.starts_with("color=")) return std::nullopt;
  auto color = ParseColor(inner.substr(6));
  // A bad colour makes the opening tag plain text, so its closing tag finds no partner of its own.
  if (!color) return std::nullopt;
  t.name = "color";
  t.color = *color;
  return t;
}

std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> tokens;
  // Pieces arrive in order without gaps, so extending the previous text token is enough to merge
  // them.
  auto addText = [&](size_t begin, size_t end) {
    if (!tokens.empty() && !tokens.back().isTag)
      tokens.back().end = end;
    else
      tokens.push_back(Token{.begin = begin, .end = end});
  };
  for (size_t i = 0; i < s.size();) {
    // Meeting another '<' before a '>' means this one opens no tag. In "a < b <b>" the first '<'
    // becomes text and the second is tried afresh.
    size_t close = s[i] == '<' ? s.find_first_of("<>", i + 1) : std::string_view::npos;
    std::optional<Token> tag;
    if (close != std::string_view::npos && s[close] == '>') tag = ReadTag(s.substr(i + 1, close - i - 1));
    if (!tag) {
      // A rejected '<' advances by one byte, other text up to the next '<' or the end, so i grows
      // each round.
      size_t next = s[i] == '<' ? i + 1 : std::min(s.find('<', i), s.size());
      addText(i, next);
      i = next;
      continue;
    }
    tag->begin = i, tag->end = close + 1;
    tokens.push_back(*tag);
    i = close + 1;
  }
  return tokens;
}

// Pairs each closing tag with the open tag of its name on top of the stack;
// what pairs with nothing stays text.
void MatchTags(std::vector<Token>& tokens) {
  // Indices of the tags still open. Only the top one can be closed, so in "<b><i>x</b>" the open
  // <i> blocks </b> and all three tags stay text.
  std::vector<size_t> open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (!t.isTag) continue;
    if (!t.closes) {
      open.push_back(i);
    } else if (!open.empty() && tokens[open.back()].name == t.name) {
      t.matched = tokens[open.back()].matched = true;
      open.pop_back();
    }
  }
}

// ---- line breaking ----

bool IsIdeographic(char32_t c) {
  // Beside ideographs this covers kana, Hangul, full-width forms and pictographs, where a line may
  // break without a space.
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x1F000 && c <= 0x1FAFF);
}

// Closing punctuation starts no line, opening punctuation ends none.
bool StartsNoLine(char32_t c) {
  return std::u32string_view(U"!),.:;?]}、。，．：；？！）」』】》〉〕〗｝］…～”’").find(c) !=
         std::u32string_view::npos;
}
bool EndsNoLine(char32_t c) {
  return std::u32string_view(U"([{（「『【《〈〔〖｛［“‘").find(c) != std::u32string_view::npos;
}

bool CanBreakBetween(char32_t before, char32_t after) {
  // A run of spaces stays whole on the earlier line; the break comes after its last space.
  if (before == U' ') return after != U' ';
  // With advances of 10 and a width of 25, "你好，" breaks after 你, because ， may not start a line
  // and has to take 好 along.
  if (StartsNoLine(after) || EndsNoLine(before)) return false;
  return IsIdeographic(before) || IsIdeographic(after);
}

// The first line takes ascent plus descent, each further one a line step. Ascent 12, descent 4,
// line height 20 and three lines at spacing 1 give 16 + 40 = 56.
float BlockHeight(const Font::Metrics& m, int lines, float lineSpacing) {
  if (lines <= 0) return 0;
  return static_cast<float>(m.ascent + m.descent) +
         static_cast<float>(lines - 1) * m.lineHeight * lineSpacing;
}

}  // namespace

RichText ParseRichText(std::string_view utf8, bool markup) {
  RichText out;
  // One decoder serves all tokens, so a joiner or selector still applies to its neighbour across a
  // tag.
  Decoder decoder(out);
  if (!markup) {
    decoder.Append(utf8, std::nullopt);
    return out;
  }
  std::vector<Token> tokens = Tokenize(utf8);
  MatchTags(tokens);
  std::vector<Color> colors;
  for (const Token& t : tokens) {
    if (t.isTag && t.matched) {
      // Matched pairs nest properly, so each closing colour tag pops the colour its own opening
      // tag pushed.
      if (t.name != "color") continue;
      if (t.closes)
        colors.pop_back();
      else
        colors.push_back(t.color);
      continue;
    }
    decoder.Append(utf8.substr(t.begin, t.end - t.begin),
                   colors.empty() ? std::nullopt : std::optional<Color>(colors.back()));
  }
  return out;
}

// Needs one advance per character. Newlines belong to no line, and a text ending in one gets an
// empty last line.
std::vector<TextLine> BreakLines(std::u32string_view text, std::span<const float> advances,
                                 std::optional<float> maxWidth) {
  // Widths come from whole-pixel advances against a rect width in floats.
  constexpr float kSlack = 1e-3f;
  std::vector<TextLine> lines;
  auto push = [&](int begin, int end) {
    int inked = end;
    while (inked > begin && text[inked - 1] == U' ') --inked;
    // Trailing spaces stay in the range but not in the width, so they do not shift centred or
    // right-aligned lines.
    float width = 0;
    for (int i = begin; i < inked; ++i) width += advances[i];
    lines.push_back({begin, end, width});
  };
  if (text.empty()) return lines;

  const int n = static_cast<int>(text.size());
  // breakAt is the index where the next line could start, or -1 when this line has no such place
  // yet.
  int start = 0, breakAt = -1;
  float width = 0;  // of [start, i)
  for (int i = 0; i < n; ++i) {
    char32_t c = text[i];
    if (c == U'\n') {
      push(start, i);
      start = i + 1, breakAt = -1, width = 0;
      continue;
    }
    // i > start keeps at least one character on a line, so one wider than the limit cannot loop
    // forever. It is a loop because the part carried over plus this character may still be too
    // wide, and is then cut before i.
    while (maxWidth && c != U' ' && i > start && width + advances[i] > *maxWidth + kSlack) {
      int end = breakAt > start ? breakAt : i;
      push(start, end);
      start = end, breakAt = -1, width = 0;
      for (int k = start; k < i; ++k) width += advances[k];
    }
    width += advances[i];
    if (i + 1 < n && CanBreakBetween(c, text[i + 1])) breakAt = i + 1;
  }
  push(start, n);
  return lines;
}

std::vector<Vector2> PlaceLines(std::span<const TextLine> lines, const Font::Metrics& metrics,
                                Vector2 rectSize, TextAlignment alignment, float lineSpacing,
                                VerticalOverflow overflow) {
  int count = static_cast<int>(lines.size());
  float step = static_cast<float>(metrics.lineHeight) * lineSpacing;
  if (overflow == VerticalOverflow::Truncate && step > 0) {
    // Height left under the first line. With a rect of 60, ascent plus descent of 16 and a step of
    // 20, room is 44 and 44 / 20 allows two more lines, three in all. The lower bound keeps one
    // line in a rect that is too short, and none for empty text.
    float room = rectSize.y - static_cast<float>(metrics.ascent + metrics.descent);
    count = std::clamp(static_cast<int>(std::floor(room / step + 1e-3f)) + 1, std::min(count, 1), count);
  }
  // Relies on the enum running row by row, three to a row from the top left: value 5 gives across
  // 1 and down 0.5.
  int index = static_cast<int>(alignment);
  float across = static_cast<float>(index % 3) / 2, down = static_cast<float>(index / 3) / 2;
  // y grows upward. The height counts just the lines kept, so a truncated block is still aligned
  // as a whole. In the 60-high rect above, with ascent 12 and top alignment, the baselines are 48,
  // 28 and 8.
  float top = rectSize.y - (rectSize.y - BlockHeight(metrics, count, lineSpacing)) * down;
  std::vector<Vector2> origins;
  for (int k = 0; k < count; ++k)
    origins.push_back({std::round((rectSize.x - lines[k].width) * across),
                       std::round(top - static_cast<float>(metrics.ascent) - static_cast<float>(k) * step)});
  return origins;
}

Text::Text() : font_(Font::Default()) {}

// Setting an equal value keeps the cached layout, so repeating the same text costs one comparison.
template <class T>
void Text::Change(T& field, T value) {
  if (field == value) return;
  field = std::move(value);
  dirty_ = true;
}

void Text::SetText(std::string text) { Change(text_, std::move(text)); }
void Text::SetFontSize(int size) { Change(fontSize_, size); }
void Text::SetAlignment(TextAlignment alignment) { Change(alignment_, alignment); }
void Text::SetHorizontalOverflow(HorizontalOverflow overflow) { Change(horizontalOverflow_, overflow); }
void Text::SetVerticalOverflow(VerticalOverflow overflow) { Change(verticalOverflow_, overflow); }
void Text::SetLineSpacing(float spacing) { Change(lineSpacing_, spacing); }
void Text::SetRichText(bool on) { Change(richText_, on); }
// The layout uses font_ without a null check, so null is replaced here.
void Text::SetFont(std::shared_ptr<Font> font) { Change(font_, font ? std::move(font) : Font::Default()); }

float Text::CanvasScale() const {
  float scale = 1;
  // Climbs to the root without stopping, so the outermost enabled canvas decides.
  for (const GameObject* o = gameObject(); o; o = o->parent())
    if (auto* canvas = o->GetComponent<Canvas>(); canvas && canvas->enabled()) scale = canvas->scaleFactor();
  // The layout scale is a divisor later on, so it must stay above zero.
  return scale > 0 ? scale : 1;
}

void Text::EnsureLayout() const {
  Vector2 size = rectTransform()->size();
  float scale = CanvasScale();
  if (!dirty_ && size == layoutSize_ && scale == layoutScale_) return;
  dirty_ = false, layoutSize_ = size, layoutScale_ = scale;

  rich_ = ParseRichText(text_, richText_);
  // Font size 14 at scale 1.25 is 17.5, rasterised at 18 pixels.
  int pixelSize = std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize_) * scale)), 0,
                             Font::kMaxPixelSize);
  metrics_ = font_->GetMetrics(pixelSize);
  // A blank glyph stands in for each newline, which keeps glyphs, advances_ and rich_.text on the
  // same indices. The pointers are held across later GetGlyph calls, so those references must stay
  // valid.
  static const Font::Glyph kNewline;
  std::vector<const Font::Glyph*> glyphs;
  advances_.clear();
  for (size_t i = 0; i < rich_.text.size(); ++i) {
    char32_t c = rich_.text[i];
    glyphs.push_back(c == U'\n' ? &kNewline : &font_->GetGlyph(c, pixelSize, rich_.styles[i].emoji));
    advances_.push_back(static_cast<float>(glyphs.back()->advance));
  }

  Vector2 pixels = size * scale;
  std::optional<float> maxWidth;
  if (horizontalOverflow_ == HorizontalOverflow::Wrap) maxWidth = pixels.x;
  std::vector<TextLine> lines = BreakLines(rich_.text, advances_, maxWidth);
  // Counted before truncation, so preferredHeight reports what the full text needs.
  lineCount_ = static_cast<int>(lines.size());
  std::vector<Vector2> origins =
      PlaceLines(lines, metrics_, pixels, alignment_, lineSpacing_, verticalOverflow_);

  quads_.clear();
  constexpr float kPage = Font::kPageSize;
  // Bounded by origins, which is shorter than lines after truncation.
  for (size_t k = 0; k < origins.size(); ++k) {
    float pen = origins[k].x;
    for (int i = lines[k].begin; i < lines[k].end; ++i) {
      const Font::Glyph& g = *glyphs[i];
      // A glyph without a page, such as a blank, draws nothing but still moves the pen.
      if (g.page) {
        Rect area{static_cast<float>(g.area.x), static_cast<float>(g.area.y),
                  static_cast<float>(g.area.width), static_cast<float>(g.area.height)};
        // The glyph's area is measured from the page's top and v from its bottom. On a page 1000
        // high, y 100 with height 20 spans v 0.88 to 0.9.
        quads_.push_back({g.page,
                          {pen + static_cast<float>(g.left), origins[k].y + static_cast<float>(g.bottom),
                           area.width, area.height},
                          {area.x / kPage, 1 - area.yMax() / kPage, area.width / kPage, area.height / kPage},
                          g.colour,
                          rich_.styles[i].color});
      }
      pen += static_cast<float>(g.advance);
    }
  }
  // One batch per atlas page.
  std::stable_sort(quads_.begin(), quads_.end(),
                   [](const Quad& a, const Quad& b) { return a.page->id() < b.page->id(); });
}

float Text::preferredWidth() const {
  EnsureLayout();
  float widest = 0;
  // Breaks the cached text again with no limit, so the result does not depend on the rect's width
  // or the wrap mode.
  for (const TextLine& line : BreakLines(rich_.text, advances_, std::nullopt))
    widest = std::max(widest, line.width);
  return widest / layoutScale_;
}

float Text::preferredHeight() const {
  // Wrapping sets the line count, so the rect needs its final width before this is read.
  EnsureLayout();
  return BlockHeight(metrics_, lineCount_, lineSpacing_) / layoutScale_;
}

void Text::PopulateMesh(UiMesh& mesh) {
  EnsureLayout();
  if (quads_.empty()) return;
  // Moves the whole text onto whole screen pixels, which keeps it crisp.
  Rect r = rectTransform()->rect();
  Vector3 corner = gameObject()->TransformPoint({r.x, r.y, 0});
  Vector3 s = gameObject()->lossyScale();
  auto snap = [](float screen, float scale) {
    // Dividing by the scale turns the screen shift into a local one: a corner at 100.3 with scale
    // 1.5 moves by -0.3 / 1.5 = -0.2. A zero scale gets no shift.
    return scale != 0 ? (std::round(screen) - screen) / scale : 0;
  };
  Vector2 origin{r.x + snap(corner.x, s.x), r.y + snap(corner.y, s.y)};

  float unit = 1 / layoutScale_;
  // The base colour is read here, not in the layout, so changing it needs no new layout.
  Color base = color();
  for (const Quad& q : quads_) {
    mesh.UseTexture(q.page);
    // Colour glyphs keep their own colours and take just the text's alpha. A tag replaces the
    // colour but multiplies alpha: 0.5 in both gives 0.25.
    Color c = q.colour ? Color{1, 1, 1, base.a}
              : q.tint ? Color{q.tint->r, q.tint->g, q.tint->b, q.tint->a * base.a}
                       : base;
    mesh.AddRect({origin.x + q.pixels.x * unit, origin.y + q.pixels.y * unit, q.pixels.width * unit,
                  q.pixels.height * unit},
                 c, q.uv);
  }
}

}  // namespace engine
