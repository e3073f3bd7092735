/*
 * Drives buttons, toggles and scroll views with simulated pointer input and checks their clicks,
 * tints, notifications and offsets. WidgetTest builds a canvas and offers helpers that place boxes
 * and send one pointer event per frame, so a test reads as a series of presses, moves and
 * releases. The fixtures derived from it add a journal of toggle changes and a ready-made list of
 * fifteen rows. Most checks read the widgets directly; a few attach an off-screen renderer and
 * read pixels, and they detach it before it goes out of scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "engine_fixture.h"
#include "ui_test_support.h"

using engine::Button;
using engine::Color;
using engine::Delegate;
using engine::GameObject;
using engine::Rect;
using engine::ScrollRect;
using engine::Toggle;
using engine::ToggleGroup;
using engine::Vector2;

namespace {

// The least a graphic needs to be drawn and hit: one rectangle over its own rect in its base
// colour.
struct Solid : engine::Graphic {
  void PopulateMesh(engine::UiMesh& mesh) override { mesh.AddRect(rectTransform()->rect(), color()); }
};

void ExpectColor(Color got, Color want) {
  EXPECT_NEAR(got.r, want.r, 1e-4f);
  EXPECT_NEAR(got.g, want.g, 1e-4f);
  EXPECT_NEAR(got.b, want.b, 1e-4f);
  EXPECT_NEAR(got.a, want.a, 1e-4f);
}

// 0xAABBGGRR, as SdlRenderer::PixelAt reads.
constexpr uint32_t kGreenPixel = 0xFF00FF00;

::testing::AssertionResult PixelNear(uint32_t got, int r, int g, int b) {
  // Compares the three colour channels, lowest byte first, so i = 1 shifts by 8 and reads green.
  // Alpha is left out, and a difference of 1 is allowed for rounding.
  int want[3] = {r, g, b}, have[3];
  for (int i = 0; i < 3; ++i) have[i] = static_cast<int>((got >> (8 * i)) & 0xFF);
  for (int i = 0; i < 3; ++i)
    if (std::abs(have[i] - want[i]) > 1)
      return ::testing::AssertionFailure() << "rgb " << have[0] << "," << have[1] << "," << have[2]
                                           << ", want " << r << "," << g << "," << b;
  return ::testing::AssertionSuccess();
}

class WidgetTest : public EngineTest {
 protected:
  WidgetTest() {
    canvas_ = GameObject::Create("Canvas");
    canvas_->AddComponent<engine::Canvas>();
    canvas_->AddComponent<engine::CanvasScaler>();
    engine_.Frame();  // fits the canvas to the screen
  }

  // An object with a solid graphic over `r`, in units from its parent's
  // lower left.
  GameObject* Box(const std::string& name, Rect r, GameObject* parent = nullptr) {
    // Without a parent the box goes straight under the canvas. Boxes made later under the same
    // parent lie on top of earlier ones.
    GameObject* o = GameObject::Create(name, parent ? parent : canvas_);
    PlaceRect(o, r);
    o->AddComponent<Solid>();
    return o;
  }
  // A box without a graphic that covers its parent.
  GameObject* Holder(const std::string& name, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent ? parent : canvas_);
    engine::RectTransform* rt = o->AddRectTransform();
    // Anchors at the parent's opposite corners with a zero size delta make the rect equal to the
    // parent's, so boxes placed inside keep the same coordinates as on the canvas.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta({0, 0});
    return o;
  }

  // Queues one pointer event and runs one frame, so that the widgets have reacted by the time the
  // helper returns. MoveTo and Release work the same way, and a Tap therefore takes two frames.
  void Press(Vector2 p) { engine_.GetInput().PressPointer(p), engine_.Frame(); }
  void MoveTo(Vector2 p) { engine_.GetInput().MovePointer(p), engine_.Frame(); }
  void Release(Vector2 p) { engine_.GetInput().ReleasePointer(p), engine_.Frame(); }
  void Tap(Vector2 p) { Press(p), Release(p); }

  // The listener holds a reference to the counter, so the counter has to live for as long as the
  // button can still be clicked.
  static void CountClicks(Button* b, int& clicks) {
    b->onClick.AddListener(Delegate<>([&clicks] { ++clicks; }));
  }

  GameObject* canvas_;
};

// ---- Button ----

class ButtonTest : public WidgetTest {};

// Each case sets the button up, presses, changes it while held, releases and then counts. The
// setup steps get the holder as well, so that a case can act on the group above the button.
TEST_F(ButtonTest, ClicksOnlyWhenReleasedOverItAndTakingInput) {
  using Setup = std::function<void(GameObject * holder, Button * button)>;
  const Setup none = [](GameObject*, Button*) {};
  struct Case {
    const char* name;
    Setup before, whileHeld;
    Vector2 press, release;
    int clicks;
  };
  // The button covers 100..300 by 100..200, so the first point is its centre and the second is
  // well clear of it.
  const Vector2 on{200, 150}, off{500, 500};
  // The last two cases show that being interactable counts at the release: taking it away while
  // held loses the click, and giving it back while held earns one, although the press came when
  // the button was off.
  const Case cases[] = {
      {"pressed and released over it", none, none, on, on, 1},
      {"released elsewhere", none, none, on, off, 0},
      {"pressed elsewhere", none, none, off, on, 0},
      {"not interactable", [](GameObject*, Button* b) { b->SetInteractable(false); }, none, on, on, 0},
      {"group above not interactable",
       [](GameObject* h, Button*) { h->AddComponent<engine::CanvasGroup>()->interactable = false; }, none, on,
       on, 0},
      {"zero scale",
       [](GameObject*, Button* b) {
         b->gameObject()->SetLocalScale({0, 0, 1});
       },
       none, on, on, 0},
      {"inactive", [](GameObject*, Button* b) { b->gameObject()->SetActive(false); }, none, on, on, 0},
      {"made not interactable while held", none, [](GameObject*, Button* b) { b->SetInteractable(false); },
       on, on, 0},
      {"made interactable while held", [](GameObject*, Button* b) { b->SetInteractable(false); },
       [](GameObject*, Button* b) { b->SetInteractable(true); }, on, on, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* holder = Holder("holder");
    auto* button = Box("button", {100, 100, 200, 100}, holder)->AddComponent<Button>();
    int clicks = 0;
    CountClicks(button, clicks);
    c.before(holder, button);
    Press(c.press);
    c.whileHeld(holder, button);
    Release(c.release);
    engine_.Frame();
    EXPECT_EQ(clicks, c.clicks);
    // The next case builds its button in the same place, so this one is removed first and a frame
    // is run for the removal.
    GameObject::Destroy(holder);
    engine_.Frame();
  }
}

// Two buttons overlap at the tapped point, and each case changes the upper one. An alpha of 0
// hides the overlay but does not let the click through; blocksRaycasts or the raycast target flag
// does.
TEST_F(ButtonTest, TopmostRaycastTargetTakesTheClick) {
  using Setup = std::function<void(GameObject * overlay)>;
  struct Case {
    const char* name;
    Setup overlay;
    int lowerClicks, upperClicks;
  };
  const Case cases[] = {
      {"a button over it", [](GameObject*) {}, 0, 1},
      {"an overlay not blocking raycasts",
       [](GameObject* o) { o->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false; }, 1, 0},
      {"an invisible overlay that blocks",
       [](GameObject* o) { o->AddComponent<engine::CanvasGroup>()->alpha = 0; }, 0, 1},
      {"an overlay that is no raycast target",
       [](GameObject* o) { o->GetComponent<Solid>()->SetRaycastTarget(false); }, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* holder = Holder("holder");
    auto* lower = Box("lower", {100, 100, 200, 100}, holder)->AddComponent<Button>();
    // The overlay spans 150..450 by 50..350, so the tap at (200, 150) lies over both boxes, and
    // the overlay is on top as the later child.
    GameObject* overlay = Box("overlay", {150, 50, 300, 300}, holder);
    auto* upper = overlay->AddComponent<Button>();
    int lowerClicks = 0, upperClicks = 0;
    CountClicks(lower, lowerClicks);
    CountClicks(upper, upperClicks);
    c.overlay(overlay);
    Tap({200, 150});
    EXPECT_EQ(lowerClicks, c.lowerClicks);
    EXPECT_EQ(upperClicks, c.upperClicks);
    GameObject::Destroy(holder);
    engine_.Frame();
  }
}

// Follows the tint through the normal, pressed, highlighted and disabled states. A fade takes more
// than one frame, and five frames are enough to finish it, so the in-between value is looked at
// right after the press and the final ones after RunFrames(5).
TEST_F(ButtonTest, TintFadesBetweenStatesAndKeepsTheBaseColour) {
  GameObject* holder = Holder("holder");
  GameObject* o = Box("button", {100, 100, 200, 100}, holder);
  auto* button = o->AddComponent<Button>();
  auto* graphic = o->GetComponent<Solid>();
  const Color red{1, 0, 0, 1};
  graphic->SetColor(red);
  engine_.Frame();
  ExpectColor(graphic->tint(), button->normalColor);

  Press({200, 150});
  // One frame into the fade: on the way, not there.
  EXPECT_LT(graphic->tint().r, button->normalColor.r);
  EXPECT_GT(graphic->tint().r, button->pressedColor.r);
  engine_.RunFrames(5);
  ExpectColor(graphic->tint(), button->pressedColor);

  Release({200, 150});
  engine_.RunFrames(5);
  ExpectColor(graphic->tint(), button->highlightedColor);  // the pointer still rests on it
  MoveTo({600, 600});
  engine_.RunFrames(5);
  ExpectColor(graphic->tint(), button->normalColor);

  button->SetInteractable(false);
  engine_.RunFrames(5);
  ExpectColor(graphic->tint(), button->disabledColor);
  button->SetInteractable(true);
  // The button itself is interactable again by now, so the disabled tint that stays can only come
  // from the group above it.
  holder->AddComponent<engine::CanvasGroup>()->interactable = false;
  engine_.RunFrames(5);
  ExpectColor(graphic->tint(), button->disabledColor);

  // The multiplier scales the state's colour, so the tint becomes twice normalColor. The graphic's
  // own colour is still the red set at the start, because the tint is kept apart from it.
  button->colorMultiplier = 2;
  holder->GetComponent<engine::CanvasGroup>()->interactable = true;
  engine_.RunFrames(5);
  ExpectColor(graphic->tint(), button->normalColor * 2);
  ExpectColor(graphic->color(), red);
}

TEST_F(ButtonTest, DrawnColourIsTheBaseTimesTheTint) {
  auto renderer = engine::SdlRenderer::Offscreen(360, 640);  // scale factor 0.5
  ASSERT_TRUE(renderer);
  engine_.SetRenderer(renderer.get());
  GameObject* o = Box("button", {100, 100, 200, 100});
  auto* button = o->AddComponent<Button>();
  o->GetComponent<Solid>()->SetColor({1, 0.5f, 0, 1});
  button->pressedColor = {0.5f, 0.5f, 1, 1};
  // With no fade the pressed colour is complete in the frame of the press, so a single frame is
  // enough before reading the pixel.
  button->fadeDuration = 0;
  // At half scale the button covers 50..150 by 50..100 on screen. Pixel rows count from the top,
  // hence 640 - 75 for its middle.
  const Vector2 at{100, 75};  // the button's centre on screen
  const int row = 640 - 75;
  engine_.Frame();
  EXPECT_TRUE(PixelNear(renderer->PixelAt(100, row), 255, 128, 0));
  Press(at);
  // Base times tint, channel by channel: 1 * 0.5 gives 128, 0.5 * 0.5 gives 64, and 0 * 1 stays 0.
  EXPECT_TRUE(PixelNear(renderer->PixelAt(100, row), 128, 64, 0));
  Release(at);
  // The renderer belongs to this test body and dies with it, while engine_ lives on in the
  // fixture, so the pointer has to be taken back first.
  engine_.SetRenderer(nullptr);
}

TEST_F(ButtonTest, ListenersAreAddedAndRemovedByIdentity) {
  // A component, so that the delegate is bound to an object the engine can destroy later in the
  // test.
  struct Listener : engine::Component {
    int calls = 0;
    void OnClick() { ++calls; }
  };
  auto* button = Box("button", {100, 100, 200, 100})->AddComponent<Button>();
  auto* listener = GameObject::Create("listener")->AddComponent<Listener>();
  int lambdaCalls = 0;
  // Two delegates made from the same object and method are equal, so either can remove the other.
  // A lambda has no such key: copies of one delegate share an identity, but a second lambda with
  // the same text is a different listener.
  Delegate<> member(listener, &Listener::OnClick);
  Delegate<> lambda([&lambdaCalls] { ++lambdaCalls; });
  const Vector2 at{200, 150};

  button->onClick.AddListener(member);
  button->onClick.AddListener(Delegate<>(listener, &Listener::OnClick));
  button->onClick.AddListener(lambda);
  Tap(at);
  // The same member was added twice and is called twice; adding does not drop duplicates.
  EXPECT_EQ(listener->calls, 2);
  EXPECT_EQ(lambdaCalls, 1);

  button->onClick.RemoveListener(member);                                         // one entry of the two
  button->onClick.RemoveListener(Delegate<>([&lambdaCalls] { ++lambdaCalls; }));  // another identity
  Tap(at);
  EXPECT_EQ(listener->calls, 3);
  EXPECT_EQ(lambdaCalls, 2);

  button->onClick.RemoveListener(lambda);
  Tap(at);
  EXPECT_EQ(listener->calls, 4);
  EXPECT_EQ(lambdaCalls, 2);

  GameObject::Destroy(listener->gameObject());
  engine_.Frame();
  Tap(at);  // the destroyed listener is skipped, not called
  // After RemoveListener one member entry was left; it no longer counts once its object is gone.
  EXPECT_EQ(button->onClick.ListenerCount(), 0u);

  button->onClick.AddListener(lambda);
  button->onClick.RemoveAllListeners();
  Tap(at);
  EXPECT_EQ(lambdaCalls, 2);
}

// The press scale multiplies the object's own scale, here 2 * 0.9 = 1.8, and the release brings
// back exactly what was there before.
TEST_F(ButtonTest, PressScaleShrinksWhileHeldOnlyWhenAsked) {
  GameObject* o = Box("button", {100, 100, 200, 100});
  auto* button = o->AddComponent<Button>();
  o->SetLocalScale({2, 2, 1});
  const Vector2 at{250, 200};

  Press(at);
  EXPECT_EQ(o->localScale(), (engine::Vector3{2, 2, 1})) << "off by default";
  Release(at);

  button->pressScale = 0.9f;
  Press(at);
  EXPECT_FLOAT_EQ(o->localScale().x, 1.8f);
  EXPECT_FLOAT_EQ(o->localScale().y, 1.8f);
  Release(at);
  EXPECT_EQ(o->localScale(), (engine::Vector3{2, 2, 1}));

  // Deactivating a held button must restore the scale by itself; otherwise it would come back
  // still shrunken. The release after it puts the pointer back up for the next step.
  Press(at);
  o->SetActive(false);  // the release never reaches it
  EXPECT_EQ(o->localScale(), (engine::Vector3{2, 2, 1}));
  Release(at);
  o->SetActive(true);

  // A button that takes no input gives no press feedback either, even with a press scale set.
  button->SetInteractable(false);
  Press(at);
  EXPECT_EQ(o->localScale(), (engine::Vector3{2, 2, 1}));
  Release(at);
}

// ---- Toggle ----

class ToggleTest : public WidgetTest {
 protected:
  // Makes a 100x100 toggle at height 100 with a 50x50 mark centred in it as the graphic that shows
  // the state. Its changes are noted in journal_ as "name:on" or "name:off", so the tests can
  // check both who was told and in which order.
  Toggle* MakeToggle(const std::string& name, float x) {
    GameObject* o = Box(name, {x, 100, 100, 100});
    auto* t = o->AddComponent<Toggle>();
    t->SetGraphic(Box(name + "Mark", {25, 25, 50, 50}, o)->GetComponent<Solid>());
    t->onValueChanged.AddListener(
        Delegate<bool>([this, name](bool on) { journal_.push_back(name + (on ? ":on" : ":off")); }));
    return t;
  }
  // Taken from the screen rect, so a tap lands in the middle of the toggle wherever it was placed.
  static Vector2 Centre(Toggle* t) {
    Rect r = engine::UiSystem::ScreenRectOf(t->gameObject());
    return r.center();
  }
  using Journal = std::vector<std::string>;
};

// Setting the value it already has is no change and is not reported. The silent setter still
// updates the state and the mark; it leaves out the notification alone.
TEST_F(ToggleTest, ListenersHearOnlyRealChanges) {
  Toggle* t = MakeToggle("t", 100);
  GameObject* mark = t->graphic()->gameObject();
  engine_.Frame();
  EXPECT_FALSE(mark->activeSelf());

  t->SetIsOn(true);
  t->SetIsOn(true);
  EXPECT_EQ(journal_, Journal{"t:on"});
  EXPECT_TRUE(mark->activeSelf());

  t->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(t->isOn());
  EXPECT_FALSE(mark->activeSelf());
  EXPECT_EQ(journal_, Journal{"t:on"});

  // The first tap turns it on and the second off again, which adds two entries to the one from
  // before.
  Tap(Centre(t));
  Tap(Centre(t));
  EXPECT_EQ(journal_, (Journal{"t:on", "t:on", "t:off"}));

  t->SetInteractable(false);
  Tap(Centre(t));
  EXPECT_FALSE(t->isOn());
  EXPECT_EQ(journal_.size(), 3u);
}

// A group may begin with none on, and joining turns none on. From the first one on, switching to
// another turns the old one off, and the last one cannot be turned off by a tap or by
// SetIsOn(false).
TEST_F(ToggleTest, GroupKeepsExactlyOneOn) {
  auto* group = GameObject::Create("group", canvas_)->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("a", 0);
  Toggle* b = MakeToggle("b", 200);
  Toggle* c = MakeToggle("c", 400);
  for (Toggle* t : {a, b, c}) t->SetGroup(group);
  EXPECT_FALSE(group->AnyTogglesOn());

  a->SetIsOn(true);
  Tap(Centre(b));
  EXPECT_EQ(journal_, (Journal{"a:on", "a:off", "b:on"})) << "the others hear off first";
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{b});
  EXPECT_FALSE(a->graphic()->gameObject()->activeSelf());

  journal_.clear();
  Tap(Centre(b));
  b->SetIsOn(false);
  EXPECT_TRUE(b->isOn()) << "the one on stays on";
  EXPECT_TRUE(journal_.empty());

  // The silent setter keeps to the one-on rule as well: b goes off without a word while c comes
  // on.
  c->SetIsOnWithoutNotify(true);
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{c});
  EXPECT_TRUE(journal_.empty());

  // This call is allowed to leave the group with none on, which SetIsOn(false) was not, and the
  // toggle that goes off is notified.
  group->SetAllTogglesOff();
  EXPECT_EQ(journal_, Journal{"c:off"});
  EXPECT_FALSE(group->AnyTogglesOn());
}

// With allowSwitchOff a second tap on the active toggle turns it off. The group still holds at
// most one: after a is on again, tapping b leaves b alone.
TEST_F(ToggleTest, GroupAllowingSwitchOffLetsTheLastOneGo) {
  auto* group = GameObject::Create("group", canvas_)->AddComponent<ToggleGroup>();
  group->allowSwitchOff = true;
  Toggle* a = MakeToggle("a", 0);
  Toggle* b = MakeToggle("b", 200);
  a->SetGroup(group);
  b->SetGroup(group);
  Tap(Centre(a));
  Tap(Centre(a));
  EXPECT_EQ(journal_, (Journal{"a:on", "a:off"}));
  EXPECT_FALSE(group->AnyTogglesOn());
  Tap(Centre(a));
  Tap(Centre(b));
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{b});
}

// Membership is what ties toggles together, so the test joins, leaves and destroys, and checks who
// still affects whom.
TEST_F(ToggleTest, MembershipFollowsSetGroupAndDestruction) {
  auto* group = GameObject::Create("group", canvas_)->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("a", 0);
  Toggle* b = MakeToggle("b", 200);
  Toggle* c = MakeToggle("c", 400);
  a->SetGroup(group);
  a->SetIsOn(true);
  // b is not yet in the group, so both are on here. The conflict is settled when b joins, in
  // favour of the newcomer.
  b->SetIsOn(true);
  b->SetGroup(group);  // joining while on
  EXPECT_FALSE(a->isOn());
  EXPECT_EQ(b->group(), group);

  b->SetGroup(nullptr);
  a->SetIsOn(true);
  EXPECT_TRUE(b->isOn()) << "no longer a member";

  c->SetGroup(group);
  // Turning c on switches a off, and b has left, so c is the one active member. Once it is
  // destroyed the group must report none instead of holding on to it.
  c->SetIsOn(true);
  GameObject::Destroy(c->gameObject());
  engine_.Frame();
  EXPECT_TRUE(group->ActiveToggles().empty());

  GameObject::Destroy(group->gameObject());
  engine_.Frame();
  // A toggle whose group was destroyed sees a null group, so it can be used on its own afterwards.
  EXPECT_EQ(a->group(), nullptr);
  a->SetIsOn(false);
  EXPECT_FALSE(a->isOn());
}

// ---- ScrollRect ----

// A scroll view of 400x600 at (100, 200), its viewport masking a 1500-high
// content of fifteen 100-high rows, each a button.
class ScrollRectTest : public WidgetTest {
 protected:
  // Fifteen rows of 100 make 1500 units of content. Under a 600-high viewport that leaves 900
  // units of travel, the largest vertical offset the tests expect.
  static constexpr float kRows = 15, kRowHeight = 100;

  ScrollRectTest() {
    view_ = Box("Scroll View", {100, 200, 400, 600});
    scroll_ = view_->AddComponent<ScrollRect>();
    scroll_->horizontal = false;
    // Inertia is off so that the content stops where the drag left it and offsets can be compared
    // exactly; the inertia test turns it on.
    scroll_->inertia = false;

    viewport_ = Holder("Viewport", view_);
    // Puts the viewport's local origin at its top left corner, where the content is anchored. A
    // zero local position of the content is then also a zero offset, which the normalized position
    // test depends on.
    viewport_->rectTransform()->SetPivot({0, 1});
    viewport_->AddComponent<engine::Mask>();

    content_ = GameObject::Create("Content", viewport_);
    engine::RectTransform* rt = content_->AddRectTransform();
    // The content hangs from the viewport's top edge and takes its width. With the pivot at the
    // top, the anchored y is the distance scrolled: 0 shows the first row, and 900 brings the last
    // row to the bottom edge.
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0, 1});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta({0, kRows * kRowHeight});
    for (int i = 0; i < kRows; ++i) {
      GameObject* row = Box("row" + std::to_string(i), {}, content_);
      engine::RectTransform* r = row->rectTransform();
      r->SetAnchors({0, 1}, {1, 1});
      r->SetPivot({0, 1});
      r->SetSizeDelta({0, kRowHeight});
      // Row i starts i * 100 below the content's top. With the viewport's top at 800 on screen,
      // row 1 covers 600..700 and row 6 begins at 200, right under the viewport.
      r->SetAnchoredPosition({0, -kRowHeight * i});
      row->GetComponent<Solid>()->SetColor({0, 1, 0, 1});
      CountClicks(row->AddComponent<Button>(), clicks_[i]);
    }
    scroll_->content = content_;
    scroll_->viewport = viewport_;
    engine_.Frame();
  }

  Vector2 Offset() const { return content_->rectTransform()->anchoredPosition(); }

  GameObject *view_, *viewport_, *content_;
  ScrollRect* scroll_;
  int clicks_[15] = {};
};

// The offset is measured from the press, not from the last move: 600 - 400 gives 200, and moving
// back to 550 gives 150. Sideways movement is dropped because horizontal is off.
TEST_F(ScrollRectTest, DragMovesContentWithThePointerWithinClamps) {
  Press({300, 400});
  MoveTo({330, 600});
  EXPECT_EQ(Offset(), (Vector2{0, 200})) << "vertical only, by the whole way from the press";
  MoveTo({300, 550});
  EXPECT_EQ(Offset(), (Vector2{0, 150}));
  // 2000 units past the press, held at the 900 units of travel there are.
  MoveTo({300, 2400});
  EXPECT_EQ(Offset(), (Vector2{0, 900})) << "the content's bottom meets the viewport's";
  Release({300, 2400});
  EXPECT_EQ(scroll_->verticalNormalizedPosition(), 0);

  Press({300, 300});
  MoveTo({300, 2400});
  EXPECT_EQ(Offset(), (Vector2{0, 900}));
  MoveTo({300, -3000});
  EXPECT_EQ(Offset(), (Vector2{0, 0})) << "the content's top meets the viewport's";
  Release({300, -3000});
  EXPECT_EQ(scroll_->verticalNormalizedPosition(), 1);
}

// At half scale 100 screen pixels are 200 canvas units, so the content keeps up with the pointer
// on a smaller screen.
TEST_F(ScrollRectTest, DragIsMeasuredInCanvasUnits) {
  engine_.SetScreenSize(360, 640);  // scale factor 0.5
  engine_.Frame();
  Press({150, 200});
  MoveTo({150, 300});
  EXPECT_EQ(Offset(), (Vector2{0, 200}));
  Release({150, 300});
}

TEST_F(ScrollRectTest, NormalizedPositionsReadAndSet) {
  EXPECT_EQ(scroll_->verticalNormalizedPosition(), 1) << "starts at the top";
  struct Case {
    float set;
    float offset, read;
  };
  // A position n stands for an offset of (1 - n) * 900, so 0.25 gives 675. Values outside 0..1 are
  // clamped, and what is read back is the clamped value.
  for (Case c :
       {Case{0, 900, 0}, Case{0.25f, 675, 0.25f}, Case{1, 0, 1}, Case{-1, 900, 0}, Case{1.5f, 0, 1}}) {
    SCOPED_TRACE(c.set);
    scroll_->SetVerticalNormalizedPosition(c.set);
    EXPECT_FLOAT_EQ(Offset().y, c.offset);
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), c.read);
  }

  scroll_->horizontal = true;
  content_->rectTransform()->SetSizeDelta({600, kRows * kRowHeight});  // 1000 wide
  scroll_->SetNormalizedPosition({1, 0.5f});
  // The content is now 400 + 600 = 1000 wide, which leaves 600 units of sideways travel. Scrolling
  // right moves the content left, so the x offset is negative while y counts up.
  EXPECT_EQ(Offset(), (Vector2{-600, 450}));
  EXPECT_EQ(scroll_->normalizedPosition(), (Vector2{1, 0.5f}));
  scroll_->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(Offset().x, -300);

  // The game scrolls back to the start by zeroing the local position.
  content_->SetLocalPosition({0, 0, 0});
  EXPECT_EQ(scroll_->normalizedPosition(), (Vector2{0, 1}));
}

// Content of 300 fits into the 600-high viewport and has no travel, so drags in both directions
// and a set position of 0 must all leave it at the top.
TEST_F(ScrollRectTest, ShortContentStaysAtTheTop) {
  content_->rectTransform()->SetSizeDelta({0, 300});
  Press({300, 400});
  MoveTo({300, 600});
  EXPECT_EQ(Offset(), (Vector2{0, 0}));
  MoveTo({300, 200});
  EXPECT_EQ(Offset(), (Vector2{0, 0}));
  Release({300, 200});
  scroll_->SetVerticalNormalizedPosition(0);
  EXPECT_EQ(Offset(), (Vector2{0, 0}));
}

// The scroll starts at the full 900. After the content shrinks to 800 there are 200 units of
// travel, and the next frame brings the offset back to that. A gap above the content is closed in
// the same way.
TEST_F(ScrollRectTest, ContentMovedOrShrunkByTheGameIsPulledBackIntoView) {
  scroll_->SetVerticalNormalizedPosition(0);
  content_->rectTransform()->SetSizeDelta({0, 800});
  engine_.Frame();
  EXPECT_EQ(Offset(), (Vector2{0, 200}));
  content_->rectTransform()->SetAnchoredPosition({0, -50});
  engine_.Frame();
  EXPECT_EQ(Offset(), (Vector2{0, 0}));

  // Without the movement limit the same gap is left alone.
  scroll_->movementType = ScrollRect::MovementType::Unrestricted;
  content_->rectTransform()->SetAnchoredPosition({0, -50});
  engine_.Frame();
  EXPECT_EQ(Offset(), (Vector2{0, -50}));
}

TEST_F(ScrollRectTest, ValueChangedRunsInFramesWhereTheContentMoved) {
  std::vector<Vector2> heard;
  scroll_->onValueChanged.AddListener(Delegate<Vector2>([&heard](Vector2 p) { heard.push_back(p); }));
  engine_.RunFrames(3);
  EXPECT_TRUE(heard.empty());

  Press({300, 300});
  MoveTo({300, 750});
  // The second move goes to the same point, so the content stays where it is and the listener is
  // not called again.
  MoveTo({300, 750});
  ASSERT_EQ(heard.size(), 1u);
  // The pointer moved 450 of 900 units, so the listener hears 1 - 0.5 = 0.5.
  EXPECT_FLOAT_EQ(heard[0].y, 1 - 450.0f / 900);
  Release({300, 750});

  scroll_->SetVerticalNormalizedPosition(0);
  EXPECT_EQ(heard.size(), 1u) << "told in the late step";
  engine_.Frame();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].y, 0);
}

// The first case has plenty of room to glide. The second starts at 700 and drags 3 * 60 = 180
// further to 880, so its glide has 20 units left and must end inside the limit of 900.
TEST_F(ScrollRectTest, InertiaGlidesOnAfterReleaseAndStopsInBounds) {
  struct Case {
    float startOffset, stepPixels;
  };
  for (Case c : {Case{0, 40}, Case{700, 60}}) {
    SCOPED_TRACE(c.startOffset);
    scroll_->inertia = true;
    content_->rectTransform()->SetAnchoredPosition({0, c.startOffset});
    engine_.Frame();
    Press({300, 300});
    for (int i = 1; i <= 3; ++i) MoveTo({300, 300 + c.stepPixels * i});
    float released = Offset().y;
    Release({300, 300 + c.stepPixels * 3});
    EXPECT_GT(Offset().y, released) << "still moving after the release";
    // The cap of 600 frames keeps a glide that does not end from hanging the test; the check after
    // the loop then fails.
    for (int i = 0; i < 600 && (scroll_->velocity().y != 0); ++i) engine_.Frame();
    EXPECT_EQ(scroll_->velocity().y, 0);
    float rest = Offset().y;
    EXPECT_GT(rest, released);
    EXPECT_LE(rest, 900);
    engine_.RunFrames(3);
    EXPECT_EQ(Offset().y, rest);
  }

  scroll_->inertia = false;
  content_->rectTransform()->SetAnchoredPosition({0, 0});
  Press({300, 300});
  for (int i = 1; i <= 3; ++i) MoveTo({300, 300 + 40.0f * i});
  Release({300, 420});
  engine_.RunFrames(3);
  // Without inertia the content rests where the drag left it, 3 * 40 = 120.
  EXPECT_EQ(Offset().y, 120);
}

// The wheel over a row scrolls the list, a notch a step, within the clamps;
// over nothing of the list it does nothing.
TEST_F(ScrollRectTest, TheWheelScrollsTheListUnderThePointer) {
  // One notch is worth 90 units here: 180 + 90 = 270 down the list and 180 - 2 * 90 = 0 up. Twenty
  // notches would reach 1980 and are held at 900. The last pointer is left of the view's edge at
  // 100.
  const struct {
    Vector2 pointer, notches;
    float offset;  // after the wheel, from an offset of 180
  } cases[] = {
      {{300, 650}, {0, -1}, 270},                              // towards the user: further down the list
      {{300, 650}, {0, 2}, 0},                                 // away: up, held at the top
      {{300, 650}, {0, -20}, 900}, {{300, 650}, {3, 0}, 180},  // the list does not scroll sideways
      {{50, 650}, {0, -1}, 180},                               // beside the scroll view
  };
  for (const auto& c : cases) {
    content_->rectTransform()->SetAnchoredPosition({0, 180});
    MoveTo(c.pointer);
    engine_.GetInput().Scroll(c.notches);
    engine_.Frame();
    EXPECT_EQ(Offset(), (Vector2{0, c.offset})) << c.pointer.x << " " << c.notches.y;
  }
}

TEST_F(ScrollRectTest, RowsArePressedUnlessThePressBecomesADrag) {
  const Vector2 row1{300, 650};
  Tap(row1);
  EXPECT_EQ(clicks_[1], 1);

  Press(row1);
  MoveTo({300, 655});  // within the drag threshold
  Release({300, 655});
  EXPECT_EQ(clicks_[1], 2);

  // The content follows the pointer, so row 1 is still under it at the release. What rules out the
  // click is that the press became a drag.
  Press(row1);
  MoveTo({300, 750});
  MoveTo(row1 + Vector2{0, 100});
  Release(row1 + Vector2{0, 100});
  EXPECT_EQ(Offset(), (Vector2{0, 100}));
  EXPECT_EQ(clicks_[1], 2) << "a drag is no click";
  EXPECT_EQ(clicks_[0], 0);
}

TEST_F(ScrollRectTest, ContentOutsideTheViewportIsClippedAndCannotBePressed) {
  // Row 6 lies just below the viewport, from y 100 to 200.
  GameObject* row6 = content_->FindChild("row6");
  const Rect viewport = engine::UiSystem::ScreenRectOf(viewport_);
  bool listed = false;
  // A row outside the viewport is still listed, with the viewport as its clip rectangle. It is the
  // clip that hides it, so the test compares the two rectangles.
  for (const auto& d : engine_.Ui().VisibleGraphics()) {
    if (d.graphic->gameObject() != row6) continue;
    listed = true;
    ASSERT_TRUE(d.clip.has_value());
    EXPECT_EQ(*d.clip, viewport);
    EXPECT_LE(d.screenRect.yMax(), d.clip->y);
  }
  EXPECT_TRUE(listed);
  Tap({300, 150});
  EXPECT_EQ(clicks_[6], 0);

  auto renderer = engine::SdlRenderer::Offscreen(360, 640);  // scale factor 0.5
  ASSERT_TRUE(renderer);
  engine_.SetRenderer(renderer.get());
  engine_.Frame();
  EXPECT_NE(renderer->PixelAt(150, 640 - 75), kGreenPixel) << "row 6, below the viewport";
  // At half scale a height of 275 on screen is 550 canvas units, inside row 2, which covers
  // 500..600; 75 above is 150, inside row 6.
  EXPECT_EQ(renderer->PixelAt(150, 640 - 275), kGreenPixel) << "row 2, inside";

  // Scrolls by 100 units, one row, which lifts row 6 to 200..300, the lowest place in the
  // viewport.
  scroll_->SetVerticalNormalizedPosition(1 - 100.0f / 900);
  engine_.Frame();
  EXPECT_EQ(renderer->PixelAt(150, 640 - 125), kGreenPixel) << "row 6, scrolled into view";
  // Without the renderer the tap below is in full-size units again, where a height of 250 falls
  // inside row 6.
  engine_.SetRenderer(nullptr);
  engine_.Frame();
  Tap({300, 250});
  EXPECT_EQ(clicks_[6], 1);
}

}  // namespace
