/*
 * Paints the pictures of animals, hybrids and heroes and returns each as an encoded PNG. Every
 * public function has a canvas helper do the painting, then encodes the result. The helpers paint
 * from back to front, since each layer covers the one below: shadow, outline, tinted ground, then
 * the emoji as a sticker, with the level badge last on heroes. Sizes are fixed pixel positions, so
 * moving one layer usually means moving its neighbours too.
 */
#include <string>

#include "contentc/art/art.h"
#include "contentc/art/glyphs.h"
#include "contentc/art/style.h"
#include "contentc/content_error.h"

namespace contentc::art {
namespace {

constexpr float kAnimalCentre = kAnimalPictureSize / 2.0f;
constexpr int kAnimalEmojiSize = 168;
constexpr int kHeroEmojiSize = 172;
constexpr int kBuyEmojiSize = 150;
constexpr int kPortraitEmojiSize = 200;

// EmojiOf picks Name and ShownEmoji by the type of look, so a new kind of look needs an overload
// of both.
std::string Name(const AnimalLook& animal) { return "animal \"" + animal.id + "\""; }
std::string Name(const HeroLook& hero) { return "hero " + std::to_string(hero.id); }

const std::string& ShownEmoji(const AnimalLook& animal) { return animal.emoji; }
// A hero's pictures show the head it wears on the board.
const std::string& ShownEmoji(const HeroLook& hero) { return hero.head.empty() ? hero.emoji : hero.head; }

// The look's emoji; an error names the look.
template <typename Look>
Canvas EmojiOf(const Look& look, int size) {
  // Only content errors gain the name, as in "hero 1203: ..."; other exceptions pass through
  // unchanged.
  try {
    return EmojiPicture(ShownEmoji(look), size);
  } catch (const ContentError& e) {
    throw ContentError(Name(look) + ": " + e.what());
  }
}

// The emoji centred on a canvas of `size`, so that two can be joined.
Canvas Centred(const Canvas& emoji, int size) {
  Canvas out(size, size);
  // Half the spare room goes on each side: an emoji 150 wide on a 168 canvas starts at x = 9.
  out.Draw(emoji, (size - emoji.width()) / 2, (size - emoji.height()) / 2);
  return out;
}

// 1203 gives 3. The hero table's loader refuses IDs that would give 0.
int Level(const HeroLook& hero) { return hero.id % 100; }

// The round frame of an animal picture; `fill` paints inside the rim.
void DrawRoundBackdrop(Canvas& canvas, Colour outline, const std::function<void(const Shape&)>& fill) {
  // The shrinking circles leave rings of what lies below: 119 to 114 shows 5 pixels of outline,
  // 114 to 106 shows 8 of white. The callback runs before the gloss, so the shine lies over its
  // paint. Nothing here clips that paint, so the callback must keep to the shape it is given.
  Point centre{kAnimalCentre, kAnimalCentre - 3};
  DropShadow(canvas, Circle(centre, 118), 5, 3);
  canvas.Fill(Circle(centre, 119), Solid(outline));
  canvas.Fill(Circle(centre, 114), Solid(palette::kWhite));
  Shape inside = Circle(centre, 106);
  fill(inside);
  Gloss(canvas, inside, {centre.x, centre.y - 62}, 84, 42);
}

Canvas AnimalCanvas(const AnimalLook& animal) {
  Colour tint = Hex(animal.tint);
  Canvas canvas(kAnimalPictureSize, kAnimalPictureSize);
  DrawRoundBackdrop(canvas, OutlineOf(tint), [&](const Shape& inside) {
    canvas.Fill(inside, TintGradient(tint, 24, 150));
    canvas.Fill(Intersection(inside, Rays({kAnimalCentre, kAnimalCentre}, 14, 0.5f)),
                Solid(WithAlpha(palette::kWhite, 0.1f)));
  });
  DrawSticker(canvas, EmojiOf(animal, kAnimalEmojiSize), {kAnimalCentre, kAnimalCentre + 2}, 6);
  return canvas;
}

Canvas HybridCanvas(const AnimalLook& a, const AnimalLook& b) {
  Colour tintA = Hex(a.tint), tintB = Hex(b.tint);
  // One diagonal cuts both the backdrop and the animals: `a` keeps the upper left.
  Shape sideA = HalfPlane({0, kAnimalPictureSize}, {kAnimalPictureSize, 0});
  Canvas canvas(kAnimalPictureSize, kAnimalPictureSize);
  DrawRoundBackdrop(canvas, OutlineOf(Mix(tintA, tintB, 0.5f)), [&](const Shape& inside) {
    canvas.Fill(Intersection(inside, sideA), TintGradient(tintA, 24, 150));
    canvas.Fill(Without(inside, sideA), TintGradient(tintB, 24, 150));
    // Painted after both halves so that the white line covers their join.
    canvas.Fill(Intersection(inside, Stroke(sideA, 5)), Solid(palette::kWhite));
  });

  // Both emojis go onto squares of one size, so a single cut fits both whatever their own widths
  // and heights.
  Canvas emojiA = Centred(EmojiOf(a, kAnimalEmojiSize), kAnimalEmojiSize);
  Canvas emojiB = Centred(EmojiOf(b, kAnimalEmojiSize), kAnimalEmojiSize);
  // The backdrop's diagonal again, in the emoji square's own coordinates; the sticker is placed
  // near the picture's centre, so the two cuts run almost in line.
  Shape cut = HalfPlane({0, kAnimalEmojiSize}, {kAnimalEmojiSize, 0});
  Canvas joined = Canvas::Split(emojiA, emojiB, cut);
  Canvas seam(kAnimalEmojiSize, kAnimalEmojiSize);
  seam.Fill(Stroke(cut, 3), Solid(WithAlpha(palette::kWhite, 0.9f)));
  // Keeps the seam to where the joined animals have paint; otherwise the white line would also
  // cross the empty corners of the square.
  seam.ClipTo(joined);
  joined.Draw(seam, 0, 0);
  DrawSticker(canvas, joined, {kAnimalCentre, kAnimalCentre + 2}, 6);

  for (auto [centre, size] : {std::pair<Point, float>{{212, 44}, 26}, {{36, 206}, 17}, {{226, 94}, 11}}) {
    DropShadow(canvas, Sparkle(centre, size), 1, 3, WithAlpha(palette::kGoldDark, 0.6f));
    // The gold sparkle is 2.5 larger than the white one painted over it, which leaves a thin gold
    // edge.
    canvas.Fill(Sparkle(centre, size + 2.5f), Solid(palette::kGold));
    canvas.Fill(Sparkle(centre, size), Solid(palette::kWhite));
  }
  return canvas;
}

// Shared by the normal and the switched-off icon, so a change here shows in both.
Canvas HeroIconCanvas(const HeroLook& hero) {
  Colour tint = Hex(hero.tint);
  Canvas canvas(kHeroIconSize, kHeroIconSize);
  Shape frame = RoundedRect(8, 6, 240, 240, 52);
  DropShadow(canvas, frame, 5, 3);
  canvas.Fill(Grown(frame, 3), Solid(OutlineOf(tint)));
  canvas.Fill(frame, Solid(palette::kWhite));
  // Inset by 9 on each side to leave a white rim: 8 + 9 = 17, 6 + 9 = 15 and 240 - 18 = 222.
  // Change the frame and these must follow.
  Shape inside = RoundedRect(17, 15, 222, 222, 44);
  canvas.Fill(inside, TintGradient(tint, 15, 170));
  canvas.Fill(Intersection(inside, Rays({128, 122}, 16, 0.45f)), Solid(WithAlpha(palette::kWhite, 0.12f)));
  Gloss(canvas, inside, {128, 46}, 110, 44);
  DrawSticker(canvas, EmojiOf(hero, kHeroEmojiSize), {128, 124}, 6);
  DrawBadge(canvas, {204, 202}, 34, std::to_string(Level(hero)));
  return canvas;
}

Canvas HeroBuyCanvas(const HeroLook& hero) {
  Colour tint = Hex(hero.tint);
  constexpr float kW = kHeroBuyIconWidth, kH = kHeroBuyIconHeight;
  Canvas canvas(kHeroBuyIconWidth, kHeroBuyIconHeight);
  Shape card = RoundedRect(8, 6, kW - 16, kH - 16, 30);
  DropShadow(canvas, card, 5, 3);
  canvas.Fill(Grown(card, 3), Solid(OutlineOf(tint)));
  canvas.Fill(card, Solid(palette::kWhite));
  Shape inside = RoundedRect(16, 14, kW - 32, kH - 32, 23);
  // The glow and the rays share this centre, so the rays spread from the brightest point.
  Point heart{kW / 2, 104};
  canvas.Fill(inside, RadialGradient(heart, 80, Lighter(tint, 0.5f), tint));
  canvas.Fill(Intersection(inside, Rays(heart, 12, 0.5f)), Solid(WithAlpha(palette::kWhite, 0.16f)));
  // The plinth the hero stands on: a darker band along the card's foot.
  constexpr float kPlinthTop = 186;
  // Clipping to the inside keeps the card's rounded lower corners. The gradient ends at kH - 18,
  // the inside's lower edge: 14 + kH - 32.
  canvas.Fill(Intersection(inside, Below(kPlinthTop)),
              VerticalGradient(kPlinthTop, Darker(tint, 0.25f), kH - 18, Darker(tint, 0.45f)));
  canvas.Fill(Intersection(inside, Stroke(Below(kPlinthTop), 3)), Solid(WithAlpha(palette::kWhite, 0.6f)));
  Gloss(canvas, inside, {kW / 2, 40}, 96, 36);
  // An emoji the full 150 high reaches down to 112 + 75 = 187, just onto the plinth's top at 186.
  // Move one and the other must follow.
  DrawSticker(canvas, EmojiOf(hero, kBuyEmojiSize), {kW / 2, 112}, 6);
  DrawBadge(canvas, {kW / 2, 210}, 26, std::to_string(Level(hero)));
  return canvas;
}

Canvas HeroPortraitCanvas(const HeroLook& hero) {
  Colour tint = Hex(hero.tint);
  constexpr float kW = kHeroPortraitWidth;
  constexpr float kBaseY = kHeroPortraitHeight - 46;
  Canvas canvas(kHeroPortraitWidth, kHeroPortraitHeight);
  // A round base of the hero's tint, its top over a darker side, on a shadow;
  // the hero stands on its far half.
  Shape side = Ellipse({kW / 2, kBaseY + 12}, 112, 32);
  Shape top = Ellipse({kW / 2, kBaseY}, 112, 32);
  DropShadow(canvas, Union(side, top), 6, 5);
  // The outline is grown from both ellipses joined, so it runs round the whole base and not
  // between its parts. The side comes next and the top last, leaving the side visible only along
  // the front.
  canvas.Fill(Grown(Union(side, top), 3), Solid(OutlineOf(tint)));
  canvas.Fill(side, Solid(Darker(tint, 0.3f)));
  canvas.Fill(top, RadialGradient({kW / 2, kBaseY - 6}, 70, Lighter(tint, 0.4f), tint));
  canvas.Fill(Stroke(Grown(top, -6), 2.5f), Solid(WithAlpha(palette::kWhite, 0.55f)));

  Canvas emoji = EmojiOf(hero, kPortraitEmojiSize);
  // Measured from the emoji's real height, so its lower edge stays at kBaseY - 6 for tall and
  // short ones alike. At a height of 200, head is kBaseY - 206 and the centre kBaseY - 106. The
  // badge hangs from head too, so it follows the emoji's top.
  float head = kBaseY - 6 - static_cast<float>(emoji.height());
  DrawSticker(canvas, emoji, {kW / 2, head + static_cast<float>(emoji.height()) / 2}, 6);
  DrawBadge(canvas, {kW / 2 + 88, head + 18}, 26, std::to_string(Level(hero)));
  return canvas;
}

}  // namespace

std::string AnimalPicture(const AnimalLook& animal) { return AnimalCanvas(animal).EncodePng(); }

// The order of the pair matters: swapping the animals swaps their halves.
std::string HybridPicture(const AnimalLook& a, const AnimalLook& b) { return HybridCanvas(a, b).EncodePng(); }

std::string HeroIcon(const HeroLook& hero) { return HeroIconCanvas(hero).EncodePng(); }

std::string HeroIconOff(const HeroLook& hero) {
  Canvas canvas = HeroIconCanvas(hero);
  // Applied to the finished icon, so frame, emoji and badge all change together.
  canvas.Desaturate(0.12f, 0.72f);
  return canvas.EncodePng();
}

std::string HeroBuyIcon(const HeroLook& hero) { return HeroBuyCanvas(hero).EncodePng(); }

std::string HeroPortrait(const HeroLook& hero) { return HeroPortraitCanvas(hero).EncodePng(); }

}  // namespace contentc::art
