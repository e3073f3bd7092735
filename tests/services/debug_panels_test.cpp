/*
 * Opens the debug panel from the compiled content and follows messages from engine::Log into its
 * rows, then tries its buttons, dragging, copy mode and removal. A row exists as soon as the
 * logging call returns, while scrolling and the removal of objects need frames, so the tests
 * advance the engine between steps. The build flag, resource root and log filter live outside the
 * panel and decide whether it survives and what it shows. The last tests cover the fake banner,
 * the SDK state panel and the filter set by the run mode.
 */
#include "services/debug_node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "framework/event_center.h"
#include "framework/game_config.h"
#include "services/fake_banner.h"
#include "services/log_console.h"
#include "services/sdk_debug_manager.h"
#include "services/sdk_manager.h"
#include "services/service_types.h"
#include "services/services_fixture.h"

namespace {

using engine::LogLevel;

// The debug panel template of the compiled content, opened in a debug build.
class DebugPanelsTest : public ServicesTest {
 protected:
  DebugPanelsTest() {
    // The types are registered before a template is loaded, because templates name their
    // components by type.
    RegisterServiceTypes();
    engine::Resources::SetRoot(GAME_CONTENT_DIR "/resources");
    // The panels exist in debug builds; the tests run in any build type.
    engine_->App().SetDebugBuild(true);
  }
  // The filter and the resource root are global, so they are put back for the tests that follow.
  ~DebugPanelsTest() override {
    engine::Log::PassAll();
    engine::Resources::SetRoot("");
  }

  // Instantiates the panel and runs its first frame, in which a release build destroys it. The
  // weak handle notices that, so panel_ and the result are null then. The search includes inactive
  // children, since a collapsed panel hides parts of itself.
  DebugNode* Open() {
    engine::Weak<engine::GameObject> panel =
        engine::Resources::Load<engine::Template>("Prefab/Debug/DebugPanel")->Instantiate();
    engine_->Frame();
    panel_ = panel.Get();
    return panel_ ? panel_->GetComponentInChildren<DebugNode>(true) : nullptr;
  }
  // Finds the index-th row that is not about to be destroyed. Removed rows stay in the child list
  // until a frame has run, so with two of them in front, index 0 gives child 2. `live` goes up
  // only for live children, as the pending test comes first.
  static engine::GameObject* Row(DebugNode* node, int index) {
    engine::GameObject* content = node->sr->content.Get();
    int live = -1;
    for (int i = 0; i < content->ChildCount(); ++i)
      if (!content->GetChild(i)->IsDestroyPending() && ++live == index) return content->GetChild(i);
    return nullptr;
  }
  static engine::Text* RowText(DebugNode* node, int index) {
    engine::GameObject* row = Row(node, index);
    return row ? row->GetComponentInChildren<engine::Text>(true) : nullptr;
  }
  // Scrolling to the bottom runs as a routine, so a higher count after a message shows that a
  // scroll was started.
  size_t RunningRoutines() const { return engine_->Routines().Count(); }

  // Set by Open() and not owned; it must not be used after the panel has been closed.
  engine::GameObject* panel_ = nullptr;
};

TEST_F(DebugPanelsTest, EachMessageTypeShowsItsRow) {
  struct Case {
    LogLevel level;
    std::string message;
    const char* shown;  // null: no row
  };
  // An empty warning still gets a row because its colour markup is not empty, while an empty info
  // message gets none. Exceptions and asserts are shown without colour.
  const Case cases[] = {
      {LogLevel::Info, "plain", "plain"},
      {LogLevel::Warning, "careful", "<color=yellow>careful</color>"},
      {LogLevel::Error, "broken", "<color=#ff0000>broken</color>"},
      {LogLevel::Exception, "thrown", "thrown"},
      {LogLevel::Assert, "asserted", "asserted"},
      {LogLevel::Warning, "", "<color=yellow></color>"},
      {LogLevel::Info, "", nullptr},
  };
  DebugNode* node = Open();
  ASSERT_NE(node, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + " " + engine::LogLevelName(c.level));
    // Opening the panel already logs lines of its own, so the counts are compared with those
    // before the message.
    const size_t rows = node->RowCount();
    const size_t routines = RunningRoutines();
    engine::Log::Write(c.level, c.message);
    EXPECT_EQ(node->RowCount(), rows + (c.shown ? 1 : 0));
    // Rows are appended, so the old count is the index of the new row.
    if (c.shown) {
      EXPECT_EQ(RowText(node, int(rows))->text(), c.shown);
    }
    // Holds for the message without a row too: the scroll is started either way.
    EXPECT_GT(RunningRoutines(), routines) << "no scroll to the bottom";
  }
}

