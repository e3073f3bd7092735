/*
 * Takes a UI template through its whole life: a picture and a JSON description are written to a
 * temporary resources folder, loaded by path, instantiated, drawn off-screen and clicked. The
 * fixture prepares files_ and renderer_ before a test body runs, so the body can start with the
 * load. The second test writes a template with a field that does not bind and checks what the
 * thrown error says.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/sdl_renderer.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine_fixture.h"
#include "temp_resources.h"

namespace fs = std::filesystem;

namespace {

// The engine's own widgets, written as a template in the resources folder
// with a picture beside it, loaded by path without extension, drawn and
// pressed.
class UiTemplateTest : public EngineTest {
 protected:
  UiTemplateTest() {
    fs::create_directories(files_.root() / "ui");
    // A green picture, made by drawing it and keeping the frame.
    auto picture = engine::SdlRenderer::Offscreen(8, 8);
    // A green of 0.8 is stored as 0.8 * 255 = 204, the value the drawing test looks for.
    picture->BeginFrame({0, 0.8f, 0, 1});
    picture->EndFrame();
    EXPECT_TRUE(picture->SaveSnapshot((files_.root() / "ui" / "green.png").string()));
    files_.Write("Prefab/Card.json", R"({
      "name": "Card",
      "components": [{"type": "Canvas", "sortingOrder": 2}, {"type": "CanvasScaler", "matchWidthOrHeight": 0}],
      "children": [
        {"name": "okBtn",
         "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                  "anchoredPosition": [100, 100], "sizeDelta": [200, 100]},
         "components": [{"type": "Image", "sprite": "ui/green", "imageType": "Simple"},
                        {"type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1]}],
         "children": [
           {"name": "label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "components": [{"type": "Text", "text": "OK 好", "fontSize": 40, "alignment": "MiddleCenter",
                            "raycastTarget": false}]}]}]})");
    engine_.SetRenderer(renderer_.get());
  }

  TempResources files_;
  std::unique_ptr<engine::SdlRenderer> renderer_ = engine::SdlRenderer::Offscreen(720, 1280);
};

TEST_F(UiTemplateTest, EngineWidgetsLoadFromATemplateDrawAndTakeClicks) {
  auto card = engine::Resources::Load<engine::Template>("Prefab/Card");
  ASSERT_TRUE(card);
  engine::GameObject* instance = card->Instantiate();
  engine::GameObject* button = instance->Find("okBtn");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Find("label")->GetComponent<engine::Text>()->text(), "OK 好");
  int clicks = 0;
  button->GetComponent<engine::Button>()->onClick.AddListener(engine::Delegate<>([&] { ++clicks; }));
  engine_.RunFrames(2);

  // The picture fills the button's rect, 100..300 across and 100..200 up
  // from the lower left, which is rows 1080..1180 from the top.
  uint32_t inside = renderer_->PixelAt(110, 1170), outside = renderer_->PixelAt(90, 1170);
  // Green sits in bits 8 to 15 of the pixel. Column 110, row 1170 is 110 across and 110 up, just
  // inside the button; column 90 lies 10 pixels to the left of its edge.
  EXPECT_NEAR(int(inside >> 8 & 0xFF), 204, 3);
  EXPECT_EQ(outside >> 8 & 0xFF, 0x17u) << std::hex << outside;  // the clear colour

  // Both events are queued before a frame runs; the frames that follow deliver them. The label
  // covers the button but does not take the pointer, because its raycastTarget is false.
  engine_.GetInput().PressPointer({150, 150});
  engine_.GetInput().ReleasePointer({150, 150});
  engine_.RunFrames(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTemplateTest, AWidgetFieldThatDoesNotBindNamesTheTemplateAndNode) {
  files_.Write("Prefab/Bad.json",
               R"({"name": "Bad", "children": [{"name": "img", "components": [{"type": "Image", "fillAmout": 1}]}]})");
  try {
    engine::Resources::Load<engine::Template>("Prefab/Bad");
    FAIL() << "the template loaded";
  } catch (const engine::TemplateError& e) {
    std::string what = e.what();
    // The message must hold the path, the node and the field, so that a bad template can be traced
    // to its place.
    EXPECT_NE(what.find("Prefab/Bad"), std::string::npos) << what;
    EXPECT_NE(what.find("img"), std::string::npos) << what;
    EXPECT_NE(what.find("fillAmout"), std::string::npos) << what;
  }
}

}  // namespace
