/*
 * Shows messages on a toast built from a small inline template and follows its alpha over time. A
 * message starts at alpha 0, reaches 1, holds, and is gone after two seconds; a new message starts
 * that cycle again. The last test links the toast to failed store writes through a listener that
 * is global and has to be removed again.
 */
#include "framework/toast.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/store_file.h"
#include "engine/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine_fixture.h"
#include "framework/panel_types.h"

namespace {

using engine::GameObject;

// Length of one engine frame in these tests, used for tolerances and for stepping just past an
// end. It has to match the step of the fixture's clock, which is not set here.
constexpr double kFrame = 1.0 / 45;

// The fight world's toast as its interface holds it: a canvas group, the
// label one level down, among other children of the canvas.
class ToastTest : public EngineTest {
 protected:
  // The panel types are registered before the template is used, so that its "Toast" component can
  // be made. "page" is created after the toast and so lands above it; the frame lets the toast
  // move back to the top.
  ToastTest() {
    RegisterPanelTypes();
    canvas_ = GameObject::Create("Canvas");
    auto look = engine::Template::Parse("Prefab/Toast", R"({"name": "Toast",
        "components": [{"type": "CanvasGroup", "alpha": 0}, {"type": "Toast"}],
        "children": [{"name": "bg", "children": [{"name": "msg", "rect": {},
                                                  "components": [{"type": "Text"}]}]}]})");
    toast_ = look->Instantiate(canvas_)->GetComponent<Toast>();
    GameObject::Create("page", canvas_);
    engine_.Frame();
  }

  float Alpha() const { return toast_->canvasGroup->alpha; }
  std::string Label() const { return toast_->text->text(); }

  GameObject* canvas_ = nullptr;
  Toast* toast_ = nullptr;
};

TEST_F(ToastTest, ItFindsItsGroupAndLabelAndIsTheSingleton) {
  EXPECT_EQ(toast_->canvasGroup.Get(), toast_->gameObject()->GetComponent<engine::CanvasGroup>());
  EXPECT_EQ(toast_->text->gameObject()->name(), "msg");
  EXPECT_EQ(Toast::Instance(), toast_);
}

TEST_F(ToastTest, AMessageFadesInHoldsAndFadesOutByTwoSeconds) {
  toast_->Show("Merge to free space!");
  EXPECT_EQ(Label(), "Merge to free space!");
  // Showing takes effect at once in the label and the flag, while the alpha only rises with the
  // following frames.
  EXPECT_EQ(Alpha(), 0);
  EXPECT_TRUE(toast_->isShowing);

  struct Mark {
    double at;
    float alpha;
  };
  double now = 0;
  // The alpha changes by 2 per second: 0.5 after 0.25 s, full from 0.5 s to 1.5 s, and 0.5 again
  // at 1.75 s.
  for (const Mark& mark : {Mark{0.25, 0.5f}, Mark{1.0, 1}, Mark{1.75, 0.5f}}) {
    SCOPED_TRACE(mark.at);
    engine_.RunSeconds(mark.at - now);
    now = mark.at;
    // Allows two frames of fading at 2 per second, which is 4/45 or about 0.09.
    EXPECT_NEAR(Alpha(), mark.alpha, 2 * kFrame * 2);
    EXPECT_TRUE(toast_->isShowing);
  }
  // Marks are absolute times, so the run covers the rest: from 1.75 s to one frame past 2 s.
  engine_.RunSeconds(2.0 + kFrame - now);
  EXPECT_EQ(Alpha(), 0);
  EXPECT_FALSE(toast_->isShowing);
}

TEST_F(ToastTest, ASecondMessageOneSecondLaterShowsAtOnceAndRestartsTheCycle) {
  toast_->Show("first");
  engine_.RunSeconds(1);
  ASSERT_EQ(Alpha(), 1);

  toast_->Show("second");
  EXPECT_EQ(Label(), "second");
  EXPECT_EQ(Alpha(), 0);
  // Stops two frames short of the new end, counted from the second message. The three frames after
  // that pass it by one.
  engine_.RunSeconds(2 - 2 * kFrame);
  EXPECT_TRUE(toast_->isShowing);
  EXPECT_GT(Alpha(), 0);
  engine_.RunSeconds(3 * kFrame);
  EXPECT_FALSE(toast_->isShowing);
  EXPECT_EQ(Alpha(), 0);
}

TEST_F(ToastTest, ItMovesAboveItsSiblingsEveryFrameShownOrNot) {
  EXPECT_EQ(canvas_->GetChild(canvas_->ChildCount() - 1), toast_->gameObject());
  // A new child is added last, above the toast, until the next frame puts the toast back on top.
  GameObject::Create("popup", canvas_);
  engine_.Frame();
  EXPECT_EQ(canvas_->GetChild(canvas_->ChildCount() - 1), toast_->gameObject());
}

TEST_F(ToastTest, TheFirstFailedSaveTellsThePlayerAndLaterSavesKeepTrying) {
  Toast::WatchSaves();
  const engine::StoreFileKind kind{"test", "Test store"};
  // A folder path through a plain file cannot be made, even by root.
  const auto blocker = std::filesystem::temp_directory_path() / "toast_test_blocker";
  std::ofstream(blocker) << "a file";
  const std::string unwritable = (blocker / "store.json").string();
  const std::string writable = (std::filesystem::temp_directory_path() / "toast_test_store.json").string();
  struct Step {
    const std::string* path;
    bool toastShown;
  };
  // Failing, failing again, working, failing after it worked.
  const Step steps[] = {{&unwritable, true}, {&unwritable, false}, {&writable, false}, {&unwritable, true}};
  for (const Step& step : steps) {
    // Emptied before each write, so that a text left from an earlier step is not taken for a new
    // message.
    toast_->text->SetText("");
    EXPECT_EQ(engine::WriteStoreFile(*step.path, kind, nlohmann::json::object()), step.path == &writable);
    EXPECT_EQ(Label(), step.toastShown ? Toast::kSaveFailedText : "") << *step.path;
  }
  // Without this, store writes in later tests would still reach the toast's listener.
  engine::SetStoreWriteListener({});
  std::filesystem::remove(writable);
  std::filesystem::remove(blocker);
}

}  // namespace
