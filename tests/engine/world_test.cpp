/*
 * Checks the 3D side of the engine as one chain: a tilted camera maps between world and screen,
 * rays from it hit box colliders, pointer events reach the objects hit, and sprites and world
 * canvases are drawn where the camera puts them. The fixtures share builders for cameras, boxes
 * and a fifteen-cell board, and later sections lean on the mapping that the camera tests
 * establish. Pointer tests queue input and step single frames, comparing the journal of calls;
 * drawing tests read pixels from a 200x200 frame. The closing tests build models and boards from
 * templates and fit the view to different screen sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/game_object.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/world/camera.h"
#include "engine/world/collider.h"
#include "engine/world/model.h"
#include "engine/world/physics.h"
#include "engine/world/sprite_renderer.h"
#include "engine_fixture.h"
#include "ui_test_support.h"

namespace {

using engine::BoxCollider;
using engine::Camera;
using engine::Color;
using engine::GameObject;
using engine::Physics;
using engine::PointerEventData;
using engine::Ray;
using engine::SpriteRenderer;
using engine::Texture;
using engine::Vector2;
using engine::Vector3;

constexpr float kTilt = 50;  // degrees the camera looks down
// A layer's mask is one bit shifted by its number: 1 << 9 = 512 and 1 << 10 = 1024. The two lines
// have to change together.
constexpr int kBoardLayer = 9, kSceneryLayer = 10;
constexpr int kBoardMask = 512, kSceneryMask = 1024;

// Follows the ray to where y is 0: from a height of 20 straight down, the distance is -20 / -1 =
// 20. The ray must not be level, since that would divide by zero.
Vector3 OnGround(const Ray& ray) { return ray.GetPoint(-ray.origin.y / ray.direction.y); }

void ExpectNear(Vector3 got, Vector3 want, float eps = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

class WorldTest : public EngineTest {
 protected:
  // The defaults are what most tests build on: at the origin, looking down by kTilt, 40 pixels to
  // a world unit.
  Camera* MakeCamera(Vector3 position = {}, Vector3 euler = {kTilt, 0, 0}, float pixelsPerUnit = 40) {
    GameObject* o = GameObject::Create("Main Camera");
    o->SetLocalPosition(position);
    o->SetLocalEulerAngles(euler);
    auto* camera = o->AddComponent<Camera>();
    camera->pixelsPerUnit = pixelsPerUnit;
    return camera;
  }

  static BoxCollider* AddBox(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
    GameObject* o = GameObject::Create(name);
    o->SetLocalPosition(position);
    o->SetLayer(layer);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    return box;
  }

  // The own board: cells "grid1".."grid15" in rows of five at z -12, -8,
  // -4, flat boxes whose tops are the ground.
  static std::vector<GameObject*> MakeBoard() {
    std::vector<GameObject*> cells;
    const float rows[] = {-12, -8, -4};
    for (int i = 0; i < 15; ++i) {
      // The column comes from i % 5 and the row from i / 5. For i = 7 this gives "grid8" at x = -6
      // + 3 * 2 = 0 and z = -8, the middle cell.
      BoxCollider* box = AddBox("grid" + std::to_string(i + 1), {-6.0f + 3 * (i % 5), 0, rows[i / 5]},
                                {2.8f, 0.2f, 3.8f}, kBoardLayer);
      // The box is 0.2 high, so lowering its centre by 0.1 puts its top at y 0. Points on the
      // ground are then points on the cells.
      box->center = {0, -0.1f, 0};
      cells.push_back(box->gameObject());
    }
    return cells;
  }
};

// ---- Camera -------------------------------------------------------------

struct CameraSetup {
  const char* what;
  Vector3 position, euler;
  float pixelsPerUnit, scale;
};

// The third setup is the origin view moved back along its own line of sight: at 50 degrees a rise
// of 20 needs 20 / tan(50) = 16.78 backwards. The others vary position, zoom and tilt.
const CameraSetup kCameras[] = {
    {"tilted at the origin", {0, 0, 0}, {kTilt, 0, 0}, 40, 1},
    {"panned over the own board", {6, 0, -8}, {kTilt, 0, 0}, 40, 1},
    {"placed up and back along its view", {0, 20, -16.78f}, {kTilt, 0, 0}, 40, 1},
    {"zoomed by its scale", {1, 0, 2}, {kTilt, 0, 0}, 40, 2},
    {"straight down", {0, 0, 0}, {90, 0, 0}, 25, 1},
};

class WorldCameraTest : public WorldTest {
 protected:
  Camera* Make(const CameraSetup& s) {
    Camera* c = MakeCamera(s.position, s.euler, s.pixelsPerUnit);
    // The zoom is the object's scale, set evenly on all axes, and it multiplies pixelsPerUnit.
    c->gameObject()->SetLocalScale({s.scale, s.scale, s.scale});
    return c;
  }
};

TEST_F(WorldCameraTest, ProjectsFarRowsUpTheScreenAndForeshortensHeight) {
  struct Case {
    Vector3 world;
    Vector2 screen;  // on the 720x1280 screen
  };
  // Seen from 50 degrees, a unit of ground depth is 40 * sin(50), about 30.6 pixels up the screen,
  // and a unit of height is 40 * cos(50), about 25.7.
  const float up = 40 * std::sin(kTilt * engine::kDeg2Rad), lift = 40 * std::cos(kTilt * engine::kDeg2Rad);
  const Case cases[] = {
      {{0, 0, 0}, {360, 640}},
      {{3, 0, 0}, {480, 640}},
      {{-6, 0, 0}, {120, 640}},
      {{0, 0, 10}, {360, 640 + 10 * up}},
      {{0, 0, -12}, {360, 640 - 12 * up}},
      {{0, 2, 0}, {360, 640 + 2 * lift}},
  };
  Camera* camera = MakeCamera();
  for (const Case& c : cases) {
    Vector2 got = camera->WorldToScreenPoint(c.world);
    EXPECT_NEAR(got.x, c.screen.x, 1e-3f) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(got.y, c.screen.y, 1e-3f) << c.world.x << "," << c.world.y << "," << c.world.z;
  }

  // Panning moves the focus to the middle; scale zooms.
  camera->gameObject()->SetLocalPosition({3, 0, 0});
  camera->gameObject()->SetLocalScale({2, 2, 2});
  // The point is 1 unit right of the new focus, and 40 pixels at scale 2 make 80.
  Vector2 p = camera->WorldToScreenPoint({4, 0, 0});
  EXPECT_NEAR(p.x, 360 + 80, 1e-3f);
  EXPECT_NEAR(p.y, 640, 1e-3f);
}

// Goes both ways for each camera, ground to screen to ground and screen to ground to screen, so an
// error in either mapping shows up. The first tolerance is in world units and the second in
// pixels.
TEST_F(WorldCameraTest, ScreenAndGroundRoundTripExactly) {
  const Vector3 ground[] = {{0, 0, 0}, {-6, 0, -12}, {6, 0, -4}, {3, 0, 12}, {-3, 0, 8}, {0.37f, 0, -7.1f}};
  const Vector2 screen[] = {{0, 0}, {360, 640}, {719, 1279}, {100, 900}, {655.5f, 12.25f}};
  for (const CameraSetup& s : kCameras) {
    SCOPED_TRACE(s.what);
    Camera* camera = Make(s);
    for (Vector3 p : ground)
      ExpectNear(OnGround(camera->ScreenPointToRay(camera->WorldToScreenPoint(p))), p, 2e-3f);
    for (Vector2 q : screen) {
      Vector2 back = camera->WorldToScreenPoint(OnGround(camera->ScreenPointToRay(q)));
      EXPECT_NEAR(back.x, q.x, 2e-2f);
      EXPECT_NEAR(back.y, q.y, 2e-2f);
    }
    // Removes the camera and runs a frame before the next setup creates its own.
    GameObject::Destroy(camera->gameObject());
    engine_.RunFrames(1);
  }
}

// A raised box is hit where it is drawn, not where the ground below that
// screen point lies.
TEST_F(WorldCameraTest, RayHitsARaisedBoxWhereItIsDrawn) {
  Camera* camera = MakeCamera({0, 0, -8});
  BoxCollider* raised = AddBox("crate", {3, 2, -8}, {1, 1, 1});
  Vector2 drawn = camera->WorldToScreenPoint({3, 2, -8});
  // The ground cell that a flat reading of that screen point would give.
  Vector3 below = OnGround(camera->ScreenPointToRay(drawn));
  // This box lies on the same ray as the crate but farther along, so the first cast must prefer
  // the crate, and the second, with the crate disabled, must reach the cell.
  BoxCollider* cell = AddBox("grid", below, {1, 0.2f, 1});

  auto hit = Physics::Raycast(camera->ScreenPointToRay(drawn));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, raised);
  // The hit is on the crate's surface, not at its centre, yet both lie on one ray and so share a
  // screen point.
  Vector2 seen = camera->WorldToScreenPoint(hit->point);
  EXPECT_NEAR(seen.x, drawn.x, 1e-2f);
  EXPECT_NEAR(seen.y, drawn.y, 1e-2f);

  raised->SetEnabled(false);
  hit = Physics::Raycast(camera->ScreenPointToRay(drawn));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, cell);
}

TEST_F(WorldCameraTest, DepthGrowsAwayAndMainIsTheFirstEnabled) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera();
  Camera* second = MakeCamera({0, 0, 5});
  EXPECT_LT(first->Depth({0, 0, -12}), first->Depth({0, 0, 12}));
  EXPECT_LT(first->Depth({0, 2, 0}), first->Depth({0, 0, 0})) << "what stands up is nearer";

  // The main camera follows the current state: it changes when an object is deactivated, when a
  // component is disabled and when the object comes back, and it is null when none is left.
  EXPECT_EQ(Camera::main(), first);
  first->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), second);
  second->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  first->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), first);
}

// ---- Ray casts ----------------------------------------------------------

class WorldPhysicsTest : public WorldTest {};

TEST_F(WorldPhysicsTest, MasksPickTheBoardOrTheScenery) {
  std::vector<GameObject*> cells = MakeBoard();
  AddBox("airplane", {0, 6, -8}, {4, 1, 2}, kSceneryLayer);
  // The ray drops from y 20 through the airplane, whose top is at 6 + 0.5 = 6.5, onto "grid8" at y
  // 0. The distances are 13.5 and 20, and the mask decides which of the two counts.
  const Ray down{{0, 20, -8}, {0, -1, 0}};

  struct Case {
    int mask;
    const char* hit;  // null: none
    float y;
  };
  const Case cases[] = {
      {Physics::kDefaultRaycastLayers, "airplane", 6.5f},
      {kSceneryMask, "airplane", 6.5f},
      {kBoardMask, "grid8", 0},
      {kBoardMask | kSceneryMask, "airplane", 6.5f},
      {1 << 5, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    engine::RaycastHit hit;
    // Uses the form of Raycast that reports success and fills in a result; the fields of hit are
    // read after a success.
    bool found = Physics::Raycast(down, Physics::kInfinity, c.mask, hit);
    ASSERT_EQ(found, c.hit != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.object->name(), c.hit);
    ExpectNear(hit.point, {0, c.y, -8});
    EXPECT_NEAR(hit.distance, 20 - c.y, 1e-4f);
  }
}

TEST_F(WorldPhysicsTest, NearestEnabledActiveHitWithinReach) {
  // The far box is created before the near one, so taking the first match would give the wrong
  // answer. The front faces are at z 9.5, 3.5 and 1.5, which is why a reach of 3.4 finds nothing.
  BoxCollider* far = AddBox("far", {0, 0, 10}, {1, 1, 1});
  BoxCollider* near = AddBox("near", {0, 0, 4}, {1, 1, 1});
  BoxCollider* ignored = AddBox("ignored", {0, 0, 2}, {1, 1, 1}, Physics::kIgnoreRaycastLayer);
  const Ray ray{{0, 0, 0}, {0, 0, 1}};

  auto hit = Physics::Raycast(ray);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, near) << "added after the far one, still nearer";
  EXPECT_NEAR(hit->distance, 3.5f, 1e-5f);
  EXPECT_FALSE(Physics::Raycast(ray, 3.4f)) << "beyond the reach";

  // The default mask leaves this layer out; naming its bit brings it back, and here it is also the
  // nearest box.
  hit = Physics::Raycast(ray, Physics::kInfinity, 1 << Physics::kIgnoreRaycastLayer);
  ASSERT_TRUE(hit) << "an explicit mask takes the ignored layer";
  EXPECT_EQ(hit->collider, ignored);

  // An inactive object and a disabled collider are two separate ways to be skipped, and both are
  // undone or done here without building the scene again.
  near->gameObject()->SetActive(false);
  hit = Physics::Raycast(ray);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, far);
  far->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(ray));
  near->gameObject()->SetActive(true);
  EXPECT_EQ(Physics::Raycast(ray)->collider, near);
}

TEST_F(WorldPhysicsTest, BoxFollowsTheWorldScaleAndCentreAndCatchesAStartInside) {
  GameObject* root = GameObject::Create("root");
  root->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("box", root);
  child->SetLocalPosition({1, 0, 0});  // at x 2 in the world
  auto* box = child->AddComponent<BoxCollider>();
  box->center = {0, 0, 1};  // z 2 in the world
  box->size = {1, 1, 1};    // 2 wide in the world

  struct Case {
    const char* what;
    Ray ray;
    bool hits;
    float distance;
  };
  // With the parent's scale of 2 the box spans x 1..3, y -1..1 and z 1..3. From z -5 the front
  // face is 6 away, and from y 10 the top is 9 away. A ray that starts inside counts as a hit at
  // distance 0, and one that starts past the box and leads away is a miss.
  const Case cases[] = {
      {"across the scaled width", {{2.9f, 0, -5}, {0, 0, 1}}, true, 6},
      {"just outside it", {{3.1f, 0, -5}, {0, 0, 1}}, false, 0},
      {"down onto the top", {{2, 10, 2}, {0, -1, 0}}, true, 9},
      {"parallel to a face, outside", {{2, 1.5f, -5}, {0, 0, 1}}, false, 0},
      {"starting inside", {{2, 0, 2}, {1, 0, 0}}, true, 0},
      {"pointing away", {{2, 0, 5}, {0, 0, 1}}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto hit = Physics::Raycast(c.ray);
    ASSERT_EQ(hit.has_value(), c.hits);
    if (hit) {
      EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    }
  }
}

// ---- Pointer events on the world ------------------------------------------

using Journal = std::vector<std::string>;

// Takes the five pointer events and writes each into the journal as the event and the object's
// name, so a test can compare the whole order at once. It also keeps the world position of the
// last event.
struct CellProbe : engine::Component,
                   engine::IPointerDownHandler,
                   engine::IPointerUpHandler,
                   engine::IPointerClickHandler,
                   engine::IPointerEnterHandler,
                   engine::IPointerExitHandler {
  explicit CellProbe(Journal* j) : journal(j) {}
  void OnPointerDown(PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(PointerEventData& e) override { Note("click", e); }
  void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
  void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
  void Note(const std::string& what, const PointerEventData& e) {
    journal->push_back(what + " " + gameObject()->name());
    world = e.worldPosition;
  }
  // Points at the fixture's journal, which all probes share; the probe does not own it.
  Journal* journal;
  Vector3 world{};
};

class WorldPointerTest : public WorldTest {
 protected:
  // The camera looks at z -8, the middle row of the board. The journal's address is handed to the
  // probes, so entries from different cells end up in one list in the order they happened.
  WorldPointerTest() : camera_(MakeCamera({0, 0, -8})), cells_(MakeBoard()) {
    for (GameObject* cell : cells_) cell->AddComponent<CellProbe>(&journal_);
  }

  // Cells are counted from 1 here, as in their names, so ScreenOf(3) is the place of "grid3" at
  // index 2.
  Vector2 ScreenOf(int cell) const { return camera_->WorldToScreenPoint(cells_[cell - 1]->position()); }
  // Runs one frame and returns what it noted.
  Journal Step() {
    journal_.clear();
    engine_.RunFrames(1);
    return journal_;
  }

  Camera* camera_;
  std::vector<GameObject*> cells_;
};

// One press is followed over several cells. Enter and exit go with the cell under the pointer,
// while the release belongs to the cell that was pressed, and a click needs both to be the same
// cell.
TEST_F(WorldPointerTest, EnterAndExitFollowThePressAcrossCellsAndUpGoesToThePressedCell) {
  engine_.GetInput().PressPointer(ScreenOf(3));
  EXPECT_EQ(Step(), (Journal{"enter grid3", "down grid3"}));
  // The event carries the point that was hit, and since the top of a cell is at its position's
  // height, aiming at the position returns it.
  ExpectNear(cells_[2]->GetComponent<CellProbe>()->world, cells_[2]->position(), 1e-3f);

  engine_.GetInput().MovePointer(ScreenOf(4));
  EXPECT_EQ(Step(), (Journal{"exit grid3", "enter grid4"}));
  engine_.GetInput().MovePointer(ScreenOf(9));
  EXPECT_EQ(Step(), (Journal{"exit grid4", "enter grid9"}));
  // 15 pixels up are about half a unit of ground, and a cell reaches 1.9 units from its middle, so
  // the pointer has not left it.
  Vector2 between = ScreenOf(9) + Vector2{0, 15};
  engine_.GetInput().MovePointer(between);
  EXPECT_EQ(Step(), Journal{}) << "still on the same cell";

  engine_.GetInput().ReleasePointer(ScreenOf(9));
  EXPECT_EQ(Step(), (Journal{"up grid3"})) << "no click: released on another cell";

  // The pointer is still over the cell, so no new enter is noted. Press and release are queued
  // together but delivered one frame apart, which is why two steps are needed.
  engine_.GetInput().PressPointer(ScreenOf(9));
  engine_.GetInput().ReleasePointer(ScreenOf(9));
  EXPECT_EQ(Step(), (Journal{"down grid9"}));
  EXPECT_EQ(Step(), (Journal{"up grid9", "click grid9"}));
}

// Notes the press alone, enough to tell whether the interface or the cell below got it.
struct UiProbe : engine::Component, engine::IPointerDownHandler {
  explicit UiProbe(Journal* j) : journal(j) {}
  void OnPointerDown(PointerEventData&) override { journal->push_back("down " + gameObject()->name()); }
  Journal* journal;
};

TEST_F(WorldPointerTest, InterfaceOverACellTakesThePressAndWorldCanvasesDoNot) {
  // The button is centred on the cell's own screen point, so one press could go to either. The
  // single entry in the journal shows that the cell got neither an enter nor a down.
  const Vector2 at = ScreenOf(8);
  GameObject* canvas = GameObject::Create("CanvasRoot");
  canvas->AddComponent<engine::Canvas>();
  GameObject* button = GameObject::Create("button", canvas);
  PlaceRect(button, {at.x - 20, at.y - 20, 40, 40});
  button->AddComponent<engine::Image>();
  button->AddComponent<UiProbe>(&journal_);

  // A life bar over the neighbouring cell.
  GameObject* bar = GameObject::Create("life");
  bar->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::WorldSpace;
  // 400 units at a scale of 0.01 make a bar of 4 world units, wider than the cell it lies over, so
  // a press on the cell also points at the bar.
  bar->AddRectTransform()->SetSizeDelta({400, 400});
  bar->SetPosition(cells_[6]->position());
  bar->SetLocalScale({0.01f, 0.01f, 0.01f});
  GameObject* fill = GameObject::Create("fill", bar);
  fill->AddRectTransform()->SetAnchors({0, 0}, {1, 1});
  fill->AddComponent<engine::Image>();
  fill->AddComponent<UiProbe>(&journal_);

  engine_.GetInput().PressPointer(at);
  EXPECT_EQ(Step(), (Journal{"down button"}));
  engine_.GetInput().ReleasePointer(at);
  // Lets the release play out before the next press is queued.
  Step();
  engine_.GetInput().PressPointer(ScreenOf(7));
  EXPECT_EQ(Step(), (Journal{"enter grid7", "down grid7"}));
}

TEST_F(WorldPointerTest, IgnoreRaycastLayerLetsThePointerThrough) {
  // The cover floats between y 0.5 and 1.5 above the cell and lies on the camera's ray to it. It
  // has no handlers, but it still blocks, because the nearest collider decides where the event
  // goes.
  BoxCollider* cover = AddBox("cover", cells_[7]->position() + Vector3{0, 1, 0}, {3, 1, 4});
  engine_.GetInput().PressPointer(ScreenOf(8));
  Step();
  EXPECT_EQ(engine_.Events().pressedObject(), nullptr) << "a collider without handlers stops the ray";
  engine_.GetInput().ReleasePointer(ScreenOf(8));
  Step();

  // On this layer the pointer's ray passes through the cover, and the cell behind it gets its
  // events again.
  cover->gameObject()->SetLayer(Physics::kIgnoreRaycastLayer);
  engine_.GetInput().PressPointer(ScreenOf(8));
  EXPECT_EQ(Step(), (Journal{"enter grid8", "down grid8"}));
}

// ---- Drawing ------------------------------------------------------------

uint32_t Rgba(int r, int g, int b, int a = 255) {
  // Packs red into the lowest byte and alpha into the highest, the layout PixelAt is compared in:
  // pure green is 0xFF00FF00.
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
         static_cast<uint32_t>(a) << 24;
}

::testing::AssertionResult ColourNear(uint32_t got, uint32_t want, int tolerance = 2) {
  // Compares byte by byte, alpha included. Comparing the packed values as numbers would make a
  // step of 1 in blue look like 65536.
  for (int shift = 0; shift < 32; shift += 8) {
    int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
    if (std::abs(g - w) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "got 0x" << got << ", want 0x" << want;
  }
  return ::testing::AssertionSuccess();
}

// A texture of one colour, or `inner` inside [x0, x1) x [y0, y1) and
// `outer` elsewhere.
std::shared_ptr<Texture> Paint(int w, int h, uint32_t outer, uint32_t inner = 0, int x0 = 0, int y0 = 0,
                               int x1 = 0, int y1 = 0) {
  auto t = std::make_shared<Texture>(w, h);
  // With the default bounds the inner rectangle is empty, because no x is both at least 0 and
  // below 0, so the whole texture gets the outer colour.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->At(x, y) = x >= x0 && x < x1 && y >= y0 && y < y1 ? inner : outer;
  return t;
}

// The clear value is opaque black, the same as the fixture's clearColor, so it stands for a pixel
// where nothing was drawn.
const uint32_t kClear = Rgba(0, 0, 0), kRed = Rgba(255, 0, 0), kGreen = Rgba(0, 255, 0),
               kBlue = Rgba(0, 0, 255);

// A 200x200 off-screen frame over a camera at the origin, one texture pixel
// to one screen pixel for sprites of 40 pixels per unit.
class WorldRenderTest : public WorldTest {
 protected:
  // The origin lands in the middle of the frame, at (100, 100). The screen is created first and
  // handed to the engine in the body.
  WorldRenderTest() : screen_(engine::SdlRenderer::Offscreen(200, 200)), camera_(MakeCamera()) {
    engine_.SetRenderer(screen_.get());
    engine_.clearColor = {0, 0, 0, 1};
  }

  static SpriteRenderer* AddSprite(const std::string& name, std::shared_ptr<Texture> texture, Vector3 at,
                                   GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetLocalPosition(at);
    auto* s = o->AddComponent<SpriteRenderer>();
    // The size has to be read here, before the texture is moved into the sprite in the next
    // statement. The 40 pixels per unit match the camera, so one texture pixel covers one screen
    // pixel.
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    s->sprite = engine::Sprite::Create(std::move(texture), {0, 0, w, h}, {0.5f, 0.5f}, {}, 40);
    return s;
  }

  // The pixel drawn at a world point, moved by (dx, dy) screen pixels (y up).
  uint32_t PixelAt(Vector3 world, int dx = 0, int dy = 0) {
    // Screen points count upward and pixel rows downward, hence 199 minus the height: the origin
    // at height 100 is read from row 99, and a positive dy gives a smaller row.
    Vector2 p = camera_->WorldToScreenPoint(world);
    return screen_->PixelAt(static_cast<int>(std::floor(p.x)) + dx,
                            199 - static_cast<int>(std::floor(p.y)) - dy);
  }
  void Draw() { engine_.RunFrames(1); }

  std::unique_ptr<engine::SdlRenderer> screen_;
  Camera* camera_;
};

// The drawing order has levels, checked one after another: depth between sprites, sorting order at
// equal depth, then the interface above the world. The sprites are added so that the order of
// creation alone would give the wrong picture.
TEST_F(WorldRenderTest, NearerDrawsOverFartherThenSortingOrderThenTheInterfaceOverAll) {
  AddSprite("near", Paint(40, 40, kBlue), {0, 0, 0});
  AddSprite("far", Paint(40, 40, kRed), {0, 0, 0.5f});  // about 15 pixels higher on screen
  Draw();
  EXPECT_TRUE(ColourNear(PixelAt({0, 0, 0}), kBlue));
  // The far sprite is centred about 15 pixels up and reaches 20 more, so 30 pixels up is still
  // inside it, while the near one ends at 20.
  EXPECT_TRUE(ColourNear(PixelAt({0, 0, 0}, 0, 30), kRed)) << "the far one shows above the near one";

  SpriteRenderer* over = AddSprite("over", Paint(10, 10, kGreen), {2, 0, 0});
  over->sortingOrder = 1;
  AddSprite("under", Paint(10, 10, kRed), {2, 0, 0});
  GameObject* canvas = GameObject::Create("CanvasRoot");
  canvas->AddComponent<engine::Canvas>();
  GameObject* panel = GameObject::Create("panel", canvas);
  Vector2 at = camera_->WorldToScreenPoint({0, 0, 0});
  // A 6x6 panel over the middle of the blue sprite, so the pixel there tells whether the interface
  // came last.
  PlaceRect(panel, {at.x - 3, at.y - 3, 6, 6});
  panel->AddComponent<engine::Image>()->SetColor({1, 0, 1, 1});
  Draw();
  EXPECT_TRUE(ColourNear(PixelAt({2, 0, 0}), kGreen)) << "same depth: higher sorting order on top";
  EXPECT_TRUE(ColourNear(PixelAt({0, 0, 0}), Rgba(255, 0, 255)));

  // A floor picture nearer the camera still lies under what stands behind it.
  SpriteRenderer* floor = AddSprite("floor", Paint(10, 10, kBlue), {-2, 0, -0.2f});
  floor->sortingLayer = -1;
  AddSprite("standing", Paint(10, 10, kRed), {-2, 0, 0});
  Draw();
  EXPECT_TRUE(ColourNear(PixelAt({-2, 0, 0}), kRed)) << "a lower sorting layer draws first";
}

// Turning past 90 degrees to either side shows the mirrored picture, and flipX reverses that: 180
// with flipX is plain again. At 60 degrees the front still faces the camera, at 170 and -150 it
// does not.
TEST_F(WorldRenderTest, TurningAboutYMirrorsTheSprite) {
  struct Case {
    float yaw;
    bool flipX;
    bool mirrored;
  };
  const Case cases[] = {{0, false, false},  {180, false, true}, {180, true, false}, {0, true, true},
                        {170, false, true}, {60, false, false}, {-150, false, true}};
  GameObject* hero = GameObject::Create("hero");
  // Red on its left, green on its right; the body turns with its parent.
  SpriteRenderer* body = AddSprite("body", Paint(40, 40, kGreen, kRed, 0, 0, 20, 40), {}, hero);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << (c.flipX ? ", flipX" : ""));
    // The parent is turned, not the sprite's own object, so the mirroring must take the rotation
    // in the world into account.
    hero->SetLocalEulerAngles({0, c.yaw, 0});
    body->flipX = c.flipX;
    EXPECT_EQ(body->IsMirrored(), c.mirrored);
    Draw();
    EXPECT_TRUE(ColourNear(PixelAt({}, -10, 0), c.mirrored ? kGreen : kRed));
    EXPECT_TRUE(ColourNear(PixelAt({}, 10, 0), c.mirrored ? kRed : kGreen));
  }
}

// The sprite must lie along the line that its object's +X axis makes on screen. The expected
// direction is worked out with the camera, and then the tip, the tail and a point to the side are
// sampled.
TEST_F(WorldRenderTest, ASpriteAlignedToItsAxisPointsWhereItsObjectsXGoesOnScreen) {
  // A long bar, green at its right end: the tip shows where +X points.
  SpriteRenderer* shot = AddSprite("shot", Paint(40, 8, kRed, kGreen, 30, 0, 40, 8), {});
  shot->alignToAxis = true;
  struct Case {
    const char* what;
    float yaw;
  };
  const Case cases[] = {
      {"to the right", 0}, {"to the left", 180}, {"away up the board", -90}, {"toward the camera", 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shot->gameObject()->SetLocalEulerAngles({0, c.yaw, 0});
    Draw();
    const Vector3 axis = shot->gameObject()->rotation().Rotate({1, 0, 0});
    const Vector2 from = camera_->WorldToScreenPoint({}), to = camera_->WorldToScreenPoint(axis);
    // Dividing by the projected length leaves the direction. Toward or away from the camera a unit
    // of ground is about 31 pixels instead of 40, which would otherwise shift the samples.
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    // 17 pixels from the middle lies in the green tip, which covers 10 to 20. At right angles the
    // same distance is far outside the bar, which is 8 pixels thick.
    const int dx = static_cast<int>(std::lround((to.x - from.x) / length * 17));
    const int dy = static_cast<int>(std::lround((to.y - from.y) / length * 17));
    EXPECT_TRUE(ColourNear(PixelAt({}, dx, dy), kGreen)) << "the tip";
    EXPECT_TRUE(ColourNear(PixelAt({}, -dx, -dy), kRed)) << "the tail";
    EXPECT_FALSE(ColourNear(PixelAt({}, dy, -dx), kRed)) << "nothing across the flight";
  }
  shot->alignToAxis = false;
  shot->gameObject()->SetLocalEulerAngles({0, -90, 0});
  Draw();
  EXPECT_TRUE(ColourNear(PixelAt({}, 17, 0), kGreen)) << "unaligned it lies flat across the screen";
}

// A sprite that is not turned is placed on whole pixels, so a tiny move gives the same picture and
// needs no new drawing. DrawnFrameCount tells whether the frame was drawn again.
TEST_F(WorldRenderTest, AnUprightSpriteMovedWithinAPixelAsksForTheSameFrame) {
  // A 40-pixel square whose left edge starts on a whole pixel; each case
  // moves it from there by a fraction of a pixel and draws again.
  SpriteRenderer* s = AddSprite("body", Paint(40, 40, kRed), {});
  s->alignToAxis = true;
  struct Case {
    const char* what;
    float dx;   // screen pixels
    float yaw;  // turns the picture on screen when not 0
    bool drawnAgain;
  };
  const Case cases[] = {{"a fifth of a pixel", 0.2f, 0, false},
                        {"over the middle of a pixel", 0.6f, 0, true},
                        {"a fifth of a pixel, turned", 0.2f, 30, true}};
  const float start = camera_->WorldToScreenPoint({}).x - 20;
  // The shift in world units that brings the left edge onto a whole pixel. Without it the
  // fractions in the cases would start from an unknown place and could round the other way.
  const float x0 = (std::round(start) - start) / 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s->gameObject()->SetLocalEulerAngles({0, c.yaw, 0});
    s->gameObject()->SetLocalPosition({x0, 0, 0});
    Draw();
    const int64_t drawn = screen_->DrawnFrameCount();
    // Moves from the aligned place by dx pixels, at 40 to a unit. A shift of 0.2 rounds back to
    // the same pixel and 0.6 goes on to the next; a turned picture is drawn again even for 0.2.
    s->gameObject()->SetLocalPosition({x0 + c.dx / 40, 0, 0});
    Draw();
    EXPECT_EQ(screen_->DrawnFrameCount() > drawn, c.drawnAgain);
    // A turned square has no upright left edge to look for, so the pixel check is left out.
    if (c.yaw != 0) continue;
    const int left = static_cast<int>(std::round(start)) + (c.dx > 0.5f ? 1 : 0);
    EXPECT_TRUE(ColourNear(screen_->PixelAt(left, 100), kRed)) << "the left edge";
    EXPECT_TRUE(ColourNear(screen_->PixelAt(left - 1, 100), kClear));
  }
}

TEST_F(WorldRenderTest, FlashWhitensTheShapeAndOutlineRingsIt) {
  // A red square of 20 pixels in the middle of a clear 40-pixel sprite:
  // screen pixels 90..109 across.
  SpriteRenderer* s = AddSprite("body", Paint(40, 40, 0, kRed, 10, 10, 30, 30), {});
  s->outlineColor = {1, 1, 0, 1};
  struct Case {
    const char* what;
    float flash;
    bool outline;
    uint32_t middle, rim;  // rim: one pixel left of the square
  };
  // The flash mixes towards white: at 0.5 red stays at 255 and the other channels rise to 128. It
  // does not touch the outline, which stays yellow even at full flash.
  const Case cases[] = {
      {"plain", 0, false, kRed, kClear},
      {"full flash", 1, false, Rgba(255, 255, 255), kClear},
      {"half flash", 0.5f, false, Rgba(255, 128, 128), kClear},
      {"outline", 0, true, kRed, Rgba(255, 255, 0)},
      {"outline and flash", 1, true, Rgba(255, 255, 255), Rgba(255, 255, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s->flashAmount = c.flash;
    s->outline = c.outline;
    Draw();
    EXPECT_TRUE(ColourNear(PixelAt({}), c.middle));
    EXPECT_TRUE(ColourNear(PixelAt({}, -11, 0), c.rim));
    EXPECT_TRUE(ColourNear(PixelAt({}, 0, 11), c.rim)) << "above";
    // Column 86 is four pixels from the square but still inside the sprite's quad, which begins at
    // 80.
    EXPECT_TRUE(ColourNear(PixelAt({}, -14, 0), kClear)) << "the outline follows the shape, not the quad";
  }
}

// The names "_hit" and "_UseOutLine" act on the same state as flashAmount and outline, and the
// drawing follows. Other names are stored and read back, and one that was not set reads as 0.
TEST_F(WorldRenderTest, NamedMaterialFloatsDriveTheFlashAndTheOutline) {
  SpriteRenderer* s = AddSprite("body", Paint(40, 40, 0, kRed, 10, 10, 30, 30), {});
  s->outlineColor = {1, 1, 0, 1};
  s->SetFloat("_hit", 1);
  s->SetFloat("_UseOutLine", 1);
  EXPECT_FLOAT_EQ(s->flashAmount, 1);
  EXPECT_TRUE(s->outline);
  Draw();
  EXPECT_TRUE(ColourNear(PixelAt({}), Rgba(255, 255, 255)));
  EXPECT_TRUE(ColourNear(PixelAt({}, -11, 0), Rgba(255, 255, 0)));

  s->SetFloat("_hit", 0);
  s->SetFloat("_UseOutLine", 0);
  EXPECT_EQ(s->GetFloat("_hit"), 0);
  EXPECT_FALSE(s->outline);
  Draw();
  EXPECT_TRUE(ColourNear(PixelAt({}), kRed));
  EXPECT_TRUE(ColourNear(PixelAt({}, -11, 0), kClear));

  s->SetFloat("_Glow", 0.25f);
  EXPECT_FLOAT_EQ(s->GetFloat("_Glow"), 0.25f) << "other names are kept";
  EXPECT_EQ(s->GetFloat("_Never"), 0);
  EXPECT_FLOAT_EQ(s->flashAmount, 0) << "and touch nothing drawn";
}

TEST_F(WorldRenderTest, AnimatorAboveTintsTheSprite) {
  GameObject* hero = GameObject::Create("hero");
  GameObject* model = GameObject::Create("model", hero);
  SpriteRenderer* body = AddSprite("body", Paint(40, 40, Rgba(255, 255, 255)), {}, model);
  body->color = {1, 1, 0.5f, 1};
  auto* animator = hero->AddComponent<engine::Animator>();
  // The tint has the same key at both ends of a looping state, so the result does not depend on
  // how much time a frame takes.
  animator->SetController(engine::AnimatorController::Parse("Hero.controller", R"({"states": [
      {"name": "hit", "length": 1, "loop": true, "curves": {"tint": [[0, [1, 0.5, 1, 1]], [1, [1, 0.5, 1, 1]]]}}]})"));
  Draw();
  // White times the sprite's colour times the tint: green is 1 * 0.5 and blue is 0.5 * 1, so both
  // come to 128. The animator sits two levels above the sprite.
  EXPECT_TRUE(ColourNear(PixelAt({}), Rgba(255, 128, 128)));
  animator->SetEnabled(false);
  Draw();
  EXPECT_TRUE(ColourNear(PixelAt({}), Rgba(255, 128, 128))) << "a disabled animator holds its pose";
  // Disabling held the last pose; destroying the animator takes its tint away and leaves the
  // sprite's own colour.
  GameObject::Destroy(animator);
  Draw();
  EXPECT_TRUE(ColourNear(PixelAt({}), Rgba(255, 255, 128)));
}

TEST_F(WorldRenderTest, WorldCanvasDrawsAtItsPlaceSortedWithSprites) {
  // A bar of 1 x 0.2 world units, half filled from the left, 1 unit up.
  GameObject* bar = GameObject::Create("life");
  bar->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::WorldSpace;
  // Canvas units shrink by the scale of 0.01: 100 by 20 becomes 1 by 0.2 world units, or 40 by 8
  // pixels. The samples at 18 and 23 to the left, and at 2 and 6 up, lie on either side of those
  // edges.
  bar->AddRectTransform()->SetSizeDelta({100, 20});
  bar->SetPosition({0, 1, 0});
  bar->SetLocalScale({0.01f, 0.01f, 1});
  GameObject* fill = GameObject::Create("fill", bar);
  fill->AddRectTransform()->SetAnchors({0, 0}, {1, 1});
  fill->rectTransform()->SetSizeDelta({0, 0});
  auto* image = fill->AddComponent<engine::Image>();
  image->SetColor({0, 1, 0, 1});
  image->SetType(engine::Image::Type::Filled);
  image->SetFillMethod(engine::Image::FillMethod::Horizontal);
  image->SetFillAmount(0.5f);
  Draw();
  const Vector3 at{0, 1, 0};
  EXPECT_TRUE(ColourNear(PixelAt(at, -10, 0), kGreen));
  EXPECT_TRUE(ColourNear(PixelAt(at, -18, 2), kGreen));
  EXPECT_TRUE(ColourNear(PixelAt(at, 10, 0), kClear)) << "the empty half";
  EXPECT_TRUE(ColourNear(PixelAt(at, -10, 6), kClear)) << "8 pixels high";
  EXPECT_TRUE(ColourNear(PixelAt(at, -23, 0), kClear)) << "40 pixels wide";

  // A tall sprite over the bar's place: in front of it or behind it.
  struct Case {
    float z;
    uint32_t seen;
  };
  // Tall enough to cover the bar at both depths. The bar is raised by 1, which brings it about
  // 0.77 nearer along the tilted view; at z -1.5 the post is about 0.96 nearer and wins, at 1.5 it
  // is behind.
  SpriteRenderer* post = AddSprite("post", Paint(40, 200, kBlue), {});
  for (const Case& c : {Case{-1.5f, kBlue}, Case{1.5f, kGreen}}) {
    SCOPED_TRACE(c.z);
    post->gameObject()->SetLocalPosition({0, 0, c.z});
    Draw();
    EXPECT_TRUE(ColourNear(PixelAt(at, -10, 0), c.seen));
  }
}

// ---- Templates of models and boards ----------------------------------------

class WorldModelTest : public WorldTest {};

// Loads a hero and a board from JSON and finds their parts again through the lookup helpers, the
// main camera and a ray cast, so the fields are checked by what they do as well as by their
// values.
TEST_F(WorldModelTest, HeroModelNodesAndWorldComponentsFromTemplates) {
  auto hero =
      engine::Template::Parse("Prefab/Hero", R"({"name": "hero", "rotation": [0, 180, 0], "children": [
      {"name": "model", "children": [
        {"name": "body", "components": [{"type": "SpriteRenderer", "flipX": true, "outline": true,
                                         "flashAmount": 0.5, "color": [1, 0, 0, 1], "sortingOrder": 3}]},
        {"name": "skeleton", "children": [{"name": "beatPos"}, {"name": "Weapons"}]}]},
      {"name": "beatPos", "position": [0, 1.2, 0.3]}]})");
  GameObject* h = hero->Instantiate();
  SpriteRenderer* body = engine::FindBodySprite(h);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->gameObject(), engine::FindModelBody(h));
  EXPECT_TRUE(body->flipX && body->outline);
  EXPECT_FLOAT_EQ(body->flashAmount, 0.5f);
  EXPECT_EQ(body->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(body->sortingOrder, 3);
  // The root is turned by 180 degrees and the sprite is flipped; the two cancel out.
  EXPECT_FALSE(body->IsMirrored()) << "flipped and turned round";

  // The name occurs twice, once under the root and once under the skeleton. A point that exists
  // only deeper down, such as "Weapons", is still found, and an unknown name gives null.
  GameObject* beat = engine::FindPoint(h, "beatPos");
  ASSERT_NE(beat, nullptr);
  EXPECT_EQ(beat->parent(), h) << "the point under the root, not the skeleton's namesake";
  ASSERT_NE(engine::FindPoint(h, "Weapons"), nullptr);
  EXPECT_EQ(engine::FindPoint(h, "Weapons")->parent()->name(), "skeleton");
  EXPECT_EQ(engine::FindPoint(h, "muzzle"), nullptr);
  // Started at the skeleton, the search finds no model body and gives null; it does not look
  // upward.
  EXPECT_EQ(engine::FindModelBody(engine::FindPoint(h, "skeleton")), nullptr);

  auto board = engine::Template::Parse("Prefab/Board", R"({"name": "board", "children": [
      {"name": "Main Camera", "position": [0, 0, -8], "rotation": [50, 0, 0],
       "components": [{"type": "Camera", "pixelsPerUnit": 32}]},
      {"name": "grid1", "layer": 9, "position": [-6, 0, -12],
       "components": [{"type": "BoxCollider", "center": [0, -0.1, 0], "size": [2.8, 0.2, 3.8]}]}]})");
  board->Instantiate();
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_FLOAT_EQ(Camera::main()->pixelsPerUnit, 32);
  // The cell covers x -7.4..-4.6 and z -13.9..-10.1. The point is 0.1 inside its near left corner,
  // and the cast after it, at x -7.5, is 0.1 outside the left edge.
  auto hit = Physics::Raycast(
      Camera::main()->ScreenPointToRay(Camera::main()->WorldToScreenPoint({-7.3f, 0, -13.8f})),
      Physics::kInfinity, kBoardMask);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "grid1");
  EXPECT_FALSE(
      Physics::Raycast(Camera::main()->ScreenPointToRay(Camera::main()->WorldToScreenPoint({-7.5f, 0, -12})),
                       Physics::kInfinity, kBoardMask))
      << "past the cell's edge";
}

}  // namespace

namespace {

// Uses an engine of its own instead of the fixture, since the test is about changing the screen
// size. The log's echo is turned off for its duration and back on at the end.
TEST(WorldCameraScreenTest, AReferenceHeightScalesTheViewWithTheScreen) {
  engine::Log::SetEchoToStderr(false);
  engine::Engine e;
  e.SetScreenSize(360, 640);
  auto* camera = engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
  camera->pixelsPerUnit = 40;
  EXPECT_FLOAT_EQ(camera->PixelScale(), 40);
  camera->referenceScreenHeight = 1280;
  EXPECT_FLOAT_EQ(camera->PixelScale(), 20);  // half the height, half the scale
  engine::Vector2 p = camera->WorldToScreenPoint({2, 0, 0});
  // The focus is at 180, half of the 360-wide screen, and 2 units at 20 pixels put the point at
  // 220.
  EXPECT_FLOAT_EQ(p.x, 180 + 2 * 20);

  // With both references the view fits the screen by the tighter side.
  camera->referenceScreenWidth = 720;
  struct Case {
    int width, height;
    float scale;
  };
  // The scale is 40 times the smaller of width / 720 and height / 1280. A width of 540 gives 0.75
  // and so 30; a height of 640 gives 0.5 and so 20; extra room on one side changes nothing.
  for (const Case& c : {Case{720, 1560, 40}, Case{960, 1280, 40}, Case{540, 1280, 30}, Case{720, 640, 20}}) {
    e.SetScreenSize(c.width, c.height);
    EXPECT_FLOAT_EQ(camera->PixelScale(), c.scale) << c.width << "x" << c.height;
  }
  // A reference of 0 drops out of the comparison. The width then decides: 360 / 720 * 40 = 20,
  // whatever the height.
  camera->referenceScreenHeight = 0;
  e.SetScreenSize(360, 1280);
  EXPECT_FLOAT_EQ(camera->PixelScale(), 20) << "the width alone";
  engine::Log::SetEchoToStderr(true);
}

}  // namespace
