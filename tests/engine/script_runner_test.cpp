/*
 * Parses short automation scripts and plays them against a small canvas, one engine frame at a
 * time. Each test hands text to Run, which parses it, attaches the runner to the engine and steps
 * frames until the script ends; the returned error and the counters on the buttons then tell what
 * happened. Syntax faults come from Parse, while node paths are looked up only as the script
 * plays. The last test steps the frames itself to compare the runner's forecast of snapshots with
 * the files that appear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/automation/node_paths.h"
#include "engine/automation/script_runner.h"
#include "engine/game_object.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine_fixture.h"
#include "recorder.h"

using engine::GameObject;
using engine::ScriptRunner;

namespace {

// Counts what reaches it. Its mesh fills the whole rect.
struct ClickTarget : engine::Graphic, engine::IPointerClickHandler, engine::IDragHandler {
  int clicks = 0, drags = 0;
  void PopulateMesh(engine::UiMesh& mesh) override { mesh.AddRect(rectTransform()->rect(), color()); }
  void OnPointerClick(engine::PointerEventData&) override { ++clicks; }
  void OnDrag(engine::PointerEventData&) override { ++drags; }
};

class ScriptRunnerTest : public EngineTest {
 protected:
  ScriptRunnerTest() {
    GameObject* canvas = GameObject::Create("CanvasRoot");
    canvas->AddComponent<engine::Canvas>();
    GameObject* panel = GameObject::Create("MainPanel", canvas);
    panel->AddRectTransform()->SetSizeDelta({720, 1280});
    // The two buttons are 80 high with centres 400 apart, so they don't overlap and a press on one
    // can't land on the other.
    start_ = AddButton(panel, "startBtn", {0, 200});
    AddButton(panel, "bg", {0, -200});
    // A second "startBtn" under "other". The chain climbs from the button to "other" and switches
    // that off, so the name is unique among active nodes until a test turns it on.
    AddButton(GameObject::Create("other", canvas), "startBtn", {300, 0})
        ->gameObject()
        ->parent()
        ->SetActive(false);
  }

  ClickTarget* AddButton(GameObject* parent, const char* name, engine::Vector2 at) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddRectTransform()->SetSizeDelta({200, 80});
    o->rectTransform()->SetAnchoredPosition(at);
    return o->AddComponent<ClickTarget>();
  }

  // Runs a script to its end (or 600 frames); returns its error.
  std::string Run(const std::string& text) {
    std::string error;
    auto commands = ScriptRunner::Parse(text, "test.script", error);
    EXPECT_TRUE(commands) << error;
    runner_.emplace(std::move(*commands), "test.script");
    runner_->Attach(engine_);
    // The cap keeps a script that never ends from hanging the test. At the 1/45 s a frame these
    // tests reckon with, 600 frames are about 13 s of game time; a longer wait would be cut short.
    for (int i = 0; i < 600 && !runner_->Finished() && !engine_.QuitRequested(); ++i) engine_.Frame();
    return runner_->Error();
  }

  ClickTarget* start_;
  std::optional<ScriptRunner> runner_;
};

TEST_F(ScriptRunnerTest, ParseRejectsBadLinesNamingThem) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"wait\n", "test.script:1: 'wait' takes 1 argument: wait"},
      {"# a comment\n\nwait soon\n", "test.script:3: wait needs a number of seconds, not 'soon'"},
      {"wait -1", "test.script:1: wait needs a number of seconds, not '-1'"},
      {"drag a", "test.script:1: 'drag' takes 2 arguments: drag a"},
      {"focus away", "test.script:1: focus is 'lost' or 'gained', not 'away'"},
      {"jump 3", "test.script:1: unknown command 'jump'"},
      {"quit now", "test.script:1: 'quit' takes 0 arguments: quit now"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ScriptRunner::Parse(c.text, "test.script", error));
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  auto ok = ScriptRunner::Parse(
      "wait 0.5\nclick a/b\ndrag a b\nkey Escape\nsnapshot x.png\nfocus lost\nquit\n", "test.script", error);
  ASSERT_TRUE(ok);
  // One command for each line of the script.
  EXPECT_EQ(ok->size(), 7u);
}

TEST_F(ScriptRunnerTest, ClicksANodeByAUniqueSuffixOrItsFullPath) {
  EXPECT_EQ(Run("click MainPanel/startBtn\nclick CanvasRoot/MainPanel/startBtn\nclick startBtn\n"), "");
  // One click for each way of writing the path: a suffix, the full path and the bare name.
  EXPECT_EQ(start_->clicks, 3);  // the inactive namesake does not count
  EXPECT_EQ(engine::NodePath(start_->gameObject()), "CanvasRoot/MainPanel/startBtn");
}

TEST_F(ScriptRunnerTest, ALineThatNamesNoNodeEndsTheRun) {
  EXPECT_EQ(Run("wait 0.1\nclick MainPanel/nothing\nclick startBtn\n"),
            "test.script:2: no active node matches 'MainPanel/nothing'");
  // A failed line also asks the engine to quit, and the valid click after it is never played.
  EXPECT_TRUE(engine_.QuitRequested());
  EXPECT_EQ(start_->clicks, 0);
}

TEST_F(ScriptRunnerTest, AnAmbiguousPathIsAnError) {
  // With "other" active both buttons match, and the runner refuses rather than picking one.
  GameObject::FindInScenes("CanvasRoot")->FindChild("other")->SetActive(true);
  EXPECT_EQ(Run("click startBtn\n"), "test.script:1: 'startBtn' matches 2 nodes");
}

TEST_F(ScriptRunnerTest, SameNamedSiblingsAreClickedByTheirPlaceAmongThem) {
  // Now two children of MainPanel are called "bg". This one was created first, so it is [0];
  // NodePath adds the index only where siblings share a name, as the plain path in the earlier
  // test shows.
  start_->gameObject()->SetName("bg");
  EXPECT_EQ(Run("click MainPanel/bg[0]\n"), "");
  EXPECT_EQ(start_->clicks, 1);
  EXPECT_EQ(engine::NodePath(start_->gameObject()), "CanvasRoot/MainPanel/bg[0]");
}

TEST_F(ScriptRunnerTest, WaitLetsGameTimePassAndDragMovesThePointer) {
  double before = engine_.TimeData().unscaledTime;
  EXPECT_EQ(Run("wait 2\n"), "");
  // Time moves in whole frames, so a wait may miss its length by up to one frame of 1/45 s, plus
  // rounding.
  EXPECT_NEAR(engine_.TimeData().unscaledTime - before, 2.0, 1.0 / 45 + 1e-6);
  EXPECT_EQ(Run("drag startBtn bg\n"), "");
  EXPECT_GT(start_->drags, 0);
  // A press that turns into a drag must not count as a click on the node it started from.
  EXPECT_EQ(start_->clicks, 0);
}

TEST_F(ScriptRunnerTest, FocusKeysAndQuit) {
  GameObject::Create("r")->AddComponent<Recorder>(&journal_, "r");
  journal_.clear();
  // "click nowhere" would give an error if it were played, so the empty result shows that quit
  // ends the script there.
  EXPECT_EQ(Run("focus lost\nfocus gained\nkey Escape\nquit\nclick nowhere\n"), "");
  EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "r.FocusLost"), 1);
  EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "r.FocusGained"), 1);
  EXPECT_TRUE(engine_.QuitRequested());
}

TEST_F(ScriptRunnerTest, SaysExactlyBeforeWhichFramesASnapshotIsSaved) {
  auto screen = engine::SdlRenderer::Offscreen(720, 1280);
  engine_.SetRenderer(screen.get());
  // The test's own folder: other test runs may share the machine.
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("script-snapshot-next-" + std::to_string(getpid())))
          .string();
  struct Case {
    std::string text;
    long snapshots;
  } cases[] = {
      {"wait 0.1\nkey Escape\nsnapshot DIR/a.png\n", 1},
      {"click startBtn\nfocus lost\nfocus gained\nsnapshot DIR/a.png\nwait 0\nsnapshot DIR/b.png\n", 2},
      {"drag startBtn bg\nsnapshot DIR/a.png\nwait 0.5\nsnapshot DIR/b.png\nclick startBtn\n", 2},
      {"wait 0.2\nclick startBtn\nquit\nsnapshot DIR/c.png\n", 0},
      {"wait 0.3\nfocus lost\nsnapshot DIR/a.png\nwait 0.1\nkey Escape\nsnapshot DIR/b.png\n", 2},
  };
  // A deque never moves its elements when it grows at the end, so runners attached earlier keep
  // their addresses; a vector could relocate them.
  std::deque<ScriptRunner> runners;  // the frame loop holds on to each
  for (Case& c : cases) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (size_t at; (at = c.text.find("DIR")) != std::string::npos;) c.text.replace(at, 3, dir);
    std::string error;
    ScriptRunner& runner =
        runners.emplace_back(*ScriptRunner::Parse(c.text, "test.script", error), "test.script");
    runner.Attach(engine_);
    auto files = [&] { return std::distance(std::filesystem::directory_iterator(dir), {}); };
    // Before each frame: in how many frames a snapshot is saved, as said
    // and as done.
    constexpr int kFrames = 90, kLimit = 30;
    std::vector<int> said, saved;
    for (int frame = 0; frame < kFrames; ++frame) {
      // Asked before the frame runs: the answer 1 means the coming frame saves a snapshot, and 0
      // means none within kLimit frames.
      said.push_back(runner.FramesToSnapshot(engine_.TimeData().unscaledTime, 1.0 / 45, kLimit));
      const auto before = files();
      engine_.Frame();
      // A save is noticed by the file count going up, so each snapshot in a script needs a name of
      // its own.
      if (files() > before) saved.push_back(frame);
    }
    // Works out the right answers from what was saved. With a save in frame 40, frame 40 gets 1,
    // frame 11 gets 30 and frame 10 gets 0; the earliest save wins because saved is in ascending
    // order. Only the first 60 frames are compared, as later ones can't see 30 frames ahead within
    // the 90 played.
    std::vector<int> done(kFrames - kLimit);
    for (int frame = 0; frame < kFrames - kLimit; ++frame)
      for (int at : saved)
        if (at >= frame && at - frame < kLimit && !done[frame]) done[frame] = at - frame + 1;
    said.resize(kFrames - kLimit);
    EXPECT_EQ(said, done) << c.text;
    EXPECT_EQ(files(), c.snapshots) << c.text;
  }
  std::filesystem::remove_all(dir);
  // The engine was given a bare pointer, so it must let go before the local renderer is destroyed.
  engine_.SetRenderer(nullptr);
}

}  // namespace