TEST_F(DebugPanelsTest, ALockedListDoesNotScrollButClearingDoes) {
  DebugNode* node = Open();
  node->ToggleLock();
  // Lets routines started by the opening finish, so that `idle` is a steady number to compare
  // with.
  engine_->RunSeconds(0.2);
  const size_t idle = RunningRoutines();
  const size_t rows = node->RowCount();
  engine::Log::Info("while locked");
  EXPECT_EQ(node->RowCount(), rows + 1);
  EXPECT_EQ(RunningRoutines(), idle);
  node->ClearLogs();
  EXPECT_EQ(node->RowCount(), 0u);
  // Clearing starts exactly one scroll although the list is still locked.
  EXPECT_EQ(RunningRoutines(), idle + 1);
}

TEST_F(DebugPanelsTest, ScrollingReachesTheBottomAfterAMoment) {
  DebugNode* node = Open();
  node->ToggleExpand();
  // Sixty lines overflow the view, which gives the list room to be scrolled.
  for (int i = 0; i < 60; ++i) engine::Log::Info("line " + std::to_string(i));
  // Scrolls still under way must end first, or they would undo the position set by hand next.
  engine_->RunSeconds(0.2);
  node->sr->SetVerticalNormalizedPosition(1);
  engine_->RunFrames(1);
  // Confirms that the list really stayed away from the bottom (0); otherwise the last check would
  // hold without any scroll.
  ASSERT_GT(node->sr->verticalNormalizedPosition(), 0.5f);
  engine::Log::Info("one more");
  engine_->RunSeconds(0.2);
  EXPECT_FLOAT_EQ(node->sr->verticalNormalizedPosition(), 0);
}

TEST_F(DebugPanelsTest, TheOldestRowsGoFirst) {
  DebugNode* node = Open();
  const size_t extra = 5;
  for (size_t i = 0; i < DebugNode::kMaxRows + extra; ++i) engine::Log::Info("message " + std::to_string(i));
  EXPECT_EQ(node->RowCount(), DebugNode::kMaxRows);
  // RowCount() drops at once, but the removed objects leave the child list only when a frame runs.
  engine_->RunFrames(1);
  EXPECT_EQ(node->sr->content->ChildCount(), int(DebugNode::kMaxRows));
  // Messages 0 to 4 have been pushed out, along with the lines logged on opening, so the first row
  // reads "message 5".
  EXPECT_EQ(RowText(node, 0)->text(), "message " + std::to_string(extra));
}

TEST_F(DebugPanelsTest, CopyModeMakesRowsTappableAndCopiesTheRawMessage) {
  DebugNode* node = Open();
  // Skips the rows made while the panel opened.
  const int first = int(node->RowCount());
  // The handler is called directly so that the stack trace is a known text.
  node->OnLogMessage("before", "stack one", LogLevel::Error);
  EXPECT_FALSE(RowText(node, first)->raycastTarget());
  node->ToggleCopyMode();
  // Switching the mode changes rows that already exist; the check after the next message shows
  // that new rows follow it as well.
  EXPECT_TRUE(RowText(node, first)->raycastTarget());
  node->OnLogMessage("after", "stack two", LogLevel::Warning);
  EXPECT_TRUE(RowText(node, first + 1)->raycastTarget());
  Row(node, first)->GetComponentInChildren<engine::Button>(true)->onClick.Invoke();
  // The clipboard gets the message as logged, without the colour markup that the row displays.
  EXPECT_EQ(engine_->App().ClipboardText(), "log:\nbefore\nstackTrace:\nstack one");
  Row(node, first + 1)->GetComponentInChildren<engine::Button>(true)->onClick.Invoke();
  EXPECT_EQ(engine_->App().ClipboardText(), "log:\nafter\nstackTrace:\nstack two");
  node->ToggleCopyMode();
  EXPECT_FALSE(RowText(node, first + 1)->raycastTarget());
}

TEST_F(DebugPanelsTest, CollapsedOnlyCloseShowsAndTheButtonsAreBound) {
  DebugNode* node = Open();
  auto shown = [](engine::Component* c) { return c->gameObject()->activeSelf(); };
  // Reads each object's own flag, whatever its parents are, in the order background, clear, lock,
  // copy, close.
  auto state = [&] {
    return std::vector<bool>{node->bg->activeSelf(), shown(node->btnAClear), shown(node->btnLock),
                             shown(node->copyBtn), shown(node->btnClose)};
  };
  EXPECT_EQ(state(), (std::vector<bool>{false, false, false, false, true}));
  // The buttons are pressed through onClick and the methods are not called, so the bindings are
  // tested along with the effects.
  node->btn->onClick.Invoke();
  EXPECT_TRUE(node->isExpanded);
  EXPECT_EQ(state(), (std::vector<bool>{true, true, true, true, false}));
  node->btnLock->onClick.Invoke();
  EXPECT_TRUE(node->isLocked);
  node->copyBtn->onClick.Invoke();
  EXPECT_TRUE(node->isCopyMode);
}

