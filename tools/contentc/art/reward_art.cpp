// The reward pages' pictures: the shine that turns behind a prize, the gift
// box closed and opened, and the pile of coins that flies when gold is paid.
#include <cmath>
#include <numbers>
#include <utility>

#include "contentc/art/art.h"
#include "contentc/art/shapes.h"
#include "contentc/art/style.h"

namespace contentc::art {
namespace {

constexpr int kShineSize = 512, kBoxSize = 320, kPileSize = 256;

// Soft gold rays fading outwards over a warm glow; drawn to be turned.
Canvas Shine() {
  Canvas c(kShineSize, kShineSize);
  const Point centre{kShineSize / 2.0f, kShineSize / 2.0f};
  const float radius = kShineSize / 2.0f;
  c.Fill(Circle(centre, radius), RadialGradient(centre, radius, Hex(0xFFF4B0, 0.7f), Hex(0xFFD45A, 0)));
  c.Fill(Intersection(Rays(centre, 14, 0.45f), Circle(centre, radius)),
         RadialGradient(centre, radius, Hex(0xFFFBE0, 0.85f), Hex(0xFFC93C, 0)));
  return c;
}

// A gold coin of radius r, its star face up.
void DrawCoin(Canvas& c, Point centre, float r) {
  const Shape coin = Circle(centre, r);
  DropShadow(c, coin, r * 0.08f, 2);
  c.Fill(Grown(coin, r * 0.08f), Solid(OutlineOf(palette::kGoldDark)));
  c.Fill(coin, VerticalGradient(centre.y - r, palette::kGold, centre.y + r, palette::kGoldDark));
  const Shape face = Circle(centre, r * 0.78f);
  c.Fill(face, VerticalGradient(centre.y - r, palette::kGoldLight, centre.y + r, palette::kGold));
  c.Fill(Star(centre, r * 0.45f, r * 0.2f, 5), Solid(Lighter(palette::kGoldLight, 0.4f)));
  Gloss(c, coin, {centre.x - r * 0.2f, centre.y - r * 0.5f}, r * 0.6f, r * 0.3f, 0.45f);
}

struct BoxColours {
  Colour body = Hex(0xE8453C), ribbon = Hex(0xFFD23F);
};

// The box's lower part: body and the upright ribbon across it.
void DrawBoxBody(Canvas& c, const BoxColours& colours) {
  const Shape body = RoundedRect(62, 150, 196, 146, 18);
  DropShadow(c, body, 8, 6);
  c.Fill(Grown(body, 5), Solid(OutlineOf(colours.body)));
  c.Fill(body, VerticalGradient(150, Lighter(colours.body, 0.2f), 296, Darker(colours.body, 0.15f)));
  const Shape ribbon = Intersection(body, RoundedRect(138, 140, 44, 170, 4));
  c.Fill(ribbon, VerticalGradient(150, Lighter(colours.ribbon, 0.3f), 296, colours.ribbon));
  c.Fill(Intersection(body, RoundedRect(62, 150, 196, 22, 0)), Solid(WithAlpha(palette::kInk, 0.18f)));
}

// The lid with its bow, its top edge at y `top`, tilted by `turn` degrees.
void DrawLid(Canvas& c, const BoxColours& colours, float top, float turn) {
  const float cx = kBoxSize / 2.0f, cy = top + 26;
  const float a = turn * std::numbers::pi_v<float> / 180, ca = std::cos(a), sa = std::sin(a);
  auto turned = [=](const Shape& shape) {
    return Shape([=](Point p) {
      const float dx = p.x - cx, dy = p.y - cy;
      return shape({cx + dx * ca + dy * sa, cy - dx * sa + dy * ca});
    });
  };
  const Shape lid = turned(RoundedRect(48, top, 224, 52, 14));
  const Shape bow = turned(Union(Ellipse({cx - 34, top - 18}, 38, 22), Ellipse({cx + 34, top - 18}, 38, 22)));
  const Shape knot = turned(Circle({cx, top - 10}, 16));
  c.Fill(Grown(bow, 5), Solid(OutlineOf(colours.ribbon)));
  c.Fill(bow, VerticalGradient(top - 40, Lighter(colours.ribbon, 0.4f), top, colours.ribbon));
  c.Fill(Grown(lid, 5), Solid(OutlineOf(colours.body)));
  c.Fill(lid, VerticalGradient(top, Lighter(colours.body, 0.35f), top + 52, colours.body));
  c.Fill(Intersection(lid, turned(RoundedRect(136, top - 4, 48, 60, 4))), Solid(colours.ribbon));
  c.Fill(Grown(knot, 4), Solid(OutlineOf(colours.ribbon)));
  c.Fill(knot, Solid(Lighter(colours.ribbon, 0.2f)));
  Gloss(c, lid, {cx - 30, top + 12}, 70, 12, 0.35f);
}

Canvas ClosedBox() {
  Canvas c(kBoxSize, kBoxSize);
  const BoxColours colours;
  DrawBoxBody(c, colours);
  DrawLid(c, colours, 104, 0);
  for (auto [at, size] : {std::pair<Point, float>{{40, 80}, 14}, {{282, 120}, 11}, {{268, 48}, 8}})
    c.Fill(Sparkle(at, size), Solid(palette::kGoldLight));
  return c;
}

// The lid flung up to the right and the coins showing over the rim.
Canvas OpenBox() {
  Canvas c(kBoxSize, kBoxSize);
  const BoxColours colours;
  const Point glow{160, 150};
  c.Fill(Circle(glow, 120), RadialGradient(glow, 120, Hex(0xFFF6C0, 0.95f), Hex(0xFFD45A, 0)));
  for (Point at : {Point{92, 132}, Point{142, 116}, Point{196, 134}, Point{118, 146}, Point{168, 144}})
    DrawCoin(c, at, 30);
  DrawBoxBody(c, colours);
  DrawLid(c, colours, 66, 22);
  for (auto [at, size] : {std::pair<Point, float>{{52, 70}, 16}, {{160, 40}, 12}, {{100, 30}, 9}})
    c.Fill(Sparkle(at, size), Solid(palette::kWhite));
  return c;
}

// A heap of coins with sparkles: what the gold animation throws and lands.
Canvas GoldPile() {
  Canvas c(kPileSize, kPileSize);
  for (Point at :
       {Point{74, 170}, Point{128, 180}, Point{182, 170}, Point{100, 128}, Point{156, 130}, Point{128, 86}})
    DrawCoin(c, at, 38);
  for (auto [at, size] : {std::pair<Point, float>{{40, 70}, 16}, {{220, 90}, 13}, {{200, 34}, 10}})
    c.Fill(Sparkle(at, size), Solid(palette::kGoldLight));
  return c;
}

}  // namespace

std::vector<PictureRecipe> RewardArt() {
  std::vector<PictureRecipe> out;
  for (auto [name, draw] : {std::pair<const char*, Canvas (*)()>{"Reward/shine", Shine},
                            {"Reward/box_closed", ClosedBox},
                            {"Reward/box_open", OpenBox},
                            {"Reward/gold_pile", GoldPile}})
    out.push_back({name, [draw] { return draw().EncodePng(); }});
  return out;
}

}  // namespace contentc::art
