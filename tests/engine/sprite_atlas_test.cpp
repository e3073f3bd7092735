/*
 * Loads JSON atlas files that cut named sprites out of one picture, and checks both the sprites
 * and the errors for bad files. The fixture supplies a picture 20 wide and 10 high, which the
 * rects in the tests are measured against.
 */
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"
#include "engine_fixture.h"
#include "temp_resources.h"
#include "test_content.h"

namespace {

class SpriteAtlasTest : public EngineTest {
 protected:
  SpriteAtlasTest() { files_.Write("ui/sheet.png", PngBytes(engine::Color{0, 0, 1, 1}, 20, 10)); }
  TempResources files_;
};

TEST_F(SpriteAtlasTest, AnAtlasFileNamesRectsOfOnePicture) {
  files_.Write("ui/icons.spriteatlas", R"({"texture": "ui/sheet", "sprites": [
      {"name": "left", "rect": [0, 0, 10, 10]}, {"name": "right", "rect": [10, 2, 10, 8]}]})");
  auto atlas = engine::Resources::Load<engine::SpriteAtlas>("ui/icons");
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->GetSprites().size(), 2u);
  auto right = atlas->GetSprite("right");
  ASSERT_TRUE(right);
  EXPECT_EQ(right->rect().x, 10);
  EXPECT_EQ(right->rect().height, 8);
  // Sprites cut from one atlas share a single texture object, and looking up a name the atlas
  // lacks gives an empty result, not an exception.
  EXPECT_EQ(right->texture(), atlas->GetSprite("left")->texture());
  EXPECT_FALSE(atlas->GetSprite("middle"));
}

TEST_F(SpriteAtlasTest, ABadAtlasFileNamesItselfAndTheFault) {
  // The rect of 'wide' ends at 15 + 10 = 25, past the picture's width of 20. A rect of three
  // numbers gets the same message as a missing name.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"sprites": []})", "\"texture\" must name a picture"},
      {R"({"texture": "ui/none"})", "its picture 'ui/none' was not found"},
      {R"({"texture": "ui/sheet", "sprites": [{"rect": [0, 0, 1, 1]}]})", "each sprite needs a \"name\""},
      {R"({"texture": "ui/sheet", "sprites": [{"name": "a", "rect": [0, 0, 1]}]})",
       "each sprite needs a \"name\""},
      {R"({"texture": "ui/sheet", "sprites": [{"name": "wide", "rect": [15, 0, 10, 10]}]})",
       "sprite 'wide' lies outside its picture"},
  };
  int n = 0;
  for (const auto& [text, message] : cases) {
    const std::string name = "ui/bad" + std::to_string(n++);
    files_.Write(name + ".spriteatlas", text);
    try {
      engine::Resources::Load<engine::SpriteAtlas>(name);
      ADD_FAILURE() << text;
    } catch (const engine::AssetError& e) {
      EXPECT_NE(std::string(e.what()).find("atlas '" + name + "': " + message), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
