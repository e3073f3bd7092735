// The fight result page's pictures: the two multiplier wheels, drawn from
// the page's own sector tables, their pointer, the shine and the result
// icons, and the pile of gold that flies when the page closes.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "contentc/art/art.h"
#include "contentc/art/glyphs.h"
#include "contentc/art/style.h"
#include "fight/wheel_sectors.h"

namespace contentc::art {
namespace {

// Half the size is 260, and the rim with its outline reaches 250 + 4 = 254, which leaves 6 pixels
// around it.
constexpr int kWheelSize = 520;
constexpr Point kWheelCentre{kWheelSize / 2.0f, kWheelSize / 2.0f};
constexpr float kWheelRadius = 222, kRimRadius = 250, kLabelRadius = 168;

// The point at `radius` from the centre, `degrees` clockwise from the top
// (the picture's y grows downwards).
Point OnWheel(float degrees, float radius) {
  // Sine goes with x and a negated cosine with y, so 0 degrees is the top: 90 degrees at radius
  // 222 gives (482, 260), the right-hand side.
  const float a = degrees * std::numbers::pi_v<float> / 180;
  return {kWheelCentre.x + radius * std::sin(a), kWheelCentre.y - radius * std::cos(a)};
}

// A fan of 13 points around the centre, clipped by the wheel's circle. The points lie 20 pixels
// beyond the wheel so that the straight lines between them stay outside it and the circle alone
// forms the curved edge.
Shape Wedge(int sector) {
  const float middle = WheelSectors::ClockwiseMiddle(sector), half = WheelSectors::kSectorDegrees / 2;
  std::vector<Point> corners{kWheelCentre};
  // Both ends are included, so neighbouring wedges meet on the same line.
  for (int step = 0; step <= 12; ++step)
    corners.push_back(OnWheel(middle - half + 2 * half * float(step) / 12, kWheelRadius + 20));
  return Intersection(Polygon(std::move(corners)), Circle(kWheelCentre, kWheelRadius));
}

// `top` is for sector 0 alone; the other even sectors take `light` and the odd ones `dark`.
struct WheelColours {
  Colour light, dark, top;
};

// Silhouette returns a canvas of the label's own size, so both are drawn at the same place,
// outline first. Draw takes whole pixels, hence the rounding: a label 85 wide centred on 260
// starts at 217.5, rounded to 218.
void DrawLabel(Canvas& c, const std::string& text, Point at, float width) {
  const Canvas label = TextPicture(text, static_cast<int>(width), 56, palette::kWhite);
  const int x = static_cast<int>(std::lround(at.x - label.width() / 2.0f));
  const int y = static_cast<int>(std::lround(at.y - label.height() / 2.0f));
  c.Draw(label.Silhouette(5, palette::kInk), x, y);
  c.Draw(label, x, y);
}

// Sector k is centred k x 45 degrees clockwise from the top: where the
// pointer points when the page reads its angle as sector k.
Canvas Wheel(bool blue, WheelColours colours) {
  Canvas c(kWheelSize, kWheelSize);
  const Shape rim = Circle(kWheelCentre, kRimRadius);
  DropShadow(c, rim, 8, 5);
  c.Fill(Grown(rim, 4), Solid(palette::kInk));
  c.Fill(rim, VerticalGradient(10, palette::kGoldLight, kWheelSize - 10, palette::kGoldDark));
  c.Fill(Grown(Circle(kWheelCentre, kWheelRadius), 4), Solid(palette::kInk));
  // All wedges come before any dividing line; in a single loop the next wedge would cover half of
  // the line just drawn.
  for (int sector = 0; sector < WheelSectors::kCount; ++sector) {
    const Colour fill = sector == 0 ? colours.top : sector % 2 ? colours.dark : colours.light;
    c.Fill(Wedge(sector), RadialGradient(kWheelCentre, kWheelRadius, Lighter(fill, 0.35f), fill));
  }
  for (int sector = 0; sector < WheelSectors::kCount; ++sector) {
    const float edge = WheelSectors::ClockwiseMiddle(sector) + WheelSectors::kSectorDegrees / 2;
    // Also hides the seam: where two wedges each cover half a pixel, a quarter of the ink beneath
    // would show through.
    c.Fill(Capsule(kWheelCentre, OnWheel(edge, kWheelRadius), 3), Solid(WithAlpha(palette::kWhite, 0.9f)));
    // The studs sit at radius 236 + 2 = 238 and, with their outline, span 229 to 247, inside the
    // golden rim.
    c.Fill(Grown(Circle(OnWheel(edge, (kWheelRadius + kRimRadius) / 2 + 2), 7), 2), Solid(palette::kInk));
    c.Fill(Circle(OnWheel(edge, (kWheelRadius + kRimRadius) / 2 + 2), 7), Solid(Hex(0xFFFBE0)));
  }
  Gloss(c, Circle(kWheelCentre, kWheelRadius), {kWheelCentre.x, kWheelCentre.y - 120}, 170, 80, 0.22f);
  // Labels come last so that neither the gloss nor the lines dull the numbers.
  for (int sector = 0; sector < WheelSectors::kCount; ++sector) {
    // The value is read from the table for this wheel, so a change there reaches the picture
    // without an edit here.
    const int32_t value = WheelSectors::Multiplier(blue, sector);
    DrawLabel(c, "x" + std::to_string(value), OnWheel(WheelSectors::ClockwiseMiddle(sector), kLabelRadius),
              value >= 10 ? 104 : 84);
  }
  return c;
}

// An arrow from the picture's centre (a sprite's pivot) pointing up, on a
// round hub; the arrow stops short of the numbers so that they stay read.
Canvas Pointer() {
  constexpr float kW = 140, kH = 300;
  const Point centre{kW / 2, kH / 2};
  Canvas c(static_cast<int>(kW), static_cast<int>(kH));
  // The tip lies 132 pixels above the centre, short of the wheel's label radius of 168 at equal
  // scale. The lower corners are about 36 from the centre, so the hub of radius 44 covers them.
  const Shape arrow =
      Polygon({{centre.x, 18}, {centre.x + 30, centre.y - 20}, {centre.x - 30, centre.y - 20}});
  const Shape hub = Circle(centre, 44);
  const Colour red = Hex(0xF04E45);
  DropShadow(c, Union(arrow, hub), 5, 3);
  // The outline follows the joined shape, so no ink line separates arrow and hub.
  c.Fill(Grown(Union(arrow, hub), 4), Solid(palette::kInk));
  c.Fill(arrow, VerticalGradient(18, Lighter(red, 0.35f), centre.y, red));
  c.Fill(hub, VerticalGradient(centre.y - 44, Lighter(red, 0.3f), centre.y + 44, Darker(red, 0.2f)));
  c.Fill(Grown(Circle(centre, 22), 3), Solid(OutlineOf(palette::kGold)));
  c.Fill(Circle(centre, 22),
         VerticalGradient(centre.y - 22, palette::kGoldLight, centre.y + 22, palette::kGold));
  Gloss(c, hub, {centre.x, centre.y - 22}, 28, 12, 0.35f);
  return c;
}

// Soft gold rays, turned behind the result icon.
Canvas Shine() {
  Canvas c(560, 560);
  const Point centre{280, 280};
  // The rays fade to alpha 0 at radius 278, inside the half size of 280, so turning the picture
  // never shows its square corners.
  c.Fill(
      Intersection(Rays(centre, 14, 0.45f), Circle(centre, 278)),
      RadialGradient(centre, 278, WithAlpha(palette::kGoldLight, 0.85f), WithAlpha(palette::kGoldLight, 0)));
  c.Fill(Circle(centre, 150),
         RadialGradient(centre, 150, WithAlpha(palette::kWhite, 0.7f), WithAlpha(palette::kWhite, 0)));
  return c;
}

Canvas ResultIcon(const char* emoji) {
  // An emoji of 200 in a picture of 260 leaves 30 on each side for the sticker's border.
  Canvas c(260, 260);
  DrawSticker(c, EmojiPicture(emoji, 200), {130, 130}, 8);
  return c;
}

// Face, star and gloss scale with the radius, while outline and shadow keep fixed widths. At
// radius 50 the face has radius 39 and the star's points reach 22.5.
void DrawCoin(Canvas& c, Point centre, float radius) {
  const Shape coin = Circle(centre, radius);
  DropShadow(c, coin, 3, 2);
  c.Fill(Grown(coin, 3), Solid(OutlineOf(palette::kGoldDark)));
  c.Fill(coin, VerticalGradient(centre.y - radius, palette::kGold, centre.y + radius, palette::kGoldDark));
  const Shape face = Circle(centre, radius * 0.78f);
  c.Fill(face, VerticalGradient(centre.y - radius, palette::kGoldLight, centre.y + radius, palette::kGold));
  c.Fill(Grown(Star(centre, radius * 0.45f, radius * 0.2f, 5), 1), Solid(Lighter(palette::kGoldLight, 0.4f)));
  Gloss(c, coin, {centre.x - radius * 0.15f, centre.y - radius * 0.45f}, radius * 0.6f, radius * 0.3f, 0.45f);
}

// A heap of coins with sparkles, back coins first.
Canvas GoldPile() {
  Canvas c(420, 300);
  // Later coins cover earlier ones, so the order is the depth. The last one, centred at (215, 70),
  // lies about 70 from the coin at (210, 140); their radii add up to 92, so it overlaps that coin
  // in front.
  const std::pair<Point, float> coins[] = {{{120, 170}, 46}, {{300, 170}, 46}, {{210, 140}, 52},
                                           {{80, 230}, 44},  {{170, 225}, 48}, {{260, 228}, 48},
                                           {{345, 232}, 44}, {{215, 70}, 40}};
  for (const auto& [at, radius] : coins) DrawCoin(c, at, radius);
  for (auto [at, size] : {std::pair<Point, float>{{60, 110}, 18}, {{360, 90}, 22}, {{300, 40}, 12}})
    c.Fill(Sparkle(at, size), Solid(palette::kWhite));
  return c;
}

}  // namespace

// Each entry draws only when its function is called, and the functions capture nothing, so the
// list can outlive this call.
std::vector<PictureRecipe> GameOverArt() {
  return {
      {"GameOver/wheel_blue",
       [] {
         // The flag picks the multipliers and the colours are passed separately, so the two must
         // be kept matching by hand. The colours are in the order light, dark, top.
         return Wheel(true, {Hex(0x8FD3FF), Hex(0x3B8CFF), Hex(0xFFB81C)}).EncodePng();
       }},
      {"GameOver/wheel_orange",
       [] {
         return Wheel(false, {Hex(0xFFC46B), Hex(0xFF8A1C), Hex(0xFF3D5A)}).EncodePng();
       }},
      {"GameOver/pointer", [] { return Pointer().EncodePng(); }},
      {"GameOver/shine", [] { return Shine().EncodePng(); }},
      {"GameOver/victory", [] { return ResultIcon("\U0001F3C6").EncodePng(); }},
      {"GameOver/defeat", [] { return ResultIcon("\U0001F635").EncodePng(); }},
      {"GameOver/gold_pile", [] { return GoldPile().EncodePng(); }},
  };
}

}  // namespace contentc::art
