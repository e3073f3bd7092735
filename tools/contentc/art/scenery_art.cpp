// The stage sceneries: one backdrop per look, drawn as the camera sees the
// ground, and the props that stand round the board.
#include <cmath>
#include <functional>
#include <numbers>

#include "content/board_cells.h"
#include "contentc/art/art.h"
#include "contentc/art/glyphs.h"
#include "contentc/art/style.h"

namespace contentc::art {
namespace {

// The backdrop is drawn at 40 pixels to a world unit and shown 2.5 times
// larger: 27 x 50 units about the world's origin, more than any screen from
// 3:4 to 9:21 shows of the board (the camera fits the board's width or
// height). A ground point (x, z) appears z * sin 50° above the origin.
constexpr int kGroundWidth = 1080, kGroundHeight = 2000;
// The sky's features are placed in the 720 x 1600 middle that a portrait
// screen shows; the rest only widens the land and the sky.
constexpr float kViewLeft = (kGroundWidth - 720) / 2.0f, kViewTop = (kGroundHeight - 1600) / 2.0f;
Point View(float x, float y) { return {kViewLeft + x, kViewTop + y}; }
constexpr float kUnit = 40;
const float kDepthScale = kUnit * std::sin(50 * std::numbers::pi_v<float> / 180);

Point Ground(float x, float z) {
  return {kGroundWidth / 2.0f + x * kUnit, kGroundHeight / 2.0f - z * kDepthScale};
}
// The horizon lies as far up as ground 17 units away: above the enemy's
// last row and its heroes' heads, leaving a band of sky.
const float kHorizon = Ground(0, 17).y;

struct Palette {
  Colour skyTop, skyBottom;
  Colour far, near;  // the ground at the horizon and at the screen's foot
  Colour board;      // the clearing under both boards
  Colour edge;       // its rim
  Colour divide;     // the strip between the two sides
  Colour fleck;      // small marks strewn over the ground
};

// The two boards' clearing: 15 cells' width and both sides' depth, with a
// margin, its corners rounded as the ground's perspective shows them.
Shape Clearing() {
  const Point a = Ground(-8, 14.8), b = Ground(8, -14.8);
  const Shape upright =
      RoundedRect(0, 0, b.x - a.x, (b.y - a.y) / std::sin(50 * std::numbers::pi_v<float> / 180), 60);
  const float squash = std::sin(50 * std::numbers::pi_v<float> / 180);
  return [=](Point p) { return upright({p.x - a.x, (p.y - a.y) / squash}) * squash; };
}

void Sky(Canvas& c, const Palette& p) {
  c.Fill(Everywhere(), VerticalGradient(0, p.skyTop, kHorizon, p.skyBottom));
}

// Both boards' tiles where the fight scene's cells lie. They lie flat
// under everything standing on the board, so drawn into the backdrop they
// cost a frame nothing; each at the size and whole-pixel place the camera
// at rest shows a tile picture of 100 pixels to a unit at.
void Tiles(Canvas& c) {
  constexpr float kShown = kUnit / 100;
  for (const bool own : {true, false}) {
    const Canvas tile = FloorTile(own);
    const float halfWidth = tile.width() * kShown / 2, halfHeight = tile.height() * kShown / 2;
    for (int32_t cell = 1; cell <= BoardCells::kCount; ++cell) {
      const engine::Vector2 place = BoardCells::Position(!own, cell);
      const Point at = Ground(place.x, place.y);
      const int x0 = static_cast<int>(std::lround(at.x - halfWidth));
      const int x1 = static_cast<int>(std::lround(at.x + halfWidth));
      const int y0 = static_cast<int>(std::lround(at.y - halfHeight));
      const int y1 = static_cast<int>(std::lround(at.y + halfHeight));
      c.Draw(tile.Resized(x1 - x0, y1 - y0), x0, y0);
    }
  }
}

void Land(Canvas& c, const Palette& p, uint32_t seed) {
  c.Fill(Below(kHorizon), VerticalGradient(kHorizon, p.far, kGroundHeight, p.near));
  Scatter scatter(seed);
  for (int i = 0; i < 260; ++i) {
    const Point at{scatter.Next(0, kGroundWidth), scatter.Next(kHorizon + 10, kGroundHeight)};
    const float depth = (at.y - kHorizon) / (kGroundHeight - kHorizon);
    const float size = 2 + 6 * depth, width = size * scatter.Next(1, 2.2f);
    // Drawn on a scrap of its own size: a fill walks its whole canvas.
    Canvas fleck(static_cast<int>(2 * width) + 4, static_cast<int>(size) + 4);
    fleck.Fill(Ellipse({fleck.width() / 2.0f, fleck.height() / 2.0f}, width, size * 0.55f),
               Solid(WithAlpha(p.fleck, scatter.Next(0.3f, 0.7f))));
    c.Draw(fleck, static_cast<int>(at.x) - fleck.width() / 2, static_cast<int>(at.y) - fleck.height() / 2);
  }
  const Shape clearing = Clearing();
  DropShadow(c, clearing, 4, 6, WithAlpha(Darker(p.edge, 0.4f), 0.35f));
  c.Fill(Grown(clearing, 7), Solid(p.edge));
  c.Fill(clearing, Solid(p.board));
  // Faint stripes between the rows, as on a pitch.
  for (float z = -14; z < 14.5f; z += 4)
    c.Fill(Intersection(clearing,
                        [=](Point q) { return std::abs(q.y - Ground(0, z + 2).y) - 0.9f * kDepthScale; }),
           Solid(WithAlpha(Lighter(p.board, 0.5f), 0.12f)));
  c.Fill(Intersection(clearing, [](Point q) { return std::abs(q.y - Ground(0, 0).y) - 0.55f * kDepthScale; }),
         Solid(WithAlpha(p.divide, 0.55f)));
  Tiles(c);
}

// Rolling ridges along the horizon, highest in the middle of each bump.
void Ridge(Canvas& c, uint32_t seed, float height, int bumps, Colour colour) {
  Scatter scatter(seed);
  std::vector<Point> outline{{-20, kHorizon + 4}};
  for (int i = 0; i <= bumps * 2; ++i) {
    const float x = -20 + static_cast<float>(i) * (kGroundWidth + 40.0f) / static_cast<float>(bumps * 2);
    outline.push_back(
        {x, kHorizon - (i % 2 ? height * scatter.Next(0.6f, 1) : height * scatter.Next(0.1f, 0.3f))});
  }
  outline.push_back({kGroundWidth + 20.0f, kHorizon + 4});
  c.Fill(Grown(Polygon(std::move(outline)), 6), Solid(colour));
}

void Clouds(Canvas& c, uint32_t seed, Colour colour, int count) {
  Scatter scatter(seed);
  for (int i = 0; i < count; ++i) {
    const Point at{scatter.Next(40, kGroundWidth - 40), scatter.Next(kViewTop + 40, kHorizon - 80)};
    const float size = scatter.Next(28, 52);
    c.Fill(Moved(Cloud(at, size), 0, 5), Solid(WithAlpha(Darker(colour, 0.15f), 0.5f)));
    c.Fill(Cloud(at, size), Solid(colour));
  }
}

void Stars(Canvas& c, uint32_t seed, int count) {
  Scatter scatter(seed);
  for (int i = 0; i < count; ++i)
    c.Fill(
        Sparkle({scatter.Next(0, kGroundWidth), scatter.Next(kViewTop, kHorizon - 40)}, scatter.Next(2, 6)),
        Solid(WithAlpha(palette::kWhite, scatter.Next(0.4f, 0.95f))));
}

void Sun(Canvas& c, Point at, float radius, Colour glow, Colour disc) {
  c.Fill(Circle(at, radius * 2.2f),
         RadialGradient(at, radius * 2.2f, WithAlpha(glow, 0.55f), WithAlpha(glow, 0)));
  c.Fill(Circle(at, radius), RadialGradient({at.x - radius * 0.3f, at.y - radius * 0.3f}, radius * 1.2f,
                                            Lighter(disc, 0.6f), disc));
}

Canvas Meadow() {
  const Palette p{Hex(0x59B8F5), Hex(0xCDEFFF), Hex(0x8ED26A), Hex(0x4FA443),
                  Hex(0x7CCB5C), Hex(0xF4E6A6), Hex(0xC9A66B), Hex(0x2F7D32)};
  Canvas c(kGroundWidth, kGroundHeight);
  Sky(c, p);
  Sun(c, View(560, 120), 40, Hex(0xFFF3B0), Hex(0xFFD54A));
  Clouds(c, 3, palette::kWhite, 4);
  Ridge(c, 5, 70, 3, Hex(0x7FC3A0));
  Ridge(c, 6, 40, 5, Hex(0x6DBE55));
  Land(c, p, 7);
  return c;
}

Canvas Desert() {
  const Palette p{Hex(0x6EC6F2), Hex(0xFFE7B8), Hex(0xF6D48A), Hex(0xE2A65A),
                  Hex(0xF8DD9E), Hex(0xFFF1CC), Hex(0xE8B86E), Hex(0xB97A3A)};
  Canvas c(kGroundWidth, kGroundHeight);
  Sky(c, p);
  Sun(c, View(150, 110), 46, Hex(0xFFF0A0), Hex(0xFFC53D));
  Ridge(c, 11, 90, 2, Hex(0xE9B878));
  Ridge(c, 12, 45, 4, Hex(0xF2C889));
  Land(c, p, 13);
  return c;
}

Canvas Snow() {
  const Palette p{Hex(0x8CC8F0), Hex(0xE8F6FF), Hex(0xF2F8FF), Hex(0xCFE2F3),
                  Hex(0xE9F4FF), Hex(0xFFFFFF), Hex(0xA9D4F5), Hex(0x9DB8D6)};
  Canvas c(kGroundWidth, kGroundHeight);
  Sky(c, p);
  // Snowy peaks, white-capped.
  const Shape peaks = Union(Polygon({{kViewLeft - 40, kHorizon + 4},
                                     {kViewLeft + 140, kHorizon - 170},
                                     {kViewLeft + 330, kHorizon + 4}}),
                            Polygon({{kViewLeft + 230, kHorizon + 4},
                                     {kViewLeft + 470, kHorizon - 210},
                                     {kViewLeft + 760, kHorizon + 4}}));
  c.Fill(Grown(peaks, 6), VerticalGradient(kHorizon - 210, Hex(0xB7CDE6), kHorizon, Hex(0x8FA9CB)));
  c.Fill(Intersection(Grown(peaks, 6), Without(Everywhere(), Below(kHorizon - 120))), Solid(palette::kWhite));
  Scatter flakes(17);
  for (int i = 0; i < 60; ++i)
    c.Fill(Circle({flakes.Next(0, kGroundWidth), flakes.Next(0, kGroundHeight)}, flakes.Next(1.5f, 4)),
           Solid(WithAlpha(palette::kWhite, flakes.Next(0.5f, 0.9f))));
  Land(c, p, 19);
  return c;
}

Canvas Autumn() {
  const Palette p{Hex(0xF5A86B), Hex(0xFFE2B8), Hex(0xC8B35A), Hex(0x8E9A3A),
                  Hex(0xB9C56A), Hex(0xF2D08C), Hex(0xB4863F), Hex(0xE0672A)};
  Canvas c(kGroundWidth, kGroundHeight);
  Sky(c, p);
  Sun(c, View(540, 150), 44, Hex(0xFFD08A), Hex(0xFF9A3D));
  Clouds(c, 23, Hex(0xFFF1E0), 3);
  Ridge(c, 25, 80, 4, Hex(0xC9733A));
  Ridge(c, 26, 45, 6, Hex(0xA8642E));
  Land(c, p, 27);
  return c;
}

Canvas Volcano() {
  const Palette p{Hex(0x1F1640), Hex(0xB4425A), Hex(0x5B4A5E), Hex(0x2F2536),
                  Hex(0x4D4150), Hex(0xFF8A3D), Hex(0xFF5A1F), Hex(0xFF7A2E)};
  Canvas c(kGroundWidth, kGroundHeight);
  Sky(c, p);
  Stars(c, 31, 45);
  // The volcano, glowing at its crater, on the horizon.
  const Shape cone = Polygon({{kViewLeft + 120, kHorizon + 4},
                              {kViewLeft + 300, kHorizon - 190},
                              {kViewLeft + 400, kHorizon - 190},
                              {kViewLeft + 600, kHorizon + 4}});
  c.Fill(Circle({kViewLeft + 350, kHorizon - 200}, 120),
         RadialGradient({kViewLeft + 350, kHorizon - 200}, 120, Hex(0xFF7A2E, 0.6f), Hex(0xFF7A2E, 0)));
  c.Fill(Grown(cone, 6), VerticalGradient(kHorizon - 190, Hex(0x3C2F48), kHorizon, Hex(0x2A2033)));
  c.Fill(Polygon({{kViewLeft + 304, kHorizon - 186},
                  {kViewLeft + 396, kHorizon - 186},
                  {kViewLeft + 372, kHorizon - 120},
                  {kViewLeft + 350, kHorizon - 150},
                  {kViewLeft + 330, kHorizon - 110}}),
         Solid(Hex(0xFF7A2E)));
  Land(c, p, 33);
  // Glowing cracks in the ground beside the board.
  Scatter cracks(35);
  for (int i = 0; i < 10; ++i) {
    const float side = i % 2 ? 1 : -1;
    const Point a = Ground(side * cracks.Next(8.6f, 9.5f), cracks.Next(-18, 16));
    const Point b{a.x + cracks.Next(-30, 30), a.y + cracks.Next(20, 50)};
    c.Fill(Capsule(a, b, 7), Solid(Hex(0xFF5A1F, 0.35f)));
    c.Fill(Capsule(a, b, 2.5f), Solid(Hex(0xFFC24A)));
  }
  return c;
}

// A prop: an emoji sticker whose foot stands on the picture's centre.
struct Prop {
  const char* name;
  const char* emoji;
  int size;
  std::function<void(Canvas&)> recolour;
};

Canvas PropPicture(const Prop& prop) {
  Canvas emoji = EmojiPicture(prop.emoji, prop.size);
  if (prop.recolour) prop.recolour(emoji);
  const int width = emoji.width() + 32, height = 2 * (emoji.height() + 16);
  Canvas c(width, height);
  DrawSticker(c, emoji, {width / 2.0f, height / 2.0f - 5 - emoji.height() / 2.0f}, 5);
  return c;
}

// Autumn leaves on a tree drawn green.
void Autumnal(Canvas& c) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      Canvas::Pixel& p = c.At(x, y);
      if (p.g > p.r * 1.15f && p.g > p.b) p = {p.g * 1.0f, p.g * 0.55f, p.b * 0.3f, p.a};
    }
}

