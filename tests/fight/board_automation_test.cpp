// Scripts outside the game find the board's cells and the flying airplane in
// the interface dump, and a scripted drag between two cells goes through
// the real pointer path, so the cells send their board messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/automation/script_runner.h"
#include "engine/automation/ui_dump.h"
#include "engine/world/camera.h"
#include "framework/message_center.h"
#include "show_info_page_fixture.h"

namespace {

class BoardAutomationTest : public ShowInfoPageTest {
 protected:
  // Path to [x, y, w, h] of every node in the dump.
  std::map<std::string, std::vector<long>> Dumped() {
    std::map<std::string, std::vector<long>> rects;
    for (const auto& node : nlohmann::json::parse(engine::UiDump::Describe(engine_)))
      rects[node["path"].get<std::string>()] = node["rect"].get<std::vector<long>>();
    return rects;
  }
};

TEST_F(BoardAutomationTest, TheDumpListsEveryOwnCellWhereTheCameraShowsIt) {
  const auto rects = Dumped();
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  for (int cell = 1; cell <= 15; ++cell) {
    const std::string path = "actorNode/self/grid" + std::to_string(cell);
    SCOPED_TRACE(path);
    ASSERT_TRUE(rects.contains(path));
    const std::vector<long>& r = rects.at(path);
    const engine::Vector2 centre = camera->WorldToScreenPoint(Node(path)->position());
    const float fromTop = static_cast<float>(engine_.ScreenHeight()) - centre.y;
    EXPECT_GT(r[2], 40);
    EXPECT_GT(r[3], 20);
    EXPECT_NEAR(r[0] + r[2] / 2.0, centre.x, 2);
    EXPECT_NEAR(r[1] + r[3] / 2.0, fromTop, 2);
  }
  EXPECT_FALSE(rects.contains("actorNode/enemy/grid1")) << "the enemy cells take no touches";
}

TEST_F(BoardAutomationTest, TheAirplaneIsListedWhileItFlies) {
  Data().StopAirplane();
  EXPECT_FALSE(Dumped().contains("airplane"));
  Data().StartAirplane();
  engine_.RunSeconds(2);
  const auto rects = Dumped();
  ASSERT_TRUE(rects.contains("airplane"));
  const engine::Vector2 at = engine::Camera::main()->WorldToScreenPoint(Node("airplane")->position());
  EXPECT_NEAR(rects.at("airplane")[0] + rects.at("airplane")[2] / 2.0, at.x, 2);
  Data().StopAirplane();
  EXPECT_FALSE(Dumped().contains("airplane"));
}

TEST_F(BoardAutomationTest, AScriptedDragBetweenTwoCellsSendsTheBoardMessages) {
  Data().userData.stage = 3;
  page_->RefreshAddButton();  // past the guide's cover, which takes the presses
  std::vector<std::string> heard;
  for (const char* message : {"FloorPointerDown", "FloorPointerEnter", "FloorPointerUp"})
    MessageCenter::Instance().AddListener(
        message,
        engine::Delegate<int>(
            [&heard, message](int cell) { heard.push_back(message + std::to_string(cell)); }, page_),
        0);
  std::string error;
  auto commands =
      engine::ScriptRunner::Parse("drag actorNode/self/grid2 actorNode/self/grid8\n", "drag", error);
  ASSERT_TRUE(commands) << error;
  engine::ScriptRunner runner(std::move(*commands), "drag");
  runner.Attach(engine_);
  for (int frame = 0; frame < 30 && !runner.Finished(); ++frame) engine_.RunFrames(1);
  EXPECT_EQ(runner.Error(), "");
  // The pointer enters a cell before it presses there.
  const auto down = std::find(heard.begin(), heard.end(), "FloorPointerDown2");
  const auto entered = std::find(heard.begin(), heard.end(), "FloorPointerEnter8");
  ASSERT_NE(down, heard.end());
  ASSERT_NE(entered, heard.end());
  EXPECT_LT(down, entered);
  EXPECT_EQ(heard.back(), "FloorPointerUp2");
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "FloorPointerDown2"), 1);
}

}  // namespace
