// The heroes' full-body pictures on the board: a cartoon body of the hero's
// tint under its emoji, or the emoji itself when it is a whole figure.
#include <algorithm>
#include <cmath>

#include "contentc/art/art.h"
#include "contentc/art/glyphs.h"
#include "contentc/art/style.h"
#include "contentc/content_error.h"

namespace contentc::art {
namespace {

constexpr float kCentreX = kHeroBodyWidth / 2.0f;
// The feet stand halfway down the picture, so the body fills the upper half. The torso, arms and
// trousers use fixed y values while the soles and the staff's foot follow this line, so a new
// picture height moves only some of the parts.
constexpr float kFeetY = kHeroBodyHeight / 2.0f;
constexpr float kPixelsPerUnit = 100;
// The muzzle in picture pixels.
constexpr Point kMuzzle{kCentreX + kHeroMuzzleAcross * kPixelsPerUnit,
                        kFeetY - kHeroMuzzleUp* kPixelsPerUnit};
constexpr int kHeadSize = 150;
constexpr int kFigureWidth = 226, kFigureHeight = 262;

const Colour kSteelLight = Hex(0xF4F8FF), kSteel = Hex(0xA9B8CC);
const Colour kWood = Hex(0x9A6233), kLeather = Hex(0x6B4226);

// A part of the body: its outline, then its fill.
void Part(Canvas& c, const Shape& shape, const Paint& fill, Colour outline, float edge = 3.5f) {
  // The grown shape goes down first, and the fill then covers all but a rim `edge` pixels wide.
  c.Fill(Grown(shape, edge), Solid(outline));
  c.Fill(shape, fill);
}

Canvas EmojiFor(const HeroLook& hero, const std::string& emoji, int size) {
  try {
    return EmojiPicture(emoji, size);
  } catch (const ContentError& e) {
    throw ContentError("hero " + std::to_string(hero.id) + ": " + e.what());
  }
}

// Runs before Torso, whose tunic reaches down to y 272 and hides the tops of the legs. The lowest
// point of a sole is kFeetY - 12 + 8.5 plus the outline's 3.5, which is kFeetY exactly.
void Legs(Canvas& c, Colour tint) {
  const Colour trousers = Darker(Mix(tint, palette::kInk, 0.45f), 0.1f);
  for (float x : {kCentreX - 16, kCentreX + 16}) {
    Part(c, Capsule({x, 256}, {x, 282}, 12), Solid(trousers), palette::kInk);
    // The soles, with their outline, end on the feet line.
    Part(c, Union(Ellipse({x + 3, kFeetY - 12}, 17, 8.5f), Circle({x, kFeetY - 18}, 10)),
         VerticalGradient(kFeetY - 24, Lighter(kLeather, 0.25f), kFeetY - 4, kLeather), palette::kInk);
  }
}

void Torso(Canvas& c, Colour tint, int level) {
  const Shape tunic = RoundedRect(kCentreX - 42, 186, 84, 86, 28);
  Part(c, tunic, VerticalGradient(186, Lighter(tint, 0.35f), 272, Darker(tint, 0.12f)), OutlineOf(tint), 4);
  Gloss(c, tunic, {kCentreX - 10, 200}, 34, 16, 0.3f);
  // The belt, gold from the fifth level on.
  const Colour belt = level >= 5 ? palette::kGold : kLeather;
  // The strip is 100 wide against the tunic's 84; the intersection cuts it to the tunic's sides.
  c.Fill(Intersection(tunic, RoundedRect(kCentreX - 50, 244, 100, 11, 3)), Solid(belt));
  Part(c, RoundedRect(kCentreX - 8, 242, 16, 15, 4), Solid(palette::kGoldLight), palette::kGoldDark, 2);
}

// A round mitt at the end of an arm from the shoulder.
void Arm(Canvas& c, Point shoulder, Point hand, Colour tint) {
  Part(c, Capsule(shoulder, hand, 11), Solid(Darker(tint, 0.08f)), OutlineOf(tint));
  Part(c, Circle(hand, 12),
       RadialGradient({hand.x - 3, hand.y - 4}, 14, palette::kWhite, Lighter(tint, 0.55f)), palette::kInk, 3);
}

void Sword(Canvas& c, Point hand, int level) {
  const Point tip{hand.x + 26, hand.y - 120};
  const float dx = (tip.x - hand.x) / 120, dy = (tip.y - hand.y) / 120;  // along the blade, unit
  const float nx = -dy, ny = dx;                                         // across it
  // Maps blade coordinates to the picture: at(0, 0) is the hand, at(120, 0) is the tip, and a
  // negative `along` lies below the hand, where the pommel goes. Moving `tip` tilts all the parts
  // together.
  auto at = [&](float along, float across) {
    return Point{hand.x + dx * along + nx * across, hand.y + dy * along + ny * across};
  };
  const bool golden = level >= 9;
  const Shape blade = Polygon({at(14, -8), at(104, -8), at(122, 0), at(104, 8), at(14, 8)});
  Part(c, blade,
       VerticalGradient(tip.y, golden ? palette::kGoldLight : kSteelLight, hand.y,
                        golden ? palette::kGold : kSteel),
       palette::kInk, 3);
  c.Fill(Capsule(at(18, -2), at(100, -2), 1.6f), Solid(WithAlpha(palette::kWhite, 0.8f)));
  Part(c, Capsule(at(-12, 0), at(6, 0), 5), Solid(kLeather), palette::kInk, 2.5f);
  Part(c, Capsule(at(10, -20), at(10, 20), 5.5f), Solid(palette::kGold), palette::kGoldDark, 2.5f);
  Part(c, Circle(at(-16, 0), 6), Solid(palette::kGold), palette::kGoldDark, 2.5f);
}

void Shield(Canvas& c, Point centre, Colour tint) {
  const Shape disc = Circle(centre, 30);
  Part(c, disc, RadialGradient({centre.x - 8, centre.y - 10}, 40, Lighter(tint, 0.3f), Darker(tint, 0.2f)),
       palette::kInk, 3.5f);
  c.Fill(Stroke(Circle(centre, 26), 5), Solid(palette::kGold));
  Part(c, Grown(Star(centre, 14, 6, 5), 1), Solid(palette::kGoldLight), palette::kGoldDark, 2);
  Gloss(c, disc, {centre.x - 4, centre.y - 14}, 20, 10, 0.35f);
}

void Wand(Canvas& c, Colour tint) {
  // The wand is placed from kMuzzle and not from the hand; RightHand's offset for it (-10, +40)
  // puts the mitt on the lower end (-12, +44). Change the two together.
  Part(c, Capsule({kMuzzle.x - 12, kMuzzle.y + 44}, kMuzzle, 4.5f), Solid(kWood), palette::kInk, 2.5f);
  Part(c, Grown(Star(kMuzzle, 16, 7, 5), 1.5f), Solid(palette::kGoldLight), palette::kGoldDark, 2.5f);
  c.Fill(Sparkle({kMuzzle.x + 14, kMuzzle.y - 16}, 7), Solid(Lighter(tint, 0.5f)));
}

void Staff(Canvas& c, Colour tint) {
  Part(c, Capsule({kMuzzle.x - 14, kFeetY - 8}, {kMuzzle.x, kMuzzle.y + 8}, 5.5f), Solid(kWood),
       palette::kInk, 2.5f);
  // The halo fades to alpha 0 at its own edge, radius 26, so it shows no rim; the orb then covers
  // its middle.
  c.Fill(Circle(kMuzzle, 26), RadialGradient(kMuzzle, 26, WithAlpha(Lighter(tint, 0.6f), 0.7f),
                                             WithAlpha(Lighter(tint, 0.6f), 0)));
  Part(c, Circle(kMuzzle, 14), RadialGradient({kMuzzle.x - 4, kMuzzle.y - 5}, 16, palette::kWhite, tint),
       palette::kInk, 3);
}

void Bow(Canvas& c) {
  const Point grip = kMuzzle;
  const Point top{grip.x - 24, grip.y - 62}, bottom{grip.x - 24, grip.y + 62};
  c.Fill(Capsule(top, bottom, 1.2f), Solid(Hex(0xF2EEE6)));
  // The ring is centred on the string, 24 left of the grip, and reaches 25 to the side, so it
  // passes the grip. The half plane along the string keeps just one side of it as the bow.
  const Shape limb = Intersection(Stroke(Ellipse({grip.x - 24, grip.y}, 25, 62), 8), HalfPlane(bottom, top));
  Part(c, limb, VerticalGradient(top.y, Lighter(kWood, 0.2f), bottom.y, kWood), palette::kInk, 2.5f);
  // The arrow, nocked.
  Part(c, Capsule({grip.x - 40, grip.y}, {grip.x + 10, grip.y}, 2.5f), Solid(kWood), palette::kInk, 2);
  Part(c, Polygon({{grip.x + 8, grip.y - 8}, {grip.x + 24, grip.y}, {grip.x + 8, grip.y + 8}}), Solid(kSteel),
       palette::kInk, 2);
}

// Where the right hand holds the weapon.
Point RightHand(HeroLook::Weapon weapon) {
  switch (weapon) {
    case HeroLook::Weapon::Sword:
      return {kCentreX + 58, 238};
    case HeroLook::Weapon::Bow:
      return {kMuzzle.x - 2, kMuzzle.y + 4};
    case HeroLook::Weapon::Wand:
      return {kMuzzle.x - 10, kMuzzle.y + 40};
    case HeroLook::Weapon::Staff:
      return {kMuzzle.x - 4, kMuzzle.y + 44};
    case HeroLook::Weapon::None:
      break;
  }
  // The empty hand hangs here; None breaks out of the switch to this line, so that every path
  // returns a point.
  return {kCentreX + 54, 250};
}

// Only the sword is placed by `hand`; the others take their place from kMuzzle. A hand moved in
// RightHand therefore leaves a bow, wand or staff where it was.
void Weapon(Canvas& c, HeroLook::Weapon weapon, Point hand, Colour tint, int level) {
  switch (weapon) {
    case HeroLook::Weapon::Sword:
      return Sword(c, hand, level);
    case HeroLook::Weapon::Bow:
      return Bow(c);
    case HeroLook::Weapon::Wand:
      return Wand(c, tint);
    case HeroLook::Weapon::Staff:
      return Staff(c, tint);
    case HeroLook::Weapon::None:
      return;
  }
}

Canvas Chibi(const HeroLook& hero) {
  const Colour tint = Hex(hero.tint);
  // The last two digits of the id are the level, so an id ending in 05 gets the gold belt and one
  // ending in 09 also gets the golden blade if it carries a sword.
  const int level = hero.id % 100;
  Canvas c(kHeroBodyWidth, kHeroBodyHeight);
  Legs(c, tint);
  const Point leftHand =
      hero.weapon == HeroLook::Weapon::Sword ? Point{kCentreX - 56, 236} : Point{kCentreX - 50, 254};
  Arm(c, {kCentreX - 34, 204}, leftHand, tint);
  Torso(c, tint, level);
  // The head is drawn after the torso and overlaps it: its lower edge is at y 222, the top of the
  // tunic at 186.
  Canvas head = EmojiFor(hero, hero.head.empty() ? hero.emoji : hero.head, kHeadSize);
  // The chin rests on the collar.
  c.Draw(head, static_cast<int>(kCentreX) - head.width() / 2, 222 - head.height());
  const Point rightHand = RightHand(hero.weapon);
  // The staff goes under the arm so that the mitt closes over the shaft; the other weapons go over
  // it. The shield comes last and hides the left mitt.
  if (hero.weapon == HeroLook::Weapon::Staff) Weapon(c, hero.weapon, rightHand, tint, level);
  Arm(c, {kCentreX + 34, 204}, rightHand, tint);
  if (hero.weapon != HeroLook::Weapon::Staff) Weapon(c, hero.weapon, rightHand, tint, level);
  if (hero.weapon == HeroLook::Weapon::Sword) Shield(c, leftHand, tint);
  return c;
}

Canvas Figure(const HeroLook& hero) {
  Canvas emoji = EmojiFor(hero, hero.emoji, kFigureHeight);
  // Only a wide emoji needs this: 262 x 200 becomes 226 x 172, the integer division rounding down.
  // The max keeps at least one row.
  if (emoji.width() > kFigureWidth)
    emoji = emoji.Resized(kFigureWidth, std::max(1, emoji.height() * kFigureWidth / emoji.width()));
  if (hero.facesLeft) emoji = emoji.Mirrored();
  Canvas c(kHeroBodyWidth, kHeroBodyHeight);
  c.Draw(emoji, static_cast<int>(kCentreX) - emoji.width() / 2,
         static_cast<int>(kFeetY) - 2 - emoji.height());
  return c;
}

}  // namespace

std::string HeroBody(const HeroLook& hero) {
  const Canvas body = hero.body == HeroLook::Body::Figure ? Figure(hero) : Chibi(hero);
  Canvas canvas(kHeroBodyWidth, kHeroBodyHeight);
  // This point is the exact centre of the picture, kFeetY being half its height, and both Figure
  // and Chibi return a body of the picture's size.
  DrawSticker(canvas, body, {kCentreX, kFeetY}, 4);
  return canvas.EncodePng();
}

}  // namespace contentc::art