void Charred(Canvas& c) { c.Desaturate(0.2f, 0.55f); }

const std::vector<Prop>& Props() {
  static const std::vector<Prop> props = {
      {"tree", "\U0001F333", 250, nullptr},         {"tulips", "\U0001F337", 110, nullptr},
      {"daisy", "\U0001F33C", 96, nullptr},         {"rock", "\U0001FAA8", 120, nullptr},
      {"cactus", "\U0001F335", 210, nullptr},       {"palm", "\U0001F334", 260, nullptr},
      {"pine", "\U0001F332", 250, nullptr},         {"snowman", "\u26C4", 180, nullptr},
      {"autumn_tree", "\U0001F333", 250, Autumnal}, {"mushroom", "\U0001F344", 110, nullptr},
      {"pumpkin", "\U0001F383", 120, nullptr},      {"flame", "\U0001F525", 130, nullptr},
      {"basalt", "\U0001FAA8", 140, Charred},       {"bone", "\U0001F9B4", 90, nullptr},
  };
  return props;
}

}  // namespace

std::vector<PictureRecipe> SceneryArt() {
  const std::pair<const char*, Canvas (*)()> grounds[] = {
      {"meadow", Meadow}, {"desert", Desert}, {"snow", Snow}, {"autumn", Autumn}, {"volcano", Volcano}};
  std::vector<PictureRecipe> out;
  for (const auto& [look, draw] : grounds)
    out.push_back({std::string("Texture/Scene/") + look + "_ground", [draw] { return draw().EncodePng(); }});
  for (const Prop& prop : Props())
    out.push_back(
        {std::string("Texture/Scene/") + prop.name, [&prop] { return PropPicture(prop).EncodePng(); }});
  return out;
}

}  // namespace contentc::art
