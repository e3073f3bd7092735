/*
 * Opens the tips dialog from the game's compiled content and presses its buttons by invoking their
 * click events. A dialog is pushed with its mode, then gets its texts and actions from InitTips,
 * and needs one frame before its buttons react. The two actions write "ok" and "cancel" to the
 * journal, which shows which of them ran and how often.
 */
#include "framework/tips_page.h"

#include <gtest/gtest.h>

#include <string>

#include "app/game_setup.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine_fixture.h"
#include "framework/ui_manager.h"

namespace {

using engine::GameObject;

constexpr const char* kScene = "TipsScene";

// A fight-world scene with its "Canvas", and the game's compiled content
// with its own dialog template.
class TipsPageTest : public EngineTest {
 protected:
  // The order counts: the resources root is set before a page is pushed, the new manager exists
  // before the scene loads, and registering the scene gives it the list that pages are pushed
  // into. The load is checked with EXPECT because ASSERT macros cannot be used in a constructor.
  TipsPageTest() {
    InstallGame(engine_);
    engine_.App().SetContentPath(GAME_CONTENT_DIR);
    engine::Resources::SetRoot(std::string(GAME_CONTENT_DIR) + "/resources");
    UIManager::SetInstance(nullptr);
    engine_.Scenes().Register(kScene, [](engine::Scene&) { GameObject::Create("Canvas"); });
    UIManager::Instance();
    EXPECT_TRUE(engine_.Scenes().LoadSceneNow(kScene));
    UIManager::Instance().RegisterScene(kScene);
  }
  // Both the manager and the resources root are global, so they are reset for the tests that
  // follow.
  ~TipsPageTest() override {
    UIManager::SetInstance(nullptr);
    engine::Resources::SetRoot("");
  }

  TipsPage* Push(TipsMode mode) {
    TipsPage* page = UIManager::Instance().PushPage<TipsPage>({mode});
    EXPECT_NE(page, nullptr);
    page->InitTips(
        "标题", "内容", "好的", [this] { journal_.push_back("ok"); }, "算了",
        [this] { journal_.push_back("cancel"); });
    engine_.Frame();  // the page starts and binds its buttons
    return page;
  }
  // A page that is still shrinking counts as open, since it stays listed until its animation ends.
  static bool Open() { return UIManager::Instance().FindActivePage("TipsPage") != nullptr; }
};

TEST_F(TipsPageTest, TheModeChoosesOneCentredButtonOrTwo) {
  struct Case {
    TipsMode mode;
    bool cancelShown;
    float okX;
  };
  // With one button, ok sits at x 0; with two it moves to 140 and cancel is shown. The texts are
  // set in both modes, even on the hidden cancel button.
  for (const Case& c : {Case{TipsMode::OK, false, 0}, Case{TipsMode::OK_Cancel, true, 140}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    TipsPage* page = Push(c.mode);
    EXPECT_EQ(page->cancelBtn->gameObject()->activeSelf(), c.cancelShown);
    const engine::Vector2 ok = page->okBtn->gameObject()->rectTransform()->anchoredPosition();
    EXPECT_EQ(ok, (engine::Vector2{c.okX, -160}));
    EXPECT_EQ(page->titleText->text(), "标题");
    EXPECT_EQ(page->contentText->text(), "内容");
    EXPECT_EQ(page->okText->text(), "好的");
    EXPECT_EQ(page->cancelText->text(), "算了");
    UIManager::Instance().PopPage();
  }
}

TEST_F(TipsPageTest, AnUnknownModeChangesNothing) {
  TipsPage* page = UIManager::Instance().PushPage<TipsPage>({static_cast<TipsMode>(7)});
  ASSERT_NE(page, nullptr);
  // With a mode of 7 the page keeps the layout of its template, which matches the two-button mode.
  EXPECT_TRUE(page->cancelBtn->gameObject()->activeSelf());
  EXPECT_EQ(page->okBtn->gameObject()->rectTransform()->anchoredPosition().x, 140);
}

TEST_F(TipsPageTest, OkClosesWithTheScaleOutAndRunsOnlyItsActionOnceHoweverOftenPressed) {
  TipsPage* page = Push(TipsMode::OK_Cancel);
  engine::Button* ok = page->okBtn.Get();
  engine::Button* cancel = page->cancelBtn.Get();
  // All three presses come before the page has gone. The first one settles the result, so a second
  // ok and a late cancel do nothing.
  ok->onClick.Invoke();
  ok->onClick.Invoke();
  cancel->onClick.Invoke();
  EXPECT_EQ(journal_, std::vector<std::string>{"ok"});
  EXPECT_TRUE(Open()) << "still shrinking";
  // The action already ran at the press; only the closing waits for the tween, with 0.1 s to
  // spare.
  engine_.RunSeconds(UIManager::pageTweenTime + 0.1);
  EXPECT_FALSE(Open());
  EXPECT_EQ(journal_, std::vector<std::string>{"ok"});
}

TEST_F(TipsPageTest, CancelClosesAtOnceAndRunsOnlyItsAction) {
  TipsPage* page = Push(TipsMode::OK_Cancel);
  page->cancelBtn->onClick.Invoke();
  page->cancelBtn->onClick.Invoke();
  // Cancelling plays no animation, so a single frame is enough for the page to be gone.
  engine_.Frame();
  EXPECT_FALSE(Open());
  EXPECT_EQ(journal_, std::vector<std::string>{"cancel"});
}

TEST_F(TipsPageTest, AnEmptyOkActionOnlyCloses) {
  TipsPage* page = UIManager::Instance().PushPage<TipsPage>({TipsMode::OK});
  // A null ok action must be skipped, not called, while the page closes as usual. The cancel
  // arguments may be left out.
  page->InitTips("t", "c", "ok", nullptr);
  engine_.Frame();
  page->okBtn->onClick.Invoke();
  engine_.RunSeconds(UIManager::pageTweenTime + 0.1);
  EXPECT_FALSE(Open());
}

}  // namespace
