#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/render/font.h"
#include "engine/ui/alignment.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"

namespace engine {

using TextAlignment = Alignment;
enum class HorizontalOverflow { Wrap, Overflow };
enum class VerticalOverflow { Truncate, Overflow };

// A text after markup: the code points to draw and, for each, the colour
// its tags give it and whether U+FE0F asked for its emoji form.
struct RichText {
  struct Style {
    std::optional<Color> color;
    bool emoji = false;
  };
  std::u32string text;
  std::vector<Style> styles;
};

// Decodes UTF-8, keeping of each emoji sequence only its base emoji. With
// `markup`, applies <color=…>…</color> (a name, #rrggbb or #rrggbbaa; the
// innermost wins) and drops <b> and <i>; tags that are unknown or never
// closed stay in the text as written.
RichText ParseRichText(std::string_view utf8, bool markup);

// Characters [begin, end) of a text, and their width without the spaces at
// the end.
struct TextLine {
  int begin = 0, end = 0;
  float width = 0;
};

// Breaks at '\n' and, given a width, before the character that would cross
// it: after the last space, else between CJK characters, else inside the
// word. Spaces at a line's end hang past the width.
std::vector<TextLine> BreakLines(std::u32string_view text, std::span<const float> advances,
                                 std::optional<float> maxWidth);

// Where each line starts (its left end on the baseline), in whole pixels
// from the rect's lower-left corner. With Truncate only the lines that fit
// the rect's height are placed, but always the first.
std::vector<Vector2> PlaceLines(std::span<const TextLine> lines, const Font::Metrics& metrics,
                                Vector2 rectSize, TextAlignment alignment, float lineSpacing,
                                VerticalOverflow overflow);

// UTF-8 text in its rect: one font and size, Chinese, Latin and colour emoji
// mixed, with colour markup. Glyphs are rasterised at the screen's pixel
// size (fontSize times the canvas's scale factor), so text stays sharp at
// any window size; the layout is kept until something it depends on changes.
class Text : public Graphic, public ILayoutElement {
 public:
  Text();

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment);
  HorizontalOverflow horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalOverflow overflow);
  VerticalOverflow verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalOverflow overflow);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  bool richText() const { return richText_; }
  void SetRichText(bool on);
  const std::shared_ptr<Font>& font() const { return font_; }
  // Null means the default font.
  void SetFont(std::shared_ptr<Font> font);

  // In canvas units: the widest line without wrapping, and the height of
  // the text at the rect's current width.
  float preferredWidth() const;
  float preferredHeight() const;
  Vector2 PreferredSize() const override { return {preferredWidth(), preferredHeight()}; }

  void PopulateMesh(UiMesh& mesh) override;

 private:
  struct Quad {
    const Texture* page;
    Rect pixels;  // from the rect's lower-left corner
    Rect uv;
    bool colour;
    std::optional<Color> tint;
  };

  template <class T>
  void Change(T& field, T value);
  float CanvasScale() const;
  void EnsureLayout() const;

  std::string text_;
  int fontSize_ = 14;
  TextAlignment alignment_ = TextAlignment::UpperLeft;
  HorizontalOverflow horizontalOverflow_ = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow_ = VerticalOverflow::Truncate;
  float lineSpacing_ = 1;
  bool richText_ = true;
  std::shared_ptr<Font> font_;

  // The layout, and what it was made for.
  mutable bool dirty_ = true;
  mutable Vector2 layoutSize_;
  mutable float layoutScale_ = 1;
  mutable RichText rich_;
  mutable std::vector<float> advances_;
  mutable Font::Metrics metrics_;
  mutable int lineCount_ = 0;
  mutable std::vector<Quad> quads_;
};

}  // namespace engine