TEST_F(DebugPanelsTest, ADragMovesThePanelAndCloseRemovesItWithTheConsole) {
  DebugNode* node = Open();
  ASSERT_NE(engine::GameObject::FindInScenes(GameConfig::kDebugConsoleName), nullptr);
  engine::PointerEventData drag;
  drag.position = {200, 300};
  node->OnDrag(drag);
  EXPECT_EQ(node->debugPanel->position().x, 200);
  EXPECT_EQ(node->debugPanel->position().y, 300);
  node->btnClose->onClick.Invoke();
  // Closing only marks the objects for removal; they are gone after the frame.
  engine_->RunFrames(1);
  EXPECT_EQ(engine::GameObject::FindInScenes("DebugPanel(Clone)"), nullptr);
  EXPECT_EQ(engine::GameObject::FindInScenes(GameConfig::kDebugConsoleName), nullptr);
  // Logging must go on without the panel, and one message must still give exactly one captured
  // line.
  const size_t lines = log_.Lines().size();
  engine::Log::Info("after the panel");
  EXPECT_EQ(log_.Lines().size(), lines + 1);
}

TEST_F(DebugPanelsTest, AReleaseBuildDestroysThePanelsInTheirFirstFrame) {
  // Undoes the fixture's debug flag, and has to come before Open(), whose first frame reads it.
  engine_->App().SetDebugBuild(false);
  EXPECT_EQ(Open(), nullptr);
  EXPECT_EQ(engine::GameObject::FindInScenes("DebugPanel(Clone)"), nullptr);
  EXPECT_EQ(engine::GameObject::FindInScenes(GameConfig::kDebugConsoleName), nullptr);

  engine::GameObject::Create("banner")->AddComponent<FakeBanner>();
  engine_->Frame();
  EXPECT_EQ(engine::GameObject::FindInScenes("banner"), nullptr);
}

TEST_F(DebugPanelsTest, TheFakeBannerStaysOnTopInADebugBuild) {
  engine::GameObject* parent = engine::GameObject::Create("parent");
  auto* banner = engine::GameObject::Create("banner")->AddComponent<FakeBanner>();
  banner->gameObject()->SetParent(parent);
  // Added after the banner, this object would be the last child; the frame has to move the banner
  // behind it again, where it is drawn on top.
  engine::GameObject::Create("later")->SetParent(parent);
  engine_->Frame();
  EXPECT_EQ(parent->GetChild(parent->ChildCount() - 1), banner->gameObject());
}

TEST_F(DebugPanelsTest, TheSdkPanelShowsReportedStartsAndLogsTheDevice) {
  DebugNode* node = Open();
  ASSERT_NE(node, nullptr);
  auto* sdk = panel_->GetComponentInChildren<SDKDebugManager>();
  ASSERT_NE(sdk, nullptr);
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "设备ID：device-42"));
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "是否是平板：True"));
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "当前网络类型：wifi"));
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "项目发行渠道：Google"));
  // This single result is the only start reported. The reward and tp texts then read success,
  // while the banner, which nobody reported, reads failure.
  EventCenter::Broadcast(SdkEvent::InitSuccess, SdkInitResult::RewardInitSuccess);
  engine_->Frame();
  EXPECT_EQ(sdk->tpStateText->text(), "成功");
  EXPECT_EQ(sdk->rewardAdStateText->text(), "成功");
  EXPECT_EQ(sdk->rewardAdStateText->color(), SDKDebugManager::kSuccessColor);
  EXPECT_EQ(sdk->bannerStateText->text(), "失败");
  EXPECT_EQ(sdk->buglyStateText->color(), SDKDebugManager::kFailureColor);
}

TEST_F(DebugPanelsTest, TheRunModeSetsTheLogFilter) {
  struct Case {
    RunMode mode;
    std::vector<bool> passes;  // info, warning, error, exception, assert
    bool console;
  };
  // Release keeps errors and exceptions only, so asserts are dropped along with info and warnings,
  // and no console is made.
  const Case cases[] = {
      {RunMode::Release, {false, false, true, true, false}, false},
      {RunMode::Debug, {true, true, true, true, true}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    const std::string json =
        std::string(R"({"name": "Config", "components": [{"type": "GameConfig", "runMode": )") +
        (c.mode == RunMode::Debug ? "\"Debug\"" : "\"Release\"") + "}]}";
    // Instantiating alone sets the filter and creates the other objects; no frame has run when
    // they are checked.
    engine::GameObject* config = engine::Template::Parse("config", json)->Instantiate();
    std::vector<bool> passes;
    for (LogLevel level :
         {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Exception, LogLevel::Assert})
      passes.push_back(engine::Log::Passes(level));
    EXPECT_EQ(passes, c.passes);
    engine::GameObject* console = engine::GameObject::FindInScenes(GameConfig::kDebugConsoleName);
    EXPECT_EQ(console != nullptr, c.console);
    engine::GameObject* sdk = engine::GameObject::FindInScenes(GameConfig::kSDKManagerName);
    ASSERT_NE(sdk, nullptr);
    EXPECT_NE(sdk->GetComponent<SDKManager>(), nullptr);
    // The objects of one mode must be gone before the next case looks them up by name. The console
    // is null in Release and is skipped.
    for (engine::GameObject* made : {config, console, sdk})
      if (made) engine::GameObject::Destroy(made);
    engine_->Frame();
    engine::Log::PassAll();
  }
}

}  // namespace
