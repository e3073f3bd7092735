/*
 * Paints the interface pictures in code and returns them as PNG data with names and stretch
 * borders. Each painter fills its own Canvas from back to front, and a later fill hides what lies
 * under it, so the order of calls is part of the picture. InterfaceArt calls the painters, then
 * encodes the results in the same order; the borders it gives must cover the corners the painters
 * draw. The guide finger needs the emoji font, so a missing font throws ContentError and no
 * picture is returned.
 */
#include <cmath>
#include <cstdint>
#include <utility>

#include "contentc/art/art.h"
#include "contentc/art/glyphs.h"
#include "contentc/art/style.h"

namespace contentc::art {
namespace {

constexpr int kBackgroundWidth = 720, kBackgroundHeight = 1280;

Canvas Panel(Colour top, Colour bottom, Colour rim) {
  Canvas c(128, 128);
  // The corners end at x 35 and y 34 and, at the bottom, 38 from the edge, all within the border
  // of 40 set in InterfaceArt. A larger radius would bring the curves into the part that
  // stretches.
  Shape body = RoundedRect(5, 4, 118, 116, 30);
  DropShadow(c, body, 4, 3);
  c.Fill(Grown(body, 3), Solid(OutlineOf(bottom)));
  c.Fill(body, VerticalGradient(4, top, 120, bottom));
  c.Fill(Stroke(Grown(body, -6), 3), Solid(rim));
  return c;
}

// A rounded face over a darker foot, so that it looks pressable.
Canvas Button(Colour colour) {
  Canvas c(160, 100);
  Shape whole = RoundedRect(5, 4, 150, 90, 30);
  // Same top as `whole` but 10 pixels shorter, which leaves that much of the dark foot showing
  // below.
  Shape face = RoundedRect(5, 4, 150, 80, 30);
  DropShadow(c, whole, 3, 2);
  c.Fill(Grown(whole, 3), Solid(OutlineOf(Darker(colour, 0.3f))));
  c.Fill(whole, Solid(Darker(colour, 0.3f)));
  c.Fill(face, VerticalGradient(4, Lighter(colour, 0.3f), 84, colour));
  Gloss(c, face, {80, 22}, 63, 21, 0.35f);
  return c;
}

Canvas StarPicture(Colour top, Colour bottom, Colour edge) {
  Canvas c(96, 96);
  // Centred at y 52, not 48, because a five-pointed star reaches further up than down: 38 to the
  // tip, about 31 to the lower points. Growing it by 3 rounds the points.
  Shape star = Grown(Star({48, 52}, 38, 17, 5), 3);
  DropShadow(c, star, 3, 2);
  c.Fill(Grown(star, 3), Solid(edge));
  c.Fill(star, VerticalGradient(12, top, 88, bottom));
  Gloss(c, star, {48, 36}, 30, 16, 0.4f);
  return c;
}

// The rarer results' stars: as bright as gold and with a glint on top, so
// that a rarer result looks worth more, not less.
Canvas RareStarPicture(Colour top, Colour bottom, Colour edge) {
  Canvas c = StarPicture(top, bottom, edge);
  c.Fill(Star({68, 30}, 13, 3, 4), Solid(palette::kWhite));
  return c;
}

Canvas CellFrame(Colour rarity) {
  Canvas c(160, 160);
  Shape frame = RoundedRect(6, 5, 148, 148, 30);
  DropShadow(c, frame, 4, 3);
  c.Fill(Grown(frame, 3), Solid(OutlineOf(rarity)));
  c.Fill(frame, VerticalGradient(5, Lighter(rarity, 0.35f), 153, rarity));
  // Inset 9 pixels from the frame; the radius drops from 30 to 22 so that the band keeps nearly
  // the same width round the corners.
  Shape inside = RoundedRect(15, 14, 130, 130, 22);
  c.Fill(Grown(inside, 2), Solid(Darker(rarity, 0.25f)));
  c.Fill(inside, VerticalGradient(14, palette::kWhite, 144, Lighter(rarity, 0.75f)));
  Gloss(c, frame, {80, 22}, 60, 14, 0.45f);
  return c;
}

Canvas RedDot() {
  Canvas c(40, 40);
  Shape dot = Circle({20, 19}, 16);
  DropShadow(c, dot, 2, 1);
  c.Fill(Grown(dot, 2), Solid(OutlineOf(Hex(0xE02B2B))));
  c.Fill(dot, Solid(palette::kWhite));
  Shape face = Circle({20, 19}, 12.5f);
  c.Fill(face, VerticalGradient(6, Hex(0xFF6B5E), 32, Hex(0xE8262B)));
  Gloss(c, face, {20, 13}, 9, 5, 0.5f);
  return c;
}

Canvas GuideFinger() {
  Canvas c(160, 160);
  DrawSticker(c, EmojiPicture("\U0001F446", 116), {80, 78}, 7);
  return c;
}

Canvas ProgressBackground() {
  Canvas c(128, 40);
  // The radius is half the height, so the ends are half circles. The left one stops at x 20 (3 +
  // 17), just where the border of 20 ends and stretching begins.
  Shape bar = RoundedRect(3, 3, 122, 34, 17);
  c.Fill(Grown(bar, 1.5f), Solid(WithAlpha(palette::kWhite, 0.7f)));
  c.Fill(bar, VerticalGradient(3, Hex(0x241B3A), 37, Hex(0x47386B)));
  return c;
}

Canvas ProgressFill() {
  Canvas c(128, 40);
  // Drawn on the same canvas size as ProgressBackground and 3 pixels further in on every side, so
  // that the track shows round the fill when one lies over the other. Its left end also stops at x
  // 20 (6 + 14).
  Shape bar = RoundedRect(6, 6, 116, 28, 14);
  c.Fill(bar, VerticalGradient(6, Hex(0xB7F25C), 34, Hex(0x3DBE3A)));
  c.Fill(Intersection(bar, RoundedRect(12, 9, 104, 8, 4)), Solid(WithAlpha(palette::kWhite, 0.45f)));
  return c;
}

Canvas CloseButton() {
  Canvas c(96, 96);
  Colour red = Hex(0xF0473C);
  Shape disc = Circle({48, 44}, 38);
  Shape foot = Circle({48, 50}, 38);
  // Disc and foot are joined for the shadow and the outline; outlined one by one, they would show
  // a line between them.
  DropShadow(c, Union(disc, foot), 3, 2);
  c.Fill(Grown(Union(disc, foot), 3), Solid(OutlineOf(red)));
  c.Fill(foot, Solid(Darker(red, 0.3f)));
  c.Fill(disc, VerticalGradient(6, Lighter(red, 0.3f), 82, red));
  Gloss(c, disc, {48, 24}, 26, 13, 0.4f);
  constexpr float kArm = 11.5f;
  Shape cross = Union(Capsule({48 - kArm, 44 - kArm}, {48 + kArm, 44 + kArm}, 6),
                      Capsule({48 + kArm, 44 - kArm}, {48 - kArm, 44 + kArm}, 6));
  c.Fill(Grown(cross, 2.5f), Solid(OutlineOf(red)));
  c.Fill(cross, Solid(palette::kWhite));
  return c;
}

Canvas Coin() {
  Canvas c(96, 96);
  Point centre{48, 47};
  Shape coin = Circle(centre, 40);
  DropShadow(c, coin, 3, 2);
  c.Fill(Grown(coin, 3), Solid(OutlineOf(palette::kGoldDark)));
  c.Fill(coin, VerticalGradient(8, palette::kGold, 88, palette::kGoldDark));
  Shape face = Circle(centre, 31);
  c.Fill(face, VerticalGradient(16, palette::kGoldLight, 78, palette::kGold));
  c.Fill(Stroke(face, 2.5f), Solid(WithAlpha(palette::kGoldDark, 0.7f)));
  Shape star = Grown(Star(centre, 18, 8, 5), 1);
  // A darker copy 2 pixels lower, drawn first, makes the star look raised.
  c.Fill(Moved(star, 0, 2), Solid(WithAlpha(palette::kGoldDark, 0.8f)));
  c.Fill(star, Solid(Lighter(palette::kGoldLight, 0.4f)));
  Gloss(c, coin, {40, 26}, 24, 12, 0.45f);
  return c;
}

Canvas Diamond() {
  Canvas c(96, 96);
  // A brilliant seen from the side: a table, a crown band and the pavilion.
  Point left{8, 36}, right{88, 36}, tip{48, 88};
  Point crownLeft{26, 12}, crownRight{70, 12};
  Shape gem = Polygon({crownLeft, crownRight, right, tip, left});
  DropShadow(c, gem, 3, 2);
  c.Fill(Grown(gem, 3), Solid(Hex(0x1C3F8F)));
  c.Fill(gem, VerticalGradient(12, Hex(0x8FE9FF), 88, Hex(0x2B7BEA)));
  c.Fill(Polygon({crownLeft, crownRight, {60, 36}, {36, 36}}), Solid(WithAlpha(palette::kWhite, 0.45f)));
  // The left facet is lightened and the right one darkened, while the middle triangle keeps the
  // gem's own gradient.
  c.Fill(Polygon({left, {36, 36}, tip}), Solid(WithAlpha(Hex(0xBDF4FF), 0.55f)));
  c.Fill(Polygon({right, {60, 36}, tip}), Solid(WithAlpha(Hex(0x174FB8), 0.45f)));
  c.Fill(Capsule(left, right, 1), Solid(WithAlpha(palette::kWhite, 0.6f)));
  c.Fill(Sparkle({30, 22}, 8), Solid(palette::kWhite));
  return c;
}

Canvas MergeBackground() {
  Canvas c(kBackgroundWidth, kBackgroundHeight);
  c.Fill(Everywhere(), VerticalGradient(0, Hex(0x6CCBFF), 900, Hex(0xC8F1FF)));
  Scatter scatter(7);
  for (int i = 0; i < 14; ++i) {
    Point at{scatter.Next(0, kBackgroundWidth), scatter.Next(0, 900)};
    c.Fill(Circle(at, scatter.Next(18, 70)), Solid(WithAlpha(palette::kWhite, scatter.Next(0.08f, 0.2f))));
  }
  // No cloud behind the home title (x 140 to 580; y 98 to 330 as the
  // picture is stretched to the tallest windows), where white letters would
  // vanish and leave their shadows as stray marks.
  for (auto [at, size] : {std::pair<Point, float>{{60, 70}, 66}, {{610, 450}, 64}, {{300, 560}, 56}}) {
    c.Fill(Moved(Cloud(at, size), 0, 8), Solid(Hex(0xA9DDF5, 0.8f)));
    c.Fill(Cloud(at, size), Solid(WithAlpha(palette::kWhite, 0.95f)));
  }
  Shape farHills = Union(Circle({80, 1320}, 420), Circle({620, 1300}, 380));
  Shape nearHills = Union(Circle({-60, 1560}, 520), Circle({560, 1620}, 560));
  // Each gradient starts at the top of the hills it fills: 1320 - 420 is 900 here, and 1560 - 520
  // is 1040 for the near ones. Moving a circle means moving the gradient too.
  c.Fill(farHills, VerticalGradient(900, Hex(0xA6E67F), 1280, Hex(0x7BCF63)));
  c.Fill(Stroke(farHills, 6), Solid(WithAlpha(palette::kWhite, 0.35f)));
  c.Fill(nearHills, VerticalGradient(1040, Hex(0x7FD45E), 1280, Hex(0x4DB048)));
  c.Fill(Stroke(nearHills, 6), Solid(WithAlpha(palette::kWhite, 0.3f)));
  return c;
}

// A mountain range across the picture with rounded tops, peaks between
// `low` and `high`.
Shape Ridge(Scatter& scatter, float low, float high, int peaks) {
  constexpr float kRounding = 14;
  // The outline runs 40 pixels past the sides and the bottom, more than the 14 that rounding adds,
  // so its corners and side edges stay out of the picture.
  std::vector<Point> outline{{-40, kBackgroundHeight + 40}};
  float step = (kBackgroundWidth + 80.0f) / static_cast<float>(peaks * 2);
  for (int i = 0; i <= peaks * 2; ++i) {
    // Odd points are peaks and even ones valleys, so the range starts and ends in a valley. For
    // low 500 and high 380 the peaks fall between 380 and 428 and the valleys between 470 and 500.
    float y = i % 2 == 1 ? scatter.Next(high, high + (low - high) * 0.4f) : scatter.Next(low - 30, low);
    // Grown pushes the edge out by kRounding, so the points are set that much lower and the
    // finished peaks come out at y.
    outline.push_back({-40 + static_cast<float>(i) * step, y + kRounding});
  }
  outline.push_back({kBackgroundWidth + 40.0f, kBackgroundHeight + 40.0f});
  return Grown(Polygon(std::move(outline)), kRounding);
}

Canvas FightBackground() {
  constexpr float kHorizon = 560;
  Canvas c(kBackgroundWidth, kBackgroundHeight);
  c.Fill(Everywhere(), VerticalGradient(0, Hex(0x2A2F7A), kHorizon, Hex(0xF39A7B)));
  Scatter scatter(11);
  for (int i = 0; i < 40; ++i) {
    Point at{scatter.Next(0, kBackgroundWidth), scatter.Next(0, 340)};
    c.Fill(Sparkle(at, scatter.Next(3, 8)), Solid(WithAlpha(palette::kWhite, scatter.Next(0.4f, 0.9f))));
  }
  Point sun{520, 400};
  c.Fill(Circle(sun, 150), RadialGradient(sun, 150, Hex(0xFFD98A, 0.45f), Hex(0xFFD98A, 0)));
  c.Fill(Circle(sun, 80), RadialGradient(sun, 80, Hex(0xFFF6D2), Hex(0xFFC46B)));
  // The far ridge goes before the near one, and both draw on the Scatter already used for the
  // stars, so taking more or fewer values earlier changes their shapes. Their polygons run to the
  // bottom of the picture, and the grass hides them below the horizon.
  c.Fill(Ridge(scatter, 500, 380, 4), VerticalGradient(380, Hex(0x8F6FC0), kHorizon, Hex(0xB58AC8)));
  c.Fill(Ridge(scatter, 540, 450, 6), VerticalGradient(450, Hex(0x5A3F8C), kHorizon, Hex(0x6E4E98)));
  // Grass mown in bands that widen towards the viewer.
  c.Fill(Below(kHorizon), [=](Point p) {
    // Depth runs from 0 at the horizon to 1 at the bottom. The power below 1 makes it rise fast at
    // first, so the nine bands start narrow: the first is about 18 pixels high, the last about
    // 128.
    float depth = std::pow((p.y - kHorizon) / (kBackgroundHeight - kHorizon), 0.6f);
    bool light = static_cast<int>(depth * 9) % 2 == 0;
    return Mix(light ? Hex(0x7CC45A) : Hex(0x6AB44E), light ? Hex(0x4E9A44) : Hex(0x43893C), depth);
  });
  c.Fill(Stroke(Below(kHorizon), 6), Solid(Hex(0xB8E07A)));
  return c;
}

}  // namespace

std::vector<GeneratedPicture> InterfaceArt() {
  struct Made {
    std::string name;
    Canvas canvas;
    // Zero, the default, is for pictures without a stretch border, such as the stars, icons and
    // backgrounds.
    engine::SpriteBorder border{};
  };
  const Colour cream = Hex(0xFFF7E6);
  std::vector<Made> made;
  made.push_back({"UI/panel_light", Panel(cream, Hex(0xFBE3BE), palette::kWhite), {40, 40, 40, 40}});
  made.push_back(
      {"UI/panel_dark", Panel(Hex(0x3F4A7A, 0.94f), Hex(0x2A3159, 0.94f), Hex(0x6A79B8)), {40, 40, 40, 40}});
  for (auto [name, rgb] : {std::pair<const char*, uint32_t>{"green", 0x58D058},
                           {"orange", 0xFFA226},
                           {"blue", 0x3BA4FF},
                           {"grey", 0xA7AFBC}})
    made.push_back({std::string("UI/button_") + name, Button(Hex(rgb)), {40, 40, 40, 36}});
  made.push_back({"UI/star_on", StarPicture(palette::kGoldLight, palette::kGold, palette::kGoldDark)});
  made.push_back({"UI/star_off", StarPicture(Hex(0xC9CDD8), Hex(0x9096A8), Hex(0x5B6075))});
  made.push_back({"UI/star_red", RareStarPicture(Hex(0xFFA0A0), Hex(0xFF2E4D), Hex(0xA8102E))});
  made.push_back({"UI/star_purple", RareStarPicture(Hex(0xF4BEFF), Hex(0xB54CFF), Hex(0x62199E))});
  for (auto [name, rgb] : {std::pair<const char*, uint32_t>{"common", 0xAEB7C6},
                           {"rare", 0x4C9BFF},
                           {"epic", 0xB05CFF},
                           {"legendary", 0xFFB21C}})
    made.push_back({std::string("UI/cell_") + name, CellFrame(Hex(rgb)), {44, 44, 44, 44}});
  made.push_back({"UI/red_dot", RedDot()});
  made.push_back({"UI/guide_finger", GuideFinger()});
  made.push_back({"UI/progress_bg", ProgressBackground(), {20, 0, 20, 0}});
  made.push_back({"UI/progress_fill", ProgressFill(), {20, 0, 20, 0}});
  made.push_back({"UI/button_close", CloseButton()});
  made.push_back({"UI/icon_coin", Coin()});
  made.push_back({"UI/icon_diamond", Diamond()});
  made.push_back({"UI/bg_merge", MergeBackground()});
  made.push_back({"UI/bg_fight", FightBackground()});

  std::vector<GeneratedPicture> out;
  for (const Made& m : made) out.push_back({m.name, m.canvas.EncodePng(), m.border});
  return out;
}

}  // namespace contentc::art
