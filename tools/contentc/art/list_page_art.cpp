// The pictures of the fight world's hero lists and diamond shop: the tab
// art of the summon page and the hand-book, and the shop's icon sheet.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "contentc/art/art.h"
#include "contentc/art/glyphs.h"
#include "contentc/art/style.h"

namespace contentc::art {
namespace {

constexpr int kTabWidth = 240, kTabHeight = 96;
constexpr int kShopIconSize = 160;
constexpr int kSheetColumns = 4;

// A tab rounded on top and flat below, where it meets its list.
Canvas Tab(Colour colour) {
  Canvas c(kTabWidth, kTabHeight);
  Shape tab =
      Union(RoundedRect(4, 4, kTabWidth - 8, kTabHeight - 4, 28), RoundedRect(4, 40, kTabWidth - 8, 56, 0));
  c.Fill(Grown(tab, 3), Solid(OutlineOf(colour)));
  c.Fill(tab, VerticalGradient(4, Lighter(colour, 0.3f), kTabHeight, colour));
  Gloss(c, tab, {kTabWidth / 2.0f, 22}, kTabWidth / 2.0f - 30, 16, 0.35f);
  return c;
}

// One gem of the pile, seen from the side, its table `size` wide.
void DrawGem(Canvas& c, Point at, float size) {
  const float half = size / 2;
  Point left{at.x - half, at.y}, right{at.x + half, at.y}, tip{at.x, at.y + size * 0.65f};
  Point crownLeft{at.x - half * 0.55f, at.y - size * 0.3f},
      crownRight{at.x + half * 0.55f, at.y - size * 0.3f};
  Shape gem = Polygon({crownLeft, crownRight, right, tip, left});
  DropShadow(c, gem, 2, 2);
  c.Fill(Grown(gem, 2.5f), Solid(Hex(0x1C3F8F)));
  c.Fill(gem, VerticalGradient(at.y - size * 0.3f, Hex(0x8FE9FF), at.y + size * 0.65f, Hex(0x2B7BEA)));
  c.Fill(Polygon({crownLeft, crownRight, {at.x + half * 0.3f, at.y}, {at.x - half * 0.3f, at.y}}),
         Solid(WithAlpha(palette::kWhite, 0.45f)));
  c.Fill(Polygon({left, {at.x - half * 0.3f, at.y}, tip}), Solid(WithAlpha(Hex(0xBDF4FF), 0.5f)));
}

// A pile that grows with the pack's rank among the plain packs: one gem for
// the smallest, up to a heap for the largest.
void DrawPile(Canvas& c, int rank) {
  const int gems = std::clamp(rank + 1, 1, 6);
  static constexpr Point kSpots[] = {{80, 86}, {52, 100}, {108, 100}, {80, 110}, {38, 118}, {122, 118}};
  static constexpr float kSizes[] = {62, 44, 44, 48, 36, 36};
  for (int i = gems - 1; i >= 0; --i) DrawGem(c, kSpots[i], kSizes[i] * (gems == 1 ? 1.3f : 1.0f));
}

// A gift box, then a money bag, with a gem on top: a special pack.
void DrawGift(Canvas& c, int rank) {
  static constexpr const char* kGifts[] = {"\U0001F381", "\U0001F4B0"};
  DrawSticker(c, EmojiPicture(kGifts[rank % 2], 104), {80, 92}, 6);
  DrawGem(c, {116, 44}, 40);
}

// The first-purchase look: the same pack on a gold burst with a sparkle.
void DrawBurst(Canvas& c) {
  const Point centre{80, 84};
  c.Fill(Circle(centre, 76), RadialGradient(centre, 76, Hex(0xFFF3A0, 0.9f), Hex(0xFFB81C, 0)));
  c.Fill(Intersection(Circle(centre, 74), Rays(centre, 12, 0.45f)),
         Solid(WithAlpha(palette::kGoldLight, 0.55f)));
}

// `rank` counts the packs of the same kind (plain or special) before this one.
Canvas ShopIcon(const PayData& pack, int rank, bool first) {
  Canvas c(kShopIconSize, kShopIconSize);
  if (first) DrawBurst(c);
  if (pack.type)
    DrawGift(c, rank);
  else
    DrawPile(c, rank);
  if (first) {
    c.Fill(Sparkle({30, 34}, 14), Solid(palette::kWhite));
    c.Fill(Sparkle({132, 128}, 10), Solid(palette::kWhite));
  }
  return c;
}

}  // namespace

std::vector<GeneratedPicture> ListPageArt() {
  std::vector<GeneratedPicture> out;
  out.push_back({"UI/tab_on", Tab(Hex(0xFFA226)).EncodePng(), {40, 30, 40, 30}});
  out.push_back({"UI/tab_off", Tab(Hex(0x8E97B5)).EncodePng(), {40, 30, 40, 30}});
  return out;
}

ShopSheet ShopIconSheet(const std::vector<PayData>& packs) {
  std::vector<std::pair<std::string, Canvas>> icons;
  int ranks[2] = {0, 0};
  for (const PayData& pack : packs) {
    int& rank = ranks[pack.type ? 1 : 0];
    icons.emplace_back(pack.packIcon, ShopIcon(pack, rank, false));
    icons.emplace_back(pack.iconFirst, ShopIcon(pack, rank, true));
    ++rank;
  }
  const int rows = std::max(1, static_cast<int>((icons.size() + kSheetColumns - 1) / kSheetColumns));
  Canvas sheet(kSheetColumns * kShopIconSize, rows * kShopIconSize);
  nlohmann::json sprites = nlohmann::json::array();
  for (size_t i = 0; i < icons.size(); ++i) {
    const int column = static_cast<int>(i) % kSheetColumns, row = static_cast<int>(i) / kSheetColumns;
    sheet.Draw(icons[i].second, column * kShopIconSize, row * kShopIconSize);
    // Atlas rects count y up from the sheet's lower edge.
    const int bottom = sheet.height() - (row + 1) * kShopIconSize;
    sprites.push_back(
        {{"name", icons[i].first}, {"rect", {column * kShopIconSize, bottom, kShopIconSize, kShopIconSize}}});
  }
  return {sheet.EncodePng(), std::move(sprites)};
}

}  // namespace contentc::art
