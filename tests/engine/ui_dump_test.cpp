/*
 * Checks the JSON description of the visible UI and the paths that name its nodes. The fixture
 * lays out a small tree with clipped, hidden and same-named boxes. One test compares the dumped
 * paths and rects, the other resolves paths back to objects.
 */
#include "engine/automation/ui_dump.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/automation/node_paths.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine_fixture.h"

using engine::GameObject;

namespace {

struct Box : engine::Graphic {
  void PopulateMesh(engine::UiMesh& mesh) override { mesh.AddRect(rectTransform()->rect(), color()); }
};

// A 400x200 masked list in the middle of a 720x1280 screen, its three
// same-named rows inside, cut by and below the mask, and a box above the
// screen.
class UiDumpTest : public EngineTest {
 protected:
  UiDumpTest() {
    GameObject* canvas = GameObject::Create("CanvasRoot");
    canvas->AddComponent<engine::Canvas>();
    GameObject* list = AddBox(canvas, "list", {400, 200}, {0, 0});
    list->AddComponent<engine::Mask>();
    // Creation order sets the index in the path: 60 becomes item[0], -80 item[1] and -300 item[2].
    for (float y : {60.0f, -80.0f, -300.0f}) AddBox(list, "item", {200, 80}, {0, y});
    AddBox(canvas, "above", {200, 80}, {0, 700});
    engine_.Frame();
  }

  static GameObject* AddBox(GameObject* parent, const char* name, engine::Vector2 size, engine::Vector2 at) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddRectTransform()->SetSizeDelta(size);
    o->rectTransform()->SetAnchoredPosition(at);
    o->AddComponent<Box>();
    return o;
  }

  // Keeps the dump's order, so a comparison checks sequence as well as content. Rects are x, y,
  // width, height in screen pixels, with y measured down from the top.
  std::vector<std::pair<std::string, std::vector<int>>> Dumped() {
    std::vector<std::pair<std::string, std::vector<int>>> nodes;
    for (const auto& node : nlohmann::json::parse(engine::UiDump::Describe(engine_)))
      nodes.emplace_back(node["path"], node["rect"].get<std::vector<int>>());
    return nodes;
  }
};

TEST_F(UiDumpTest, ListsOnlyWhatShowsCutToItsMaskUnderPathsOfOneNodeEach) {
  // The list covers y 540 to 740. The second row's centre is 80 below the middle at 640, so it
  // covers 680 to 760 and is cut to a height of 60.
  const std::vector<std::pair<std::string, std::vector<int>>> expected = {
      {"CanvasRoot/list", {160, 540, 400, 200}},
      {"CanvasRoot/list/item[0]", {260, 540, 200, 80}},  // inside the mask
      {"CanvasRoot/list/item[1]", {260, 680, 200, 60}},  // its lower 20 px hidden
  };
  EXPECT_EQ(Dumped(), expected);
}

// Indices count hidden siblings too, so item[2] resolves although the dump leaves it out. A bare
// "item" fits three rows and finds none.
TEST_F(UiDumpTest, AnIndexedPathFindsItsNodeAndAPlainNameOnlyAUniqueOne) {
  const struct {
    const char* path;
    const char* found;  // "" for none
  } cases[] = {{"list/item[1]", "CanvasRoot/list/item[1]"},
               {"CanvasRoot/list/item[2]", "CanvasRoot/list/item[2]"},
               {"list", "CanvasRoot/list"},
               {"item", ""},
               {"item[3]", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<std::string> found;
    // Turned back into full paths because the rows share a name, which alone could not show which
    // one was found.
    for (GameObject* o : engine::FindNodesByPath(c.path)) found.push_back(engine::NodePath(o));
    EXPECT_EQ(found, *c.found ? std::vector<std::string>{c.found} : std::vector<std::string>{});
  }
}

}  // namespace
