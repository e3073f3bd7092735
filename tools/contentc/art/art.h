#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/table_rows.h"
#include "engine/render/sprite.h"

namespace contentc::art {

class Canvas;

// One row of assets/art/animals.tsv: the animal's emoji on a backdrop of its
// tint (0xRRGGBB).
struct AnimalLook {
  std::string id;
  std::string emoji;
  uint32_t tint = 0;
};

// One row of assets/art/heroes.tsv; the hero's level is id % 100. The
// columns after the tint shape the full-body picture and may be left out.
struct HeroLook {
  // A chibi is a drawn body with the emoji as its head; a figure is an
  // emoji that already stands on its own feet.
  enum class Body { Chibi, Figure };
  enum class Weapon { None, Sword, Bow, Wand, Staff };

  int id = 0;
  std::string emoji;
  uint32_t tint = 0;
  Body body = Body::Chibi;
  std::string head;  // a chibi's head when not the hero's own emoji
  Weapon weapon = Weapon::None;
  bool facesLeft = false;  // a figure drawn facing left, mirrored to face right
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
// The hero standing on a base of its tint, its level in a badge: the hero
// shown alone. Its feet are at the bottom centre.
std::string HeroPortrait(const HeroLook& hero);

// The hero on its feet, facing right, weapon in its right hand: its body on
// the board, at 100 pixels to a world unit. The feet stand on the picture's
// centre, as a sprite's pivot is its centre, so the upper half holds the
// hero and the lower half is empty.
constexpr int kHeroBodyWidth = 240, kHeroBodyHeight = 600;
std::string HeroBody(const HeroLook& hero);
// Where every ranged weapon's tip is drawn, from the feet, in world units
// along the picture: the muzzle of the hero models.
constexpr float kHeroMuzzleAcross = 0.72f, kHeroMuzzleUp = 1.6f;

struct GeneratedPicture {
  std::string name;  // "UI/panel_light", ...
  std::string png;
  // The edges to keep when drawn sliced; zero for pictures drawn whole.
  engine::SpriteBorder border{};
};

// The interface set: panels, buttons, stars, list cell frames, badges, bars,
// icons and the two world backgrounds.
std::vector<GeneratedPicture> InterfaceArt();
// The settings page's switch parts "UI/switch_track", "UI/switch_fill"
// (both sliced), "UI/switch_knob", and "UI/icon_<music|sound|vibrate>_<on|off>".
std::vector<GeneratedPicture> SettingArt();

// The fight's enemy life bar fill "UI/progress_fill_red" (sliced).
std::vector<GeneratedPicture> LifeBarArt();

// The tabs of the fight world's hero lists: "UI/tab_on" and "UI/tab_off".
std::vector<GeneratedPicture> ListPageArt();

// The diamond shop's icons on one sheet: for each pack its `packIcon` and its
// `iconFirst` (the same pack on a gold burst); a pile of gems that grows from
// pack to pack, or a gift for a special pack. `sprites` holds the
// atlas's entries, {"name", "rect": [x, y, w, h]} with y up.
struct ShopSheet {
  std::string png;
  nlohmann::json sprites;
};
ShopSheet ShopIconSheet(const std::vector<PayData>& packs);

// A picture drawn on demand, so that many may be drawn at once.
struct PictureRecipe {
  std::string name;
  std::function<std::string()> draw;  // the PNG
};

// The fight board's built-in pictures, at 100 pixels to a world unit:
// "Fight/tile_select" (a cell's highlight, 280 x 276) and "Fight/airplane"
// (flying right, towing a gift banner).
std::vector<PictureRecipe> FightArt();
// The floor tile of the player's side or of the enemy's as the camera sees
// it, the size of "Fight/tile_select": the backdrops have them drawn in.
Canvas FloorTile(bool own);
// The fight result page's built-in pictures "GameOver/...": the wheels
// "wheel_blue" and "wheel_orange" (sector k centred k x 45 degrees clockwise
// from the top, as the page reads its pointer), "pointer" (pointing up from
// its centre), "shine", "victory", "defeat" and "gold_pile".
std::vector<PictureRecipe> GameOverArt();
// What the hero models and effects draw, below "Assets/AssetsPackage/":
// "Texture/Hero/shadow", the life bar's parts "Texture/Life/...", the
// bullets "Texture/Bullet/<name>" (pointing along +x from the picture's
// centre) and the white effect sprites "Texture/Effect/...".
std::vector<PictureRecipe> ModelArt();

// The reward pages' built-in pictures: "Reward/shine" (rays to turn behind
// a prize), "Reward/box_closed" and "Reward/box_open" (the gift box) and
// "Reward/gold_pile" (the coins of the gold animation).
std::vector<PictureRecipe> RewardArt();

// The stage sceneries' pictures, below "Assets/AssetsPackage/": for each
// look a backdrop "Texture/Scene/<look>_ground" (sky, horizon and the ground
// under both boards) and the props standing round the board
// "Texture/Scene/<prop>", each with its foot on the picture's centre.
// The backdrop is drawn at 40 pixels to a unit, to be shown 2.5 times
// larger: 720 x 1600 pixels are 18 x 40 units about the world's origin.
std::vector<PictureRecipe> SceneryArt();

}  // namespace contentc::art
