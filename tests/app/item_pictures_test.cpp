/*
 * Checks the limit on loaded item pictures by asking the game for every picture in the asset
 * table, twice over. The fixture boots the merge world past the splash, so that pictures already
 * in use can be counted as a baseline. Requests go through GameManager, but the count comes from
 * the resource layer's references, so a picture dropped from the held list yet never released
 * would still show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_fixture.h"
#include "app/game_manager.h"
#include "content/resource_manager.h"
#include "engine/render/sprite.h"

namespace {

using ResourceFramework::ResourceManager;

constexpr std::string_view kItemFolder = "Assets/GameAssets/item/";

class ItemPicturesTest : public GameTest {
 protected:
  ItemPicturesTest() {
    LoadGame();
    engine_.RunSeconds(3);
  }
  static std::vector<std::string> AllItemNames() {
    std::vector<std::string> names;
    // Cuts the 23-character folder and the 4-character ending: "Assets/GameAssets/item/12.png" has
    // 29 characters and leaves "12".
    for (const auto& [url, bundle] : ResourceManager::Instance().assetToBundle())
      if (url.starts_with(kItemFolder) && url.ends_with(".png"))
        names.push_back(url.substr(kItemFolder.size(), url.size() - kItemFolder.size() - 4));
    return names;
  }
  // Item pictures the resource layer keeps loaded.
  static size_t LoadedItemPictures() {
    size_t loaded = 0;
    for (const auto& [url, resource] : ResourceManager::Instance().resources())
      loaded += url.starts_with(kItemFolder) && resource->reference() > 0;
    return loaded;
  }
};

// Merge after merge asks for new pictures; only the latest stay loaded,
// beside the few the home panel's own templates hold.
TEST_F(ItemPicturesTest, OnlyThePicturesAskedForLastStayLoaded) {
  GameManager& game = GameManager::Instance();
  const size_t before = LoadedItemPictures();
  const std::vector<std::string> names = AllItemNames();
  // Guarantees that the pass below asks for more pictures than may be held, so some have to be
  // dropped.
  ASSERT_GT(names.size(), before + GameManager::kHeldItemPictures + 10);
  for (const std::string& name : names) ASSERT_NE(game.GetItemSprite(name), nullptr) << name;
  engine_.RunFrames(2);
  const size_t loaded = LoadedItemPictures();
  EXPECT_LE(loaded, before + GameManager::kHeldItemPictures);
  EXPECT_EQ(game.heldItemPictures().size(), GameManager::kHeldItemPictures);

  const auto recent = game.GetItemSprite(names.back());
  EXPECT_EQ(game.GetItemSprite(names.back()), recent) << "a held picture is the same picture";
  for (const std::string& name : names) ASSERT_NE(game.GetItemSprite(name), nullptr) << "loaded again";
  engine_.RunFrames(2);
  EXPECT_EQ(LoadedItemPictures(), loaded) << "no more than the first time";
}

}  // namespace
