/*
 * Writes small JSON sprite files into temporary resources and loads them through the engine. A
 * good file must give its border and its picture, and a bad one an error that tells which sprite
 * failed and why. The fixture writes the picture first, so a test only adds the sprite file that
 * refers to it.
 */
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine_fixture.h"
#include "temp_resources.h"
#include "test_content.h"

namespace {

class SlicedSpriteTest : public EngineTest {
 protected:
  SlicedSpriteTest() { files_.Write("ui/frame.png", PngBytes(engine::Color{1, 0, 0, 1}, 8, 6)); }
  TempResources files_;
};

TEST_F(SlicedSpriteTest, ASpriteFileGivesTheWholePictureWithItsBorder) {
  files_.Write("ui/frame9.sprite", R"({"texture": "ui/frame", "border": [2, 1, 3, 1]})");
  auto sprite = engine::Resources::Load<engine::Sprite>("ui/frame9");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->border(), (engine::SpriteBorder{2, 1, 3, 1}));
  EXPECT_EQ(sprite->texture()->width(), 8);
}

TEST_F(SlicedSpriteTest, ABadSpriteFileNamesItselfAndTheFault) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"border": [1, 1, 1, 1]})", "\"texture\" must name a picture"},
      {R"({"texture": "ui/frame", "border": [1, 1, 1]})", "\"border\" must be four sizes"},
      {R"({"texture": "ui/frame", "border": [1, -1, 1, 1]})", "\"border\" must be four sizes"},
      {R"({"texture": "ui/none"})", "its picture 'ui/none' was not found"},
  };
  // The counter gives each case its own path, ui/bad0 to ui/bad3, so no case loads a file written
  // for an earlier one.
  int n = 0;
  for (const auto& [text, message] : cases) {
    const std::string name = "ui/bad" + std::to_string(n++);
    files_.Write(name + ".sprite", text);
    try {
      engine::Resources::Load<engine::Sprite>(name);
      // Reached only when the load throws nothing.
      ADD_FAILURE() << text;
    } catch (const engine::AssetError& e) {
      EXPECT_NE(std::string(e.what()).find("sprite '" + name + "': " + message), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
