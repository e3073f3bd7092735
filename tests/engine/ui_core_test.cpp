/*
 * Drives a real engine frame by frame and checks what its UI layer does with layout, canvas
 * scaling, raycasts, masks, drawing and pointer events. The fixture builds a scaled canvas on a
 * 720x1280 screen, and tests put panels on it in reference pixels. Panels made through the fixture
 * write their events to one shared journal, so a test can compare the exact order across objects.
 * Positions, hits and draws are read after a frame has run, because that is when layout happens.
 * Draw counts come from a stub renderer attached for the length of a test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <span>

#include "engine/game_object.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "engine_fixture.h"
#include "ui_test_support.h"

using engine::GameObject;
using engine::Rect;
using engine::Vector2;

namespace {

// A solid rectangle that records the pointer events it receives.
struct Panel : engine::Graphic,
               engine::IPointerDownHandler,
               engine::IPointerUpHandler,
               engine::IPointerClickHandler,
               engine::IPointerEnterHandler,
               engine::IPointerExitHandler,
               engine::IDragHandler {
  // Not owned. It stays null for a panel added without AddPanel, such as "cover" below, and such a
  // panel records nothing.
  std::vector<std::string>* journal = nullptr;
  void PopulateMesh(engine::UiMesh& mesh) override { mesh.AddRect(rectTransform()->rect(), color()); }
  // Writes entries like "a.down": the object's name, a dot, then the event.
  void Note(const char* what) {
    if (journal) journal->push_back(gameObject()->name() + "." + what);
  }
  void OnPointerDown(engine::PointerEventData&) override { Note("down"); }
  void OnPointerUp(engine::PointerEventData&) override { Note("up"); }
  void OnPointerClick(engine::PointerEventData&) override { Note("click"); }
  void OnPointerEnter(engine::PointerEventData&) override { Note("enter"); }
  void OnPointerExit(engine::PointerEventData&) override { Note("exit"); }
  void OnDrag(engine::PointerEventData&) override { Note("drag"); }
};

class UiCoreTest : public EngineTest {
 protected:
  UiCoreTest() {
    // The size equals the one at which CanvasScaler yields a scale of 1, so one reference pixel is
    // one screen pixel and tests can use the same numbers for panel rects and pointer positions.
    engine_.SetScreenSize(720, 1280);
    canvas_ = GameObject::Create("Canvas");
    canvas_->AddComponent<engine::Canvas>();
    canvas_->AddComponent<engine::CanvasScaler>();
  }

  // A panel of the given rect, in reference pixels from the lower left.
  Panel* AddPanel(const std::string& name, Rect r, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent ? parent : canvas_);
    PlaceRect(o, r);
    auto* p = o->AddComponent<Panel>();
    p->journal = &journal_;
    return p;
  }

  // Returns the first hit, which the tests take to be the topmost one, or null when nothing is
  // under the point. It runs a frame itself, so callers may change objects right before calling
  // it.
  GameObject* TopHit(Vector2 point) {
    engine_.Frame();  // layout
    auto hits = engine_.Ui().Raycast(point);
    return hits.empty() ? nullptr : hits.front().object;
  }

  // Press and release arrive with no frame between them, so the input must keep both for the
  // frames that follow. The pointer stays at this point afterwards, which affects later enter and
  // exit events.
  void Click(Vector2 at) {
    engine_.GetInput().PressPointer(at);
    engine_.GetInput().ReleasePointer(at);
    engine_.RunFrames(2);
  }

  GameObject* canvas_;
};

TEST_F(UiCoreTest, AnchoredPositionAndLocalPositionAgree) {
  GameObject* parent = GameObject::Create("parent", canvas_);
  engine::RectTransform* prt = parent->AddRectTransform();
  prt->SetSizeDelta({400, 200});
  prt->SetPivot({0.5f, 0.5f});
  GameObject* child = GameObject::Create("child", parent);
  engine::RectTransform* rt = child->AddRectTransform();

  // Anchored to the parent's top-right corner, pivot at the child's own top right.
  rt->SetAnchors({1, 1}, {1, 1});
  // With the pivot on the anchored corner, the child's own size has no effect on the positions
  // expected below.
  rt->SetPivot({1, 1});
  rt->SetSizeDelta({50, 20});
  rt->SetAnchoredPosition({-10, -5});
  // The parent's pivot is its centre, so its top-right corner is at (200, 100); adding (-10, -5)
  // gives (190, 95).
  EXPECT_EQ(child->localPosition(), (engine::Vector3{190, 95, 0}));

  // Resizing the parent keeps the child at its corner.
  prt->SetSizeDelta({600, 300});
  EXPECT_EQ(child->localPosition(), (engine::Vector3{290, 145, 0}));

  child->SetLocalPosition({0, 0, 3});
  // Setting the local position works back to the anchored one: the corner is now at (300, 150), so
  // the origin lies (-300, -150) from it. The depth is kept apart from this.
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{-300, -150}));
  EXPECT_EQ(child->localPosition().z, 3);

  // Stretched anchors take their size from the parent.
  rt->SetAnchors({0, 0}, {1, 0.5f});
  rt->SetSizeDelta({-20, 10});
  // The anchors span the full 600 of width and half of the 300 of height, so the size is 600 - 20
  // by 150 + 10.
  EXPECT_EQ(rt->size(), (Vector2{580, 160}));
  rt->SetSize({100, 100});
  // SetSize solves for the delta instead: 100 - 600 and 100 - 150.
  EXPECT_EQ(rt->sizeDelta(), (Vector2{-500, -50}));
}

TEST_F(UiCoreTest, CanvasScalerMatchesWidthHeightOrBetween) {
  // Needs no canvas or object, since ScaleFor works from the size passed in. Match 0 follows the
  // width and 1 the height. In the last case the ratios 2 and 0.5 must cancel to 1, which a plain
  // average, 1.25, would not do.
  engine::CanvasScaler scaler;
  struct Case {
    int w, h;
    float match, scale;
  } cases[] = {
      {720, 1280, 0, 1},  {360, 640, 0, 0.5f}, {360, 640, 1, 0.5f},
      {1440, 1280, 0, 2}, {1440, 1280, 1, 1},  {1440, 640, 0.5f, 1},  // twice as wide, half as high
  };
  for (const Case& c : cases) {
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ScaleFor(c.w, c.h), c.scale, 1e-5) << c.w << "x" << c.h << " match " << c.match;
  }
}

TEST_F(UiCoreTest, ScreenCanvasMapsReferencePixelsOntoTheScreen) {
  engine_.SetScreenSize(360, 640);
  Panel* p = AddPanel("p", {100, 100, 100, 100});
  engine_.Frame();
  // The screen is half the reference size both ways, so position and size are both halved.
  EXPECT_EQ(engine::UiSystem::ScreenRectOf(p->gameObject()), (Rect{50, 50, 50, 50}));
}

TEST_F(UiCoreTest, RaycastFindsTheTopmostTarget) {
  AddPanel("below", {0, 0, 200, 200});
  Panel* above = AddPanel("above", {50, 50, 100, 100});
  EXPECT_EQ(TopHit({100, 100}), above->gameObject());
  EXPECT_EQ(TopHit({10, 10})->name(), "below");
  EXPECT_EQ(TopHit({300, 300}), nullptr);

  // A canvas with a higher sorting order is drawn, and hit, over the other.
  GameObject* front = GameObject::Create("front");
  front->AddComponent<engine::Canvas>()->sortingOrder = 5;
  GameObject* cover = GameObject::Create("cover", front);
  cover->AddRectTransform()->SetAnchors({0, 0}, {1, 1});
  // A zero delta on fully stretched anchors makes the cover exactly as large as its canvas.
  cover->rectTransform()->SetSizeDelta({0, 0});
  cover->AddComponent<Panel>();
  EXPECT_EQ(TopHit({100, 100}), cover);
}

TEST_F(UiCoreTest, RaycastSkipsWhatCannotBeHit) {
  struct Case {
    const char* what;
    std::function<void(Panel*)> change;
  } cases[] = {
      {"inactive", [](Panel* p) { p->gameObject()->SetActive(false); }},
      {"zero scale",
       [](Panel* p) {
         p->gameObject()->SetLocalScale({0, 0, 0});
       }},
      {"no raycast target", [](Panel* p) { p->SetRaycastTarget(false); }},
      {"disabled", [](Panel* p) { p->SetEnabled(false); }},
      {"group not blocking",
       [](Panel* p) { p->gameObject()->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false; }},
  };
  AddPanel("below", {0, 0, 200, 200});
  for (const Case& c : cases) {
    Panel* top = AddPanel("top", {50, 50, 100, 100});
    // Proves the panel was hittable before the change, so the fall-through to "below" can only
    // come from the change.
    EXPECT_EQ(TopHit({100, 100}), top->gameObject());
    c.change(top);
    EXPECT_EQ(TopHit({100, 100})->name(), "below") << c.what;
    // Every case must start with "below" alone, or a leftover panel could take the next case's
    // hits.
    GameObject::Destroy(top->gameObject());
    engine_.Frame();
  }
}

TEST_F(UiCoreTest, InvisibleGroupStillBlocksRaycasts) {
  AddPanel("below", {0, 0, 200, 200});
  Panel* splash = AddPanel("splash", {0, 0, 200, 200});
  splash->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0;
  EXPECT_EQ(TopHit({100, 100}), splash->gameObject());
  auto drawn = engine_.Ui().VisibleGraphics();
  // An assert rather than an expect, because the next line indexes the first element.
  ASSERT_EQ(drawn.size(), 1u);  // not drawn, though
  EXPECT_EQ(drawn[0].graphic->gameObject()->name(), "below");
}

TEST_F(UiCoreTest, MaskClipsDrawingAndHits) {
  Panel* viewport = AddPanel("viewport", {0, 0, 100, 100});
  viewport->gameObject()->AddComponent<engine::Mask>();
  Panel* inside = AddPanel("item", {50, 50, 200, 200}, viewport->gameObject());
  EXPECT_EQ(TopHit({80, 80}), inside->gameObject());
  // The item reaches to 250, so this point is within its rect and only the mask keeps it from
  // being hit.
  EXPECT_EQ(TopHit({150, 150}), nullptr);  // outside the mask
  for (const auto& d : engine_.Ui().VisibleGraphics()) {
    if (d.graphic != inside) continue;
    EXPECT_EQ(d.clip, (Rect{0, 0, 100, 100}));
  }
}

// Counts the draws handed to it.
class DrawCounter final : public engine::Renderer {
 public:
  int Width() const override { return 720; }
  int Height() const override { return 1280; }
  void BeginFrame(engine::Color) override {}
  void SetClip(const std::optional<engine::PixelRect>&) override {}
  // Ignores the geometry and counts calls. The tests read one call as one graphic, so merging
  // graphics into shared calls would change their expected numbers.
  void DrawTriangles(const engine::Texture*, std::span<const engine::Vertex>, std::span<const int>) override {
    ++draws;
  }
  void EndFrame() override {}
  bool SaveSnapshot(const std::string&) override { return false; }
  int UploadCount() const override { return 0; }
  int draws = 0;
};

TEST_F(UiCoreTest, WhatAMaskHidesOrTheScreenLeavesOutIsNotDrawn) {
  Panel* viewport = AddPanel("viewport", {0, 0, 100, 100});
  viewport->gameObject()->AddComponent<engine::Mask>();
  AddPanel("inside", {10, 10, 20, 20}, viewport->gameObject());
  AddPanel("edge", {90, 90, 40, 40}, viewport->gameObject());
  // Starts 1.5 pixels over the mask's top edge at 100, a near miss that must still be dropped, as
  // "offScreen" is at 2 pixels past the screen's right edge. "edge" and "screenEdge" overlap their
  // bounds by 10 pixels or more and stay.
  AddPanel("above", {0, 101.5f, 50, 50}, viewport->gameObject());
  AddPanel("right", {300, 0, 50, 50}, viewport->gameObject());
  AddPanel("offScreen", {722, 0, 50, 50});
  AddPanel("screenEdge", {700, 1270, 50, 50});
  DrawCounter screen;
  engine_.SetRenderer(&screen);
  engine_.Frame();
  EXPECT_EQ(screen.draws, 4);  // the viewport, inside, edge and screenEdge
  // The engine belongs to the fixture and outlives this local renderer, so the pointer has to be
  // cleared before the test returns.
  engine_.SetRenderer(nullptr);
}

TEST_F(UiCoreTest, AGraphicWhollyTransparentIsNotDrawn) {
  struct Case {
    const char* what;
    engine::Color color, tint;
    int draws;
  };
  // Zero alpha in either the colour or the tint is enough to drop the draw, while an alpha of 0.01
  // still counts as visible.
  const Case cases[] = {{"seen", {1, 1, 1, 1}, {1, 1, 1, 1}, 1},
                        {"faint", {0, 0, 0, 0.01f}, {1, 1, 1, 1}, 1},
                        {"clear colour", {0, 0, 0, 0}, {1, 1, 1, 1}, 0},
                        {"clear tint", {1, 1, 1, 1}, {1, 1, 1, 0}, 0}};
  Panel* panel = AddPanel("panel", {10, 10, 100, 100});
  DrawCounter screen;
  engine_.SetRenderer(&screen);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panel->SetColor(c.color);
    panel->SetTint(c.tint);
    // The counter adds up over frames, so it restarts for each case.
    screen.draws = 0;
    engine_.Frame();
    EXPECT_EQ(screen.draws, c.draws);
  }
  engine_.SetRenderer(nullptr);
}

TEST_F(UiCoreTest, PointerEventsFollowThePress) {
  Panel* a = AddPanel("a", {0, 0, 100, 100});
  AddPanel("b", {200, 0, 100, 100});
  engine_.Frame();
  Click({50, 50});
  EXPECT_EQ(journal_, (std::vector<std::string>{"a.enter", "a.down", "a.up", "a.click"}));

  // Released elsewhere: the up still goes to the pressed object; no click.
  journal_.clear();
  engine_.GetInput().PressPointer({50, 50});
  engine_.Frame();
  engine_.GetInput().ReleasePointer({250, 50});
  engine_.Frame();
  // No second "a.enter", as the pointer was still over a from the click. The hover change to b is
  // reported before the release.
  EXPECT_EQ(journal_, (std::vector<std::string>{"a.down", "a.exit", "b.enter", "a.up"}));

  // Moving far while pressed is a drag, and a drag is not a click.
  journal_.clear();
  engine_.GetInput().PressPointer({10, 10});
  engine_.Frame();
  engine_.GetInput().MovePointer({60, 10});
  engine_.Frame();
  engine_.GetInput().ReleasePointer({60, 10});
  engine_.Frame();
  // The pointer starts over b, where the last release left it, hence the exit and enter first. The
  // 50 pixel move ends inside a, so the missing click is due to the drag and not to leaving the
  // panel.
  EXPECT_EQ(journal_, (std::vector<std::string>{"b.exit", "a.enter", "a.down", "a.drag", "a.up"}));
  (void)a;
}

TEST_F(UiCoreTest, EventsBubbleToTheFirstHandlerAbove) {
  Panel* parent = AddPanel("parent", {0, 0, 200, 200});
  // A plain graphic child with no handlers of its own.
  struct Plain : engine::Graphic {
    void PopulateMesh(engine::UiMesh& m) override { m.AddRect(rectTransform()->rect(), color()); }
  };
  GameObject* child = GameObject::Create("child", parent->gameObject());
  // Sits centred in the parent by default, covering 75 to 125 both ways, so the click at (100,
  // 100) lands on the child and not directly on the parent.
  child->AddRectTransform()->SetSizeDelta({50, 50});
  child->AddComponent<Plain>();
  engine_.Frame();
  Click({100, 100});
  EXPECT_EQ(journal_, (std::vector<std::string>{"parent.enter", "parent.down", "parent.up", "parent.click"}));
}

}  // namespace
