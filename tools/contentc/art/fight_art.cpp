// The fight world's pictures besides the heroes: board tiles, the airplane,
// the parts of a hero model (shadow, life bar, bullets) and the sprites of
// its effects.
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>

#include "contentc/art/art.h"
#include "contentc/art/glyphs.h"
#include "contentc/art/style.h"

namespace contentc::art {
namespace {

// A ground tile as the camera sees it: 2.8 units across, 3.6 deep shown
// shortened by sin 50°; drawn upright and then squashed, so its rounded
// corners lie flat on the ground too.
constexpr int kTileWidth = 280, kTileDepth = 360, kTileHeight = 276;

// 360 * sin 50° is about 275.8, hence 276. The width does not change, so only the rows are
// squeezed: a corner radius of 44 stays 44 across and becomes about 34 deep.
Canvas Flattened(const Canvas& upright) { return upright.Resized(kTileWidth, kTileHeight); }

// The margin of 8 on each side leaves room for the outer stroke. Every paint is translucent, so
// whatever lies under the tile shows through, and the strokes go on after the fill so that it does
// not tint them.
Canvas Tile(Colour tint) {
  Canvas c(kTileWidth, kTileDepth);
  const Shape tile = RoundedRect(8, 8, kTileWidth - 16, kTileDepth - 16, 44);
  c.Fill(tile, VerticalGradient(8, WithAlpha(Lighter(tint, 0.55f), 0.5f), kTileDepth - 8,
                                WithAlpha(Lighter(tint, 0.3f), 0.55f)));
  c.Fill(Stroke(Grown(tile, -3), 6), Solid(WithAlpha(palette::kWhite, 0.55f)));
  c.Fill(Stroke(Grown(tile, 2), 3), Solid(WithAlpha(Darker(tint, 0.4f), 0.35f)));
  return Flattened(c);
}

Canvas TileSelect() {
  Canvas c(kTileWidth, kTileDepth);
  // The same rectangle as in Tile, so the highlight lines up with the tile it marks; a change to
  // one needs the other.
  const Shape tile = RoundedRect(8, 8, kTileWidth - 16, kTileDepth - 16, 44);
  const Colour glow = Hex(0xFFF27A);
  // Painted first and under the whole tile, so its alpha adds to the fill's: 0.35 below a paint of
  // 0.5 gives 0.5 + 0.35 * 0.5 = 0.675.
  c.Fill(Grown(tile, 6), Solid(WithAlpha(glow, 0.35f)));
  c.Fill(tile, RadialGradient({kTileWidth / 2.0f, kTileDepth / 2.0f}, 200, WithAlpha(palette::kWhite, 0.5f),
                              WithAlpha(glow, 0.45f)));
  c.Fill(Stroke(Grown(tile, -4), 10), Solid(WithAlpha(palette::kWhite, 0.95f)));
  c.Fill(Stroke(Grown(tile, -12), 4), Solid(WithAlpha(glow, 0.9f)));
  return Flattened(c);
}

// A small red plane flying right, towing a banner with a gift.
Canvas Airplane() {
  // Floats for the geometry, cast back to whole pixels for the canvas.
  constexpr float kW = 560, kH = 200;
  Canvas c(static_cast<int>(kW), static_cast<int>(kH));
  const Colour red = Hex(0xF04E45), cream = Hex(0xFFF4DC);
  // The banner and its rope, behind the plane.
  const Shape banner = Polygon({{20, 54}, {262, 62}, {262, 150}, {20, 158}, {44, 106}});
  DropShadow(c, banner, 6, 4);
  // The rope runs from the banner's right edge at x = 262 to x = 352, where the tail and body
  // painted later cover its end.
  c.Fill(Capsule({262, 106}, {352, 100}, 1.5f), Solid(Hex(0x6B4226)));
  c.Fill(Grown(banner, 4), Solid(OutlineOf(red)));
  c.Fill(banner, VerticalGradient(54, cream, 158, Hex(0xFFD9A0)));
  // The intersections keep both red stripes inside the slanted banner.
  c.Fill(Intersection(banner, Stroke(Moved(Below(70), 0, 0), 8)), Solid(WithAlpha(red, 0.8f)));
  c.Fill(Intersection(banner, Stroke(Below(142), 8)), Solid(WithAlpha(red, 0.8f)));
  DrawSticker(c, EmojiPicture("\U0001F381", 70), {150, 106}, 4);
  // Only the first entry names its type; the list takes its element type from that one and the
  // others convert to it.
  for (auto [at, size] : {std::pair<Point, float>{{84, 88}, 12}, {{214, 124}, 10}, {{228, 80}, 7}})
    c.Fill(Sparkle(at, size), Solid(palette::kGold));
  // The plane.
  const Shape body = Union(Ellipse({450, 104}, 82, 30), Capsule({380, 100}, {520, 104}, 26));
  const Shape tail = Polygon({{360, 104}, {376, 48}, {404, 50}, {410, 100}});
  const Shape wing = Polygon({{424, 112}, {476, 112}, {452, 160}, {428, 160}});
  // One shadow for the joined parts; separate ones would darken twice where the parts overlap.
  DropShadow(c, Union(body, Union(tail, wing)), 6, 4);
  // Tail before body, each outline before its own fill, so that the body's outline runs across the
  // foot of the tail and separates the two.
  for (const Shape& part : {tail, body}) {
    c.Fill(Grown(part, 4), Solid(OutlineOf(red)));
    c.Fill(part, VerticalGradient(50, Lighter(red, 0.3f), 140, red));
  }
  // Painted after the body's gradient and clipped to it, so the cream stripe follows the hull.
  c.Fill(Intersection(body, Stroke(Below(110), 10)), Solid(cream));
  Gloss(c, body, {452, 86}, 56, 14, 0.4f);
  c.Fill(Grown(Ellipse({478, 90}, 18, 12), 3), Solid(palette::kInk));
  c.Fill(Ellipse({478, 90}, 18, 12), VerticalGradient(78, Hex(0xD8F6FF), 102, Hex(0x6FC8F2)));
  // The wing comes after body, gloss and window because it is on the near side of the plane.
  c.Fill(Grown(wing, 4), Solid(OutlineOf(red)));
  c.Fill(wing, VerticalGradient(112, cream, 160, Hex(0xFFD9A0)));
  // The spinning propeller, a blur over the nose.
  c.Fill(Grown(Circle({532, 104}, 9), 3), Solid(palette::kInk));
  c.Fill(Circle({532, 104}, 9), Solid(palette::kGold));
  // Translucent and last, so that the golden hub still shows through the blur.
  c.Fill(Ellipse({540, 104}, 7, 46), Solid(WithAlpha(Hex(0xDDE6F0), 0.55f)));
  return c;
}

// A soft dark ellipse for under a hero's feet.
Canvas Shadow() {
  Canvas c(220, 80);
  Canvas blob(220, 80);
  // The ellipse ends 22 pixels from the left and right borders. Blurred(5) spreads ink by 3 * 5 =
  // 15, so the sides fade out before the picture ends.
  blob.Fill(Ellipse({110, 40}, 88, 26), Solid(Hex(0x102010, 0.42f)));
  c.Draw(blob.Blurred(5), 0, 0);
  return c;
}

// The life bar: a white-rimmed frame, a dark track of each side's colour
// and a glossy fill of each side's colour, all the same size.
constexpr int kBarWidth = 200, kBarHeight = 36;
// 194 by 30 pixels with a radius of 15, half the height, so the ends are full half circles. Every
// part of the bar is derived from this one shape, which is what keeps them aligned when stacked.
const Shape kBar = RoundedRect(3, 3, kBarWidth - 6, kBarHeight - 6, (kBarHeight - 6) / 2.0f);

Canvas LifeFrame() {
  Canvas c(kBarWidth, kBarHeight);
  // Insets go inwards from here: ink at 0, white at 2, the track at 5 and the fill at 6. Each
  // later layer covers the middle of the one before and leaves a rim of it.
  c.Fill(kBar, Solid(palette::kInk));
  c.Fill(Grown(kBar, -2), Solid(palette::kWhite));
  return c;
}

// The frame with a side's dark track in it, in one picture: the bar under
// its fill is then one layer, not two.
Canvas FramedTrack(Colour tint) {
  Canvas c = LifeFrame();
  // Darker keeps the tint's alpha, so an opaque tint gives an opaque track.
  c.Fill(Grown(kBar, -5), VerticalGradient(8, Darker(tint, 0.7f), kBarHeight - 8, Darker(tint, 0.5f)));
  return c;
}

Canvas LifeFill(Colour top, Colour bottom) {
  Canvas c(kBarWidth, kBarHeight);
  // One pixel further in than the track, so that a thin dark line stays visible around a full bar.
  const Shape fill = Grown(kBar, -6);
  c.Fill(fill, VerticalGradient(9, top, kBarHeight - 9, bottom));
  // Clipped to the fill, so the highlight cannot spill over its rounded ends.
  c.Fill(Intersection(fill, RoundedRect(14, 11, kBarWidth - 28, 6, 3)),
         Solid(WithAlpha(palette::kWhite, 0.5f)));
  return c;
}

// Bullets point along +x, their tip at the right edge. Each is drawn on a
// canvas twice its length with the bullet on the right half, so that the
// picture's centre (a sprite's pivot) is the bullet's tail.
constexpr int kBulletLength = 100, kBulletHeight = 44;

// 200 by 44 pixels, which puts the centre at (100, 22). Bullet shapes therefore count x from
// kBulletLength and y from kMid.
Canvas BulletCanvas() { return Canvas(2 * kBulletLength, kBulletHeight); }
constexpr float kMid = kBulletHeight / 2.0f;

Canvas Arrow() {
  Canvas c = BulletCanvas();
  const float x0 = kBulletLength;
  // The shaft runs to x0 + 80 while the head begins at x0 + 72; the overlap of 8 is hidden under
  // the head and leaves no gap.
  c.Fill(Capsule({x0 + 6, kMid}, {x0 + 80, kMid}, 4.5f), Solid(palette::kInk));
  c.Fill(Capsule({x0 + 6, kMid}, {x0 + 80, kMid}, 2.5f), Solid(Hex(0xC98A4B)));
  const Shape head = Polygon({{x0 + 72, kMid - 12}, {x0 + 98, kMid}, {x0 + 72, kMid + 12}});
  c.Fill(Grown(head, 2.5f), Solid(palette::kInk));
  c.Fill(head, VerticalGradient(kMid - 12, Hex(0xF4F8FF), kMid + 12, Hex(0x9FB1C9)));
  // The fifth corner, at x0 + 10, notches the back of the feathers.
  const Shape fletch = Polygon(
      {{x0 + 2, kMid - 13}, {x0 + 22, kMid - 3}, {x0 + 22, kMid + 3}, {x0 + 2, kMid + 13}, {x0 + 10, kMid}});
  c.Fill(Grown(fletch, 2.5f), Solid(palette::kInk));
  c.Fill(fletch, Solid(Hex(0xF04E45)));
  return c;
}

Canvas Slug() {
  Canvas c = BulletCanvas();
  // x0 is the back of the casing, not the tail: the streak starts at x0 - 26 = 104 and the nose
  // ends at x0 + 38 + 26 = 194, both within the right half.
  const float x0 = kBulletLength + 30;
  c.Fill(Capsule({x0 - 26, kMid}, {x0 + 20, kMid}, 8), Solid(WithAlpha(Hex(0xFFD24A), 0.45f)));
  const Shape slug = Union(RoundedRect(x0, kMid - 11, 36, 22, 4), Ellipse({x0 + 38, kMid}, 26, 11));
  c.Fill(Grown(slug, 3), Solid(palette::kInk));
  c.Fill(slug, VerticalGradient(kMid - 11, palette::kGoldLight, kMid + 11, palette::kGoldDark));
  c.Fill(Capsule({x0 + 6, kMid - 5}, {x0 + 50, kMid - 5}, 2), Solid(WithAlpha(palette::kWhite, 0.7f)));
  return c;
}

Canvas Petal() {
  Canvas c = BulletCanvas();
  // Here x0 is the petal's middle, at 150. The two loose dots trail behind it, the farther one
  // reaching back to 150 - 34 - 5 = 111.
  const float x0 = kBulletLength + 50;
  const Colour pink = Hex(0xFF8FC8);
  for (auto [dx, dy, r] : {std::tuple{-34.0f, -6.0f, 5.0f}, {-20.0f, 7.0f, 6.0f}})
    c.Fill(Circle({x0 + dx, kMid + dy}, r), Solid(WithAlpha(Lighter(pink, 0.4f), 0.8f)));
  const Shape petal = Union(Ellipse({x0, kMid}, 28, 15), Circle({x0 + 20, kMid}, 12));
  c.Fill(Grown(petal, 3), Solid(OutlineOf(pink)));
  c.Fill(petal, RadialGradient({x0 + 10, kMid - 4}, 30, Lighter(pink, 0.6f), pink));
  c.Fill(Capsule({x0 - 18, kMid}, {x0 + 18, kMid}, 1.5f), Solid(WithAlpha(palette::kWhite, 0.8f)));
  return c;
}

Canvas Fireball() {
  Canvas c = BulletCanvas();
  // At height 22 in a picture 44 tall, the glow of radius 22 just touches the top and bottom
  // edges; a larger one would be cut flat.
  const Point core{kBulletLength + 72, kMid};
  const Shape flame = Polygon({{kBulletLength + 4, kMid},
                               {core.x - 10, kMid - 20},
                               {core.x + 6, kMid - 20},
                               {core.x + 6, kMid + 20},
                               {core.x - 10, kMid + 20}});
  // Flame and glow are joined and filled once because the gradient turns translucent outwards; two
  // fills would show a denser patch where they overlap.
  c.Fill(Union(Grown(flame, 2), Circle(core, 22)),
         RadialGradient(core, 70, Hex(0xFFE36B), Hex(0xFF4A1C, 0.2f)));
  c.Fill(Circle(core, 18), RadialGradient({core.x + 3, core.y - 3}, 20, Hex(0xFFFBE0), Hex(0xFF9A2E)));
  return c;
}

Canvas Orb() {
  Canvas c = BulletCanvas();
  const Point core{kBulletLength + 70, kMid};
  const Colour violet = Hex(0xA77BFF);
  // The trail ends at the core, where the opaque orb painted last hides its round end.
  c.Fill(Capsule({kBulletLength + 10, kMid}, core, 10),
         VerticalGradient(kMid - 10, WithAlpha(violet, 0.1f), kMid, WithAlpha(violet, 0.5f)));
  // The halo fades to alpha 0 at its own radius of 21, so it has no visible edge and stays one
  // pixel inside the picture's height.
  c.Fill(Circle(core, 21),
         RadialGradient(core, 21, WithAlpha(Lighter(violet, 0.5f), 0.9f), WithAlpha(violet, 0)));
  c.Fill(Grown(Circle(core, 13), 2.5f), Solid(OutlineOf(violet)));
  c.Fill(Circle(core, 13), RadialGradient({core.x - 4, core.y - 5}, 16, palette::kWhite, violet));
  return c;
}

Canvas Laser() {
  Canvas c = BulletCanvas();
  const Colour cyan = Hex(0x4FF0FF);
  // Three strokes along one line, each thinner than the last: a translucent glow, the solid beam
  // and a white core. The order matters, as a wider one painted later would cover the narrower.
  c.Fill(Capsule({kBulletLength + 4, kMid}, {2 * kBulletLength - 8, kMid}, 11),
         Solid(WithAlpha(cyan, 0.35f)));
  c.Fill(Capsule({kBulletLength + 8, kMid}, {2 * kBulletLength - 10, kMid}, 6), Solid(cyan));
  c.Fill(Capsule({kBulletLength + 12, kMid}, {2 * kBulletLength - 12, kMid}, 2.5f), Solid(palette::kWhite));
  return c;
}

// White sprites for effects; their particles tint them.
Canvas StarSprite() {
  Canvas c(64, 64);
  // The halo goes under the star and fades to nothing at radius 30, two pixels short of the
  // border.
  c.Fill(Circle({32, 32}, 30),
         RadialGradient({32, 32}, 30, WithAlpha(palette::kWhite, 0.5f), WithAlpha(palette::kWhite, 0)));
  c.Fill(Sparkle({32, 32}, 26), Solid(palette::kWhite));
  return c;
}

Canvas ConfettiSprite() {
  Canvas c(32, 32);
  // The margins are equal on opposite sides, 6 + 20 + 6 and 10 + 12 + 10, so the piece turns about
  // its own middle.
  c.Fill(RoundedRect(6, 10, 20, 12, 2), Solid(palette::kWhite));
  return c;
}

Canvas RingSprite() {
  Canvas c(128, 128);
  c.Fill(Stroke(Circle({64, 64}, 54), 10), Solid(palette::kWhite));
  // Painted over the solid ring without changing it, since white at 0.3 over opaque white is 0.3 +
  // 0.7 = 1; only the part of the wider band outside the ring shows, as a soft fringe.
  c.Fill(Stroke(Circle({64, 64}, 54), 22), Solid(WithAlpha(palette::kWhite, 0.3f)));
  return c;
}

std::vector<PictureRecipe> Recipes(std::vector<std::pair<std::string, Canvas (*)()>> made) {
  std::vector<PictureRecipe> out;
  // Nothing is drawn here: each recipe keeps a copy of the function pointer and draws and encodes
  // when it is called. Plain pointers are enough because the lambdas passed in capture nothing;
  // one that captured would not convert.
  for (const auto& [name, draw] : made) out.push_back({name, [draw] { return draw().EncodePng(); }});
  return out;
}

}  // namespace

// Returns the canvas itself rather than a recipe, so the caller can go on drawing with it before
// encoding.
Canvas FloorTile(bool own) { return Tile(own ? Hex(0x5CB8FF) : Hex(0xFF7A6B)); }

// The names are the keys under which the pictures are handed on, so renaming one also affects
// whoever looks it up.
std::vector<PictureRecipe> FightArt() {
  return Recipes({{"Fight/tile_select", TileSelect}, {"Fight/airplane", Airplane}});
}

// The blue and red variants differ only in the colours passed to the shared functions, so their
// sizes and insets cannot drift apart.
std::vector<PictureRecipe> ModelArt() {
  return Recipes({{"Texture/Hero/shadow", Shadow},
                  {"Texture/Life/frame_blue", [] { return FramedTrack(Hex(0x3BA4FF)); }},
                  {"Texture/Life/frame_red", [] { return FramedTrack(Hex(0xFF5A4A)); }},
                  {"Texture/Life/fill_blue", [] { return LifeFill(Hex(0x8FE0FF), Hex(0x2F8BFF)); }},
                  {"Texture/Life/fill_red", [] { return LifeFill(Hex(0xFFA08A), Hex(0xE8322B)); }},
                  {"Texture/Bullet/arrow", Arrow},
                  {"Texture/Bullet/bullet", Slug},
                  {"Texture/Bullet/petal", Petal},
                  {"Texture/Bullet/fireball", Fireball},
                  {"Texture/Bullet/orb", Orb},
                  {"Texture/Bullet/laser", Laser},
                  {"Texture/Effect/star", StarSprite},
                  {"Texture/Effect/confetti", ConfettiSprite},
                  {"Texture/Effect/ring", RingSprite}});
}

}  // namespace contentc::art
