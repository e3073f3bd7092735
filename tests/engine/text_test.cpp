/*
 * Checks text on its way from a string to pixels: markup parsing, line breaking, line placing,
 * glyph quads and finally a rendered screen. The early tests call the parser, the line breaker and
 * the placer directly with made-up advances and metrics, so they need no font. The later ones put
 * labels on a canvas and read back the quads a label writes into a mesh, or the pixels of an
 * offscreen renderer. Those load the Noto fonts from the paths below.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/font.h"
#include "engine/render/null_renderer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine_fixture.h"

namespace {

using engine::Color;
using engine::Font;
using engine::FontFile;
using engine::GameObject;
using engine::HorizontalOverflow;
using engine::Rect;
using engine::Text;
using engine::TextAlignment;
using engine::Vector2;
using engine::VerticalOverflow;

// The third field selects one face out of the .ttc collection, and the second is the package that
// the load error tells the user to install.
const FontFile kCjk{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "fonts-noto-cjk",
                    "Noto Sans CJK SC"};
const FontFile kEmoji{"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", "fonts-noto-color-emoji", ""};

// Encodes code points as UTF-8, so that results can be compared with plain literals and read in
// failure messages. U+4F60 (你) takes the three-byte branch: the top bits give E4, the middle six
// BD and the low six A0. Surrogates and values above U+10FFFF are encoded without a check.
std::string Utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Hex(Color c) {
  // Room for eight hex digits and the terminating zero.
  char buffer[9];
  // Rounds rather than truncates: 128 / 255 * 255 may come out a little below 128 in floats and
  // must still print as 80.
  auto byte = [](float v) { return static_cast<unsigned>(std::lround(v * 255)); };
  std::snprintf(buffer, sizeof buffer, "%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return buffer;
}

// Runs of one colour as "{rrggbbaa:text}", uncoloured text as it is.
std::string Describe(const engine::RichText& rich) {
  std::string out;
  for (size_t i = 0; i < rich.text.size();) {
    // j moves at least one past i, because a character's colour equals itself, so the outer loop
    // ends. Neighbouring runs of equal colour merge: a grey 1 followed by a gray 2 prints as
    // {808080ff:12}.
    size_t j = i;
    while (j < rich.text.size() && rich.styles[j].color == rich.styles[i].color) ++j;
    std::string run = Utf8(rich.text.substr(i, j - i));
    // Appended piece by piece: GCC 12 warns falsely on a chain of + here.
    if (rich.styles[i].color) {
      out += '{';
      out += Hex(*rich.styles[i].color);
      out += ':';
      out += run;
      out += '}';
    } else {
      out += run;
    }
    i = j;
  }
  return out;
}

// ---- markup ----

struct MarkupCase {
  const char* input;
  bool markup;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and names the case with it instead of dumping
// the struct's bytes.
void PrintTo(const MarkupCase& c, std::ostream* os) { *os << c.input << (c.markup ? "" : " (literal)"); }

class TextMarkup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(TextMarkup, ParsesColoursAndKeepsWhatItDoesNotKnow) {
  const MarkupCase& c = GetParam();
  EXPECT_EQ(Describe(engine::ParseRichText(c.input, c.markup)), c.expected) << c.input;
}

// A colour tag disappears only if its value is understood and it has a partner; otherwise its
// characters stay in the text. #ff00 has four digits and banana is no known name, so both are
// kept. In the crossed case the colour pair matches but the b pair does not, so </b> is drawn in
// red. A nested colour ends at its own closing tag, after which the outer one resumes.
INSTANTIATE_TEST_SUITE_P(
    Text, TextMarkup,
    ::testing::Values(
        MarkupCase{"plain", true, "plain"}, MarkupCase{"<color=red>ab</color>c", true, "{ff0000ff:ab}c"},
        MarkupCase{"<color=#00ff00>x</color>", true, "{00ff00ff:x}"},
        MarkupCase{"<color=#ff000080>x</color>", true, "{ff000080:x}"},
        MarkupCase{"<color=Yellow>y</color><color=#FFA500>o</color>", true, "{ffff00ff:y}{ffa500ff:o}"},
        MarkupCase{"<color=red>a<color=blue>b</color>c</color>d", true,
                   "{ff0000ff:a}{0000ffff:b}{ff0000ff:c}d"},
        MarkupCase{"<color=grey>1</color><color=gray>2</color><color=cyan>3</color><color=magenta>4</color>",
                   true, "{808080ff:12}{00ffffff:3}{ff00ffff:4}"},
        MarkupCase{"<color=orange>金币</color>×2", true, "{ffa500ff:金币}×2"},
        MarkupCase{"<b>bold</b> <i>it</i>", true, "bold it"},
        MarkupCase{"<size=3>x</size>", true, "<size=3>x</size>"},
        MarkupCase{"<color=banana>x</color>", true, "<color=banana>x</color>"},
        MarkupCase{"<color=#ff00>x</color>", true, "<color=#ff00>x</color>"},
        MarkupCase{"<color=red>x", true, "<color=red>x"}, MarkupCase{"a</color>", true, "a</color>"},
        MarkupCase{"<b><color=red>x</b></color>", true, "<b>{ff0000ff:x</b>}"},
        MarkupCase{"a < b > c", true, "a < b > c"},
        MarkupCase{"<<color=red>x</color>>", true, "<{ff0000ff:x}>"},
        MarkupCase{"<color=red>x</color>", false, "<color=red>x</color>"},
        MarkupCase{"<b>x</b>", false, "<b>x</b>"}));

TEST(TextSequences, KeepsTheBaseOfEachEmojiSequence) {
  struct Case {
    const char* input;
    std::u32string text;
    // One flag per character left in the parsed text, not per character of the input.
    std::vector<bool> emoji;
  };
  // The last input is split into two literals because a hex escape swallows the hex digits that
  // follow, and the a would become one of them. The lone FF byte and the cut-off E4 BD each turn
  // into a single U+FFFD. In the control character case the tab becomes a space and the carriage
  // return goes.
  const Case cases[] = {
      {"👨‍👩‍👧!", U"👨!", {false, false}},  // joined emoji are not drawn
      {"👍🏽", U"👍", {false}},                     // skin tone
      {"❤️x", U"❤x", {true, false}},               // U+FE0F asks for the emoji form
      {"1️⃣", U"1", {false}},                      // a keycap's base stays text
      {"a\u200D\uFE0Fb", U"a", {false}},               // the selector of a dropped emoji
      {"a\tb\r\n", U"a b\n", {false, false, false, false}},
      {"\xff"
       "a\xe4\xbd",
       U"\uFFFDa\uFFFD",
       {false, false, false}},
  };
  for (const Case& c : cases) {
    engine::RichText rich = engine::ParseRichText(c.input, true);
    EXPECT_EQ(Utf8(rich.text), Utf8(c.text)) << c.input;
    std::vector<bool> emoji;
    for (const auto& s : rich.styles) emoji.push_back(s.emoji);
    // Comparing whole vectors also checks that there are as many styles as characters, which
    // Describe relies on when it indexes both with one counter.
    EXPECT_EQ(emoji, c.emoji) << c.input;
  }
}

// ---- line breaking ----

struct BreakCase {
  std::u32string text;
  float maxWidth;  // negative: no wrapping
  const char* expected;
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << '"' << Utf8(c.text) << "\" in " << c.maxWidth; }

// Every character is one unit wide except 'W', which is three.
std::string BreakAndDescribe(const BreakCase& c, std::vector<engine::TextLine>* out = nullptr) {
  // Runs parallel to the text, so a line feed gets an advance as well, although it ends up in no
  // line's width.
  std::vector<float> advances;
  for (char32_t ch : c.text) advances.push_back(ch == U'W' ? 3 : 1);
  // Zero is a real width here, not a request for no wrapping: "ab" in 0 gives a|b, since a line
  // takes one character even if that is too wide.
  std::optional<float> maxWidth;
  if (c.maxWidth >= 0) maxWidth = c.maxWidth;
  std::vector<engine::TextLine> lines = engine::BreakLines(c.text, advances, maxWidth);
  std::string described;
  for (size_t i = 0; i < lines.size(); ++i) {
    // begin and end form a half-open range. The line feed that ends a line lies outside it, so
    // "a\nb" gives just a and b.
    std::u32string line = c.text.substr(lines[i].begin, lines[i].end - lines[i].begin);
    if (i) described += '|';
    described += Utf8(line);
  }
  if (out) *out = lines;
  return described;
}

class TextLineBreaking : public ::testing::TestWithParam<BreakCase> {};

TEST_P(TextLineBreaking, BreaksWhereTheRulesAllow) {
  std::vector<engine::TextLine> lines;
  EXPECT_EQ(BreakAndDescribe(GetParam(), &lines), GetParam().expected);
  for (const engine::TextLine& line : lines) {
    // Trailing spaces belong to the line's range but not to its width. The first line of "hello
    // world" is "hello " with width 5, which is why it still fits when the limit is 5.
    std::u32string_view text = std::u32string_view(GetParam().text).substr(line.begin, line.end - line.begin);
    while (!text.empty() && text.back() == U' ') text.remove_suffix(1);
    float inked = 0;
    for (char32_t ch : text) inked += ch == U'W' ? 3 : 1;
    // Exact comparison works because the advances are small whole numbers, whose float sums carry
    // no rounding.
    EXPECT_EQ(line.width, inked) << "trailing spaces do not count";
  }
}

// A full-width comma or closing bracket may not begin a line and an opening bracket may not end
// one, so 好 moves down together with its comma. A word that is too long starts on a line of its
// own before it is split: in "x abcW" the word is 6 wide against 5, so abc is cut off and W, 3
// wide, follows. A final line feed leaves an empty last line.
INSTANTIATE_TEST_SUITE_P(
    Text, TextLineBreaking,
    ::testing::Values(BreakCase{U"hello world", -1, "hello world"},
                      BreakCase{U"hello world", 8, "hello |world"},
                      BreakCase{U"hello world", 5, "hello |world"}, BreakCase{U"ab  cd", 2, "ab  |cd"},
                      BreakCase{U"你好世界", 3, "你好世|界"}, BreakCase{U"ab你好", 3, "ab你|好"},
                      BreakCase{U"你好，世界", 2, "你|好，|世界"}, BreakCase{U"（你好）", 2, "（你|好）"},
                      BreakCase{U"得到🐱了", 2, "得到|🐱了"}, BreakCase{U"abcdefgh", 3, "abc|def|gh"},
                      BreakCase{U"hi abcdefgh", 4, "hi |abcd|efgh"}, BreakCase{U"x abcW", 5, "x |abc|W"},
                      BreakCase{U"ab", 0, "a|b"}, BreakCase{U"a\nb", -1, "a|b"},
                      BreakCase{U"a\n\nb", 10, "a||b"}, BreakCase{U"a\n", 10, "a|"}, BreakCase{U"", 10, ""}));

// ---- placing lines ----

struct PlaceCase {
  TextAlignment alignment;
  // One origin per line: the left end of its baseline, with y counted upwards from the bottom of
  // the rect.
  std::vector<Vector2> expected;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << "alignment " << static_cast<int>(c.alignment); }

class TextAlignmentOffsets : public ::testing::TestWithParam<PlaceCase> {};

// Lines 40 and 20 wide in a 100 x 100 rect; ascent 8, descent 2, lines 12 apart.
TEST_P(TextAlignmentOffsets, PlaceEachLineAndTheBlock) {
  const engine::TextLine lines[] = {{0, 4, 40}, {5, 7, 20}};
  auto origins =
      engine::PlaceLines(lines, {8, 2, 12}, {100, 100}, GetParam().alignment, 1, VerticalOverflow::Truncate);
  ASSERT_EQ(origins.size(), 2u);
  EXPECT_EQ(origins, GetParam().expected);
}

// Upper alignment puts the first baseline one ascent below the top, 100 - 8 = 92, and the next 12
// lower. Middle leaves (100 - 22) / 2 = 39 above the block, so the first baseline is 61 - 8 = 53.
// Lower puts the last baseline one descent above the bottom, at 2.
INSTANTIATE_TEST_SUITE_P(Text, TextAlignmentOffsets,
                         ::testing::Values(PlaceCase{TextAlignment::UpperLeft, {{0, 92}, {0, 80}}},
                                           PlaceCase{TextAlignment::UpperCenter, {{30, 92}, {40, 80}}},
                                           PlaceCase{TextAlignment::UpperRight, {{60, 92}, {80, 80}}},
                                           // The block is 8 + 2 + 12 = 22 high.
                                           PlaceCase{TextAlignment::MiddleLeft, {{0, 53}, {0, 41}}},
                                           PlaceCase{TextAlignment::MiddleCenter, {{30, 53}, {40, 41}}},
                                           PlaceCase{TextAlignment::LowerRight, {{60, 14}, {80, 2}}},
                                           PlaceCase{TextAlignment::LowerCenter, {{30, 14}, {40, 2}}}));

TEST(TextTruncation, KeepsTheLinesThatFitAndAlwaysTheFirst) {
  const engine::TextLine lines[] = {{0, 1, 10}, {1, 2, 10}, {2, 3, 10}};
  const engine::Font::Metrics m{8, 2, 12};
  struct Case {
    float height;
    VerticalOverflow overflow;
    float spacing;
    size_t expected;
  };
  // n lines need 10 + 12 * spacing * (n - 1) units. Three lines at spacing 1 need 34, so 34 keeps
  // all of them and 33 only two. At spacing 2 two lines already need 34 and three need 58. A
  // height of 5 holds no line at all, yet the first is kept.
  const Case cases[] = {
      {100, VerticalOverflow::Truncate, 1, 3}, {34, VerticalOverflow::Truncate, 1, 3},
      {33, VerticalOverflow::Truncate, 1, 2},  {22, VerticalOverflow::Truncate, 1, 2},
      {5, VerticalOverflow::Truncate, 1, 1},   {5, VerticalOverflow::Overflow, 1, 3},
      {34, VerticalOverflow::Truncate, 2, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        engine::PlaceLines(lines, m, {50, c.height}, TextAlignment::UpperLeft, c.spacing, c.overflow).size(),
        c.expected)
        << "height " << c.height << " spacing " << c.spacing;
}

TEST(TextTruncation, OverflowingBlockStaysCentred) {
  const engine::TextLine lines[] = {{0, 1, 10}, {1, 2, 10}, {2, 3, 10}};
  // 34 high in a rect 10 high: 12 above and 12 below it.
  auto origins = engine::PlaceLines(lines, {8, 2, 12}, {10, 10}, TextAlignment::MiddleCenter, 1,
                                    VerticalOverflow::Overflow);
  ASSERT_EQ(origins.size(), 3u);
  // The block's top lies at 10 + 12 = 22, so the first baseline is 22 - 8 = 14, and the third is
  // two steps of 12 lower.
  EXPECT_EQ(origins[0], (Vector2{0, 14}));
  EXPECT_EQ(origins[2], (Vector2{0, -10}));
}

// ---- with the real fonts ----

struct DrawnQuad {
  // Not owned. It has to outlive the local mesh in Quads that it is read from.
  const engine::Texture* texture;
  Rect rect;  // own space
  Color color;
  engine::PixelRect texels;
};

// Fills a mesh directly from the text, so the caller needs neither a renderer nor a frame. Quads
// come out batch by batch, which need not be reading order.
std::vector<DrawnQuad> Quads(Text* text) {
  engine::UiMesh mesh;
  text->PopulateMesh(mesh);
  std::vector<DrawnQuad> quads;
  for (const auto& batch : mesh.Batches())
    for (size_t i = 0; i + 3 < batch.corners.size(); i += 4) {
      // Each quad is four corners in a row, with the lower left at 0 and the upper right at 2;
      // these two are enough to rebuild an upright rectangle.
      const auto& ll = batch.corners[i];
      const auto& ur = batch.corners[i + 2];
      int w = batch.texture->width(), h = batch.texture->height();
      // Positions grow upwards but v grows downwards, so the top texel row comes from the upper
      // corner and the height is lower v minus upper v. In a texture 256 high, v from 0.25 to
      // 0.375 gives y 64 and height 32. Rounding absorbs the float error of the division by the
      // texture size.
      quads.push_back(
          {batch.texture,
           {ll.position.x, ll.position.y, ur.position.x - ll.position.x, ur.position.y - ll.position.y},
           ll.color,
           {static_cast<int>(std::lround(ll.uv.x * w)), static_cast<int>(std::lround(ur.uv.y * h)),
            static_cast<int>(std::lround((ur.uv.x - ll.uv.x) * w)),
            static_cast<int>(std::lround((ll.uv.y - ur.uv.y) * h))}});
    }
  return quads;
}

// Whether any texel under the quad has colour in it rather than grey.
bool HasColourTexels(const DrawnQuad& q) {
  for (int y = q.texels.y; y < q.texels.y + q.texels.height; ++y)
    for (int x = q.texels.x; x < q.texels.x + q.texels.width; ++x) {
      uint32_t p = q.texture->At(x, y);
      int r = p & 255, g = (p >> 8) & 255, b = (p >> 16) & 255;
      // Nearly transparent texels are skipped, as their colour says little. Grey has a spread of
      // 0, while (200, 150, 40) has 160 and counts as colour.
      if ((p >> 24) > 128 && std::max({r, g, b}) - std::min({r, g, b}) > 80) return true;
    }
  return false;
}

// Glyphs of the text face are stored white with their shape in the alpha byte, which the mask
// leaves out. That lets the vertex colour alone decide the tint.
bool AllTexelsWhite(const DrawnQuad& q) {
  for (int y = q.texels.y; y < q.texels.y + q.texels.height; ++y)
    for (int x = q.texels.x; x < q.texels.x + q.texels.width; ++x)
      if ((q.texture->At(x, y) & 0x00FFFFFFu) != 0x00FFFFFFu) return false;
  return true;
}

Rect Bounds(const std::vector<DrawnQuad>& quads) {
  // Inverted limits, so that the first quad replaces all four. With no quads the result has a
  // negative size, so callers need at least one.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const DrawnQuad& q : quads) {
    x0 = std::min(x0, q.rect.x), y0 = std::min(y0, q.rect.y);
    x1 = std::max(x1, q.rect.xMax()), y1 = std::max(y1, q.rect.yMax());
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// A screen canvas with texts on it, each test with a font of its own so
// that glyph counts do not depend on what ran before.
class TextTest : public EngineTest {
 protected:
  TextTest() {
    root_ = GameObject::Create("CanvasRoot");
    root_->AddComponent<engine::Canvas>();
    root_->AddComponent<engine::CanvasScaler>();
  }

  // Hangs a label with its own rect under the canvas root and gives it the fixture's font. The
  // returned pointer is not for the caller to free.
  Text* MakeText(const std::string& content, Vector2 size = {400, 200}, int fontSize = 32) {
    GameObject* o = GameObject::Create("Label", root_);
    o->AddRectTransform()->SetSize(size);
    auto* text = o->AddComponent<Text>();
    text->SetFont(font_);
    text->SetText(content);
    text->SetFontSize(fontSize);
    return text;
  }

  std::shared_ptr<Font> font_ = Font::Load(kCjk, kEmoji);
  GameObject* root_;
};

TEST_F(TextTest, EachGlyphIsRasterisedOncePerSize) {
  Text* text = MakeText("Hello 你好 🐱");
  engine::NullRenderer screen;
  engine_.SetRenderer(&screen);
  // The counter is static and covers every font in the process, so only differences mean anything.
  int before = Font::RasterizedGlyphCount();
  engine_.Frame();
  // H e l o, space, 你 好 and the cat: 'l' and the space only once.
  EXPECT_EQ(Font::RasterizedGlyphCount() - before, 8);
  int afterFirst = Font::RasterizedGlyphCount();
  engine_.RunFrames(3);
  EXPECT_EQ(Font::RasterizedGlyphCount(), afterFirst);

  MakeText("🐱 你好 Hello");
  engine_.Frame();
  EXPECT_EQ(Font::RasterizedGlyphCount(), afterFirst) << "a second text shares the glyphs";

  // Glyphs are cached per size, so the same eight have to be made again at 40. The second label
  // stays at 32 and adds none.
  text->SetFontSize(40);
  engine_.Frame();
  EXPECT_EQ(Font::RasterizedGlyphCount() - afterFirst, 8);
}

TEST_F(TextTest, MixedTextDrawsTintedGlyphsAndUntintedEmoji) {
  Text* text = MakeText("Hello 你好 🐱");
  text->SetColor({1, 0, 0, 0.5f});
  std::vector<DrawnQuad> quads = Quads(text);
  // Five letters, two Chinese characters and the cat. Here l counts twice and the space not at
  // all, unlike in the count of rasterised glyphs.
  ASSERT_EQ(quads.size(), 8u);  // no quad for the spaces
  int emoji = 0;
  for (const DrawnQuad& q : quads) {
    // An emoji takes only the alpha of the text colour. Its red, green and blue stay 1, so the
    // colours in the texture come through unchanged.
    if (q.color == Color{1, 1, 1, 0.5f}) {
      ++emoji;
      EXPECT_TRUE(HasColourTexels(q));
    } else {
      EXPECT_EQ(q.color, (Color{1, 0, 0, 0.5f}));
      EXPECT_TRUE(AllTexelsWhite(q));
    }
  }
  EXPECT_EQ(emoji, 1);
}

TEST_F(TextTest, MarkupColoursItsGlyphsOverTheTextColour) {
  Text* text = MakeText("a<color=#00ff00>b</color>c");
  text->SetColor({1, 1, 1, 0.5f});
  std::vector<DrawnQuad> quads = Quads(text);
  ASSERT_EQ(quads.size(), 3u);
  // On a single line, x order is reading order.
  std::sort(quads.begin(), quads.end(),
            [](const DrawnQuad& a, const DrawnQuad& b) { return a.rect.x < b.rect.x; });
  EXPECT_EQ(quads[0].color, (Color{1, 1, 1, 0.5f}));
  // The tag replaces the colour, but its alpha is multiplied by that of the text: 1 * 0.5.
  EXPECT_EQ(quads[1].color, (Color{0, 1, 0, 0.5f}));
  EXPECT_EQ(quads[2].color, (Color{1, 1, 1, 0.5f}));

  text->SetRichText(false);
  // The opening tag has 15 characters and the closing one 8; with a, b and c that makes 26.
  EXPECT_EQ(Quads(text).size(), 26u) << "every character of the markup is drawn";
}

TEST_F(TextTest, GlyphsAreRasterisedAtTheScreensPixelSize) {
  Text* text = MakeText("你");
  engine_.Frame();
  // at(0) throws if nothing was drawn, where an index would read past the end.
  DrawnQuad small = Quads(text).at(0);
  float width = text->preferredWidth();

  engine_.SetScreenSize(1440, 2560);  // the canvas scales by 2
  engine_.Frame();
  DrawnQuad large = Quads(text).at(0);
  // Glyph boxes are rounded to whole texels at each size, so twice the size is not exactly twice
  // the height.
  EXPECT_NEAR(large.texels.height, 2 * small.texels.height, 2);
  EXPECT_NEAR(large.rect.height, small.rect.height, 1) << "the same size in canvas units";
  EXPECT_FLOAT_EQ(text->preferredWidth(), width);
  EXPECT_FLOAT_EQ(width, 32) << "a CJK character is one em wide";
}

TEST_F(TextTest, AlignsTheInkInsideItsRect) {
  struct Case {
    TextAlignment alignment;
    float x, y;  // where the ink's centre lies, as fractions of the rect
  };
  const Case cases[] = {{TextAlignment::UpperLeft, 0, 1},
                        {TextAlignment::MiddleCenter, 0.5f, 0.5f},
                        {TextAlignment::LowerRight, 1, 0}};
  Text* text = MakeText("你好你好", {400, 200}, 40);
  Rect r = text->rectTransform()->rect();
  for (const Case& c : cases) {
    text->SetAlignment(c.alignment);
    Rect ink = Bounds(Quads(text));
    EXPECT_GE(ink.x, r.x);
    EXPECT_LE(ink.xMax(), r.xMax());
    EXPECT_GE(ink.y, r.y);
    EXPECT_LE(ink.yMax(), r.yMax());
    // Within a glyph's margins of the edge it is aligned to.
    float cx = r.x + c.x * (r.width - ink.width) + ink.width / 2;
    // With y = 1 the ink's top meets the rect's top: for a rect 200 high and ink 36 high the
    // centre is expected at r.y + 164 + 18.
    float cy = r.y + c.y * (r.height - ink.height) + ink.height / 2;
    EXPECT_NEAR(ink.center().x, cx, 6) << static_cast<int>(c.alignment);
    // The vertical slack is larger because the line's ascent and descent are aligned, not the ink
    // itself.
    EXPECT_NEAR(ink.center().y, cy, 16) << static_cast<int>(c.alignment);
  }
}

TEST_F(TextTest, WrapsToTheRectAndRelaysWhenTheRectChanges) {
  Text* text = MakeText("今天的任务完成了 Daily tasks are done", {200, 400}, 32);
  // Glyph centres more than half a line apart are on different lines.
  auto lineCount = [&] {
    std::vector<float> centres;
    for (const DrawnQuad& q : Quads(text)) centres.push_back(q.rect.center().y);
    std::sort(centres.begin(), centres.end());
    int lines = centres.empty() ? 0 : 1;
    // Adds one for each large gap between sorted centres: 100, 103 and 146 make two lines.
    for (size_t i = 1; i < centres.size(); ++i) lines += centres[i] - centres[i - 1] > 20;
    return lines;
  };
  int wrapped = lineCount();
  EXPECT_GE(wrapped, 3);
  for (const DrawnQuad& q : Quads(text))
    EXPECT_LE(q.rect.xMax(), text->rectTransform()->rect().xMax() + 0.01f);
  float tall = text->preferredHeight();

  text->rectTransform()->SetSize({800, 400});
  // No frame runs after the resize, so the text has to notice the new rect by itself when its mesh
  // is next asked for.
  EXPECT_EQ(lineCount(), 1);
  EXPECT_LT(text->preferredHeight(), tall);

  text->rectTransform()->SetSize({200, 400});
  // Back in the narrow rect, so only the overflow mode can be what keeps the text on one line.
  text->SetHorizontalOverflow(HorizontalOverflow::Overflow);
  EXPECT_EQ(lineCount(), 1);
  EXPECT_GT(text->preferredWidth(), 200);
}

TEST_F(TextTest, MissingFontIsReportedAndTextIsNotDrawn) {
  // Has to exist before the load, or the error would be logged with nobody listening.
  engine::LogCapture log;
  auto missing =
      Font::Load({"/nonexistent/NotoSansCJK-Regular.ttc", "fonts-noto-cjk", "Noto Sans CJK SC"}, kEmoji);
  EXPECT_TRUE(log.Contains(
      engine::LogLevel::Error,
      "/nonexistent/NotoSansCJK-Regular.ttc is missing; install the Debian package fonts-noto-cjk"));
  EXPECT_FALSE(missing->valid());

  Text* text = MakeText("你好 🐱");
  text->SetFont(missing);
  engine::NullRenderer screen;
  engine_.SetRenderer(&screen);
  engine_.Frame();
  // The emoji font did load, yet the cat is not drawn either: without the text face the whole font
  // is invalid.
  EXPECT_TRUE(Quads(text).empty());
  EXPECT_EQ(text->PreferredSize(), (Vector2{0, 0}));
}

TEST_F(TextTest, MissingEmojiFontLeavesTheTextDrawn) {
  engine::LogCapture log;
  auto noEmoji = Font::Load(kCjk, FontFile{"/nonexistent/NotoColorEmoji.ttf", "fonts-noto-color-emoji", ""});
  EXPECT_TRUE(log.Contains(
      engine::LogLevel::Error,
      "/nonexistent/NotoColorEmoji.ttf is missing; install the Debian package fonts-noto-color-emoji"));
  Text* text = MakeText("你好🐱");
  text->SetFont(noEmoji);
  std::vector<DrawnQuad> quads = Quads(text);
  EXPECT_EQ(quads.size(), 3u);  // the cat as the text face's empty box
  for (const DrawnQuad& q : quads) EXPECT_TRUE(AllTexelsWhite(q));
}

TEST(TextFonts, DefaultFontFindsTheSimplifiedChineseFace) {
  const std::shared_ptr<Font>& font = Font::Default();
  ASSERT_TRUE(font->valid());
  // Equal addresses mean that both calls return the same shared pointer, not merely equal ones.
  EXPECT_EQ(&Font::Default(), &font);
  // 骨 is drawn differently in the Chinese and Japanese faces.
  auto jp = Font::Load({kCjk.path, kCjk.package, "Noto Sans CJK JP"}, std::nullopt);
  const Font::Glyph& sc = font->GetGlyph(U'骨', 48);
  const Font::Glyph& ja = jp->GetGlyph(U'骨', 48);
  // Copies the glyph's texels row by row out of its page, so that two glyphs can be compared
  // wherever they were packed.
  auto pixels = [](const Font::Glyph& g) {
    std::vector<uint32_t> out;
    for (int y = 0; y < g.area.height; ++y)
      for (int x = 0; x < g.area.width; ++x) out.push_back(g.page->At(g.area.x + x, g.area.y + y));
    return out;
  };
  // If the face name were ignored, both fonts would open the same face of the collection and the
  // pixels would match.
  EXPECT_NE(pixels(sc), pixels(ja));
}

// ---- pixels ----

class TextPixels : public TextTest {
 protected:
  TextPixels() : screen_(engine::SdlRenderer::Offscreen(360, 640)) { engine_.SetRenderer(screen_.get()); }

  // How many pixels in the screen box [x0, x1) x [y0, y1) (from the top left) pass.
  template <class Test>
  int Count(int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        uint32_t p = screen_->PixelAt(x, y);
        // The test's bool adds 0 or 1. Red is the lowest byte of the pixel, and alpha is not
        // passed on.
        n += test(static_cast<int>(p & 255), static_cast<int>((p >> 8) & 255),
                  static_cast<int>((p >> 16) & 255));
      }
    return n;
  }

  std::unique_ptr<engine::SdlRenderer> screen_;
};

TEST_F(TextPixels, DrawsColouredTextAndEmojiInsideTheRect) {
  // Creating the offscreen renderer can fail and leave the pointer null, and Count reads through
  // it.
  ASSERT_TRUE(screen_);
  // The canvas is 720 x 1280 units on a 360 x 640 screen: half a pixel per unit.
  Text* text = MakeText("<color=red>你好</color>🐱", {400, 200}, 96);
  text->SetAlignment(TextAlignment::MiddleCenter);
  engine_.Frame();
  // The rect covers 200 x 100 pixels around the centre (180, 320).
  auto red = [](int r, int g, int b) { return r > 230 && g < 30 && b < 30; };
  auto coloured = [](int r, int g, int b) { return std::max({r, g, b}) - std::min({r, g, b}) > 80; };
  EXPECT_GT(Count(80, 270, 280, 370, red), 200) << "solid red strokes";
  // The whole screen includes the box, so equal counts leave no red pixel outside it.
  EXPECT_EQ(Count(0, 0, 360, 640, red), Count(80, 270, 280, 370, red)) << "nothing outside the rect";
  // Each red pixel also passes as coloured, its spread being over 200, so the subtraction takes
  // out the solid strokes and cannot go negative.
  int emojiColour = Count(80, 270, 280, 370, coloured) - Count(80, 270, 280, 370, red);
  EXPECT_GT(emojiColour, 200);
}

}  // namespace
