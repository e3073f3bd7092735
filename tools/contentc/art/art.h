#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace contentc::art {

// One row of assets/art/animals.tsv: the animal's emoji on a backdrop of its
// tint (0xRRGGBB).
struct AnimalLook {
  std::string id;
  std::string emoji;
  uint32_t tint = 0;
};

// One row of assets/art/heroes.tsv; the hero's level is id % 100.
struct HeroLook {
  int id = 0;
  std::string emoji;
  uint32_t tint = 0;
};

// The recipes in file order. A row that cannot be drawn (a missing or
// repeated id, an emoji the colour font lacks, a tint not "#RRGGBB") throws
// ContentError "file: row N: what", N counting the file's lines from 1.
std::vector<AnimalLook> LoadAnimalLooks(const std::filesystem::path& file);
std::vector<HeroLook> LoadHeroLooks(const std::filesystem::path& file);

// Every picture is a PNG with transparency, the same bytes for the same
// look; pictures may be drawn on several threads at once. A look whose
// emoji cannot be drawn throws ContentError naming the look. Sizes in pixels:
constexpr int kAnimalPictureSize = 256;
constexpr int kHeroIconSize = 256;
constexpr int kHeroBuyIconWidth = 208, kHeroBuyIconHeight = 256;
constexpr int kHeroPortraitWidth = 256, kHeroPortraitHeight = 320;

// The animal on a round backdrop of its tint.
std::string AnimalPicture(const AnimalLook& animal);
// The merge of two animals: both backdrops and both animals joined along a
// diagonal, `a` on the upper left, with a sparkle.
std::string HybridPicture(const AnimalLook& a, const AnimalLook& b);

// The hero on a rounded square of its tint with its level in a badge.
std::string HeroIcon(const HeroLook& hero);
// The icon greyed and dimmed: locked or not affordable.
std::string HeroIconOff(const HeroLook& hero);
// A card for the buy button: the hero on rays of its tint, its level below.
std::string HeroBuyIcon(const HeroLook& hero);
// The hero standing on a base of its tint, its level in a badge: its
// sprite on the board. Its feet are at the bottom centre.
std::string HeroPortrait(const HeroLook& hero);

struct GeneratedPicture {
  std::string name;  // "UI/panel_light", ...
  std::string png;
  // The edges to keep when drawn sliced; zero for pictures drawn whole.
  engine::SpriteBorder border{};
};

// The interface set: panels, buttons, stars, list cell frames, badges, bars,
// icons and the two world backgrounds.
std::vector<GeneratedPicture> InterfaceArt();

}  // namespace contentc::art
