// The settings page's pictures: the sliding switch (its track, the on-fill
// and the knob) and an on and an off icon for music, sound and vibration.
#include <string>
#include <utility>

#include "contentc/art/art.h"
#include "contentc/art/glyphs.h"
#include "contentc/art/style.h"

namespace contentc::art {
namespace {

constexpr int kTrackWidth = 128, kTrackHeight = 88;
constexpr int kIconSize = 112;

// The switch's groove: dark and sunken, so the on-fill reads as lit.
Canvas Track() {
  Canvas c(kTrackWidth, kTrackHeight);
  const Shape groove = RoundedRect(3, 3, kTrackWidth - 6, kTrackHeight - 6, 41);
  c.Fill(Grown(groove, 2), Solid(OutlineOf(Hex(0x8A7A6A))));
  c.Fill(groove, VerticalGradient(3, Hex(0x9C8F84), kTrackHeight - 3, Hex(0xC9BDB0)));
  c.Fill(Intersection(groove, Moved(Without(groove, Moved(groove, 0, 6)), 0, 0)),
         Solid(WithAlpha(Hex(0x4A3A2A), 0.35f)));
  return c;
}

Canvas Fill() {
  Canvas c(kTrackWidth, kTrackHeight);
  const Shape fill = RoundedRect(5, 5, kTrackWidth - 10, kTrackHeight - 10, 39);
  c.Fill(fill, VerticalGradient(5, Hex(0x8AE86A), kTrackHeight - 5, Hex(0x3DBE3A)));
  Gloss(c, fill, {kTrackWidth / 2.0f, 24}, 50, 12, 0.35f);
  return c;
}

Canvas Knob() {
  Canvas c(88, 88);
  const Shape knob = Circle({44, 42}, 36);
  DropShadow(c, knob, 3, 2);
  c.Fill(Grown(knob, 2.5f), Solid(OutlineOf(Hex(0xB8AEA4))));
  c.Fill(knob, VerticalGradient(6, palette::kWhite, 78, Hex(0xE9E2DA)));
  Gloss(c, knob, {44, 26}, 24, 11, 0.6f);
  return c;
}

// The emoji on a round badge of `tint`; off, the badge is grey and struck through.
Canvas Icon(const std::string& emoji, Colour tint, bool on) {
  Canvas c(kIconSize, kIconSize);
  const Point centre{kIconSize / 2.0f, kIconSize / 2.0f - 2};
  const Shape disc = Circle(centre, 48);
  const Colour face = on ? tint : Hex(0xB4B8C2);
  DropShadow(c, disc, 3, 2);
  c.Fill(Grown(disc, 3), Solid(OutlineOf(face)));
  c.Fill(disc, VerticalGradient(8, Lighter(face, 0.35f), 104, face));
  Canvas symbol = EmojiPicture(emoji, 64);
  if (!on) symbol.Desaturate(0.1f, 0.85f);
  c.Draw(symbol, (kIconSize - symbol.width()) / 2, (kIconSize - symbol.height()) / 2 - 2);
  Gloss(c, disc, {centre.x, 30}, 32, 13, 0.3f);
  if (!on) {
    const Shape slash = Capsule({30, 28}, {82, 80}, 6);
    c.Fill(Grown(slash, 3), Solid(palette::kWhite));
    c.Fill(slash, Solid(Hex(0xE8322B)));
  }
  return c;
}

}  // namespace

std::vector<GeneratedPicture> SettingArt() {
  std::vector<GeneratedPicture> out;
  out.push_back({"UI/switch_track", Track().EncodePng(), {44, 0, 44, 0}});
  out.push_back({"UI/switch_fill", Fill().EncodePng(), {44, 0, 44, 0}});
  out.push_back({"UI/switch_knob", Knob().EncodePng()});
  const std::pair<const char*, const char*> icons[] = {
      {"music", "\U0001F3B5"}, {"sound", "\U0001F50A"}, {"vibrate", "\U0001F4F3"}};
  const Colour tints[] = {Hex(0xB05CFF), Hex(0x3BA4FF), Hex(0xFFA226)};
  for (size_t i = 0; i < std::size(icons); ++i)
    for (bool on : {true, false})
      out.push_back({std::string("UI/icon_") + icons[i].first + (on ? "_on" : "_off"),
                     Icon(icons[i].second, tints[i], on).EncodePng()});
  return out;
}

}  // namespace contentc::art
