/*
 * Checks how sprites are cut from textures, kept in atlases and turned into UI meshes by an image.
 * The mesh tests set properties on one image, have it fill a fresh mesh in memory, and measure the
 * corners, triangles and texture coordinates that come out, so they need no renderer. Positions
 * are relative to the image's pivot with y up, while mesh texture coordinates count v from the top
 * row. The last test draws a whole frame offscreen and reads pixels back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine_fixture.h"
#include "ui_test_support.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Rect;
using engine::Sprite;
using engine::SpriteAtlas;
using engine::SpriteBorder;
using engine::Texture;
using engine::UiMesh;
using engine::Vector2;

namespace {

// Tolerance for floats: far above rounding error at coordinates of a few hundred, far below any
// offset a wrong border or fill would cause.
constexpr float kEps = 1e-3f;


// Joins the corners of the batches in order. Indices count within their own batch, so they cannot
// be applied to this joined list; Triangles reads them batch by batch instead.
std::vector<UiMesh::Corner> Corners(const UiMesh& mesh) {
  std::vector<UiMesh::Corner> out;
  for (const UiMesh::Batch& b : mesh.Batches()) out.insert(out.end(), b.corners.begin(), b.corners.end());
  return out;
}

// The bounding box of the mesh's positions, or of its texture coordinates.
Rect Bounds(const UiMesh& mesh, bool uv = false) {
  auto corners = Corners(mesh);
  // Without this an empty mesh would return the start values below as an inside-out rectangle,
  // with a width of about -2e9.
  if (corners.empty()) return {};
  // Start values far outside the coordinates used here, so the first corner replaces both ends.
  Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const UiMesh::Corner& c : corners) {
    Vector2 p = uv ? c.uv : c.position;
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // For texture coordinates the y returned is the smallest v, which is the top edge, not the
  // bottom one.
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

struct Triangle {
  Vector2 a, b, c;
  // Positive when counter-clockwise with y up.
  float SignedArea() const { return ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2; }
  // A point is inside when it lies on the same side of the three edges. Either sign is accepted,
  // so winding does not matter, and zero counts as inside, so a point on an edge shared by two
  // triangles belongs to both.
  bool Contains(Vector2 p) const {
    auto side = [](Vector2 u, Vector2 v, Vector2 q) {
      return (v.x - u.x) * (q.y - u.y) - (q.x - u.x) * (v.y - u.y);
    };
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
  }
};

// Resolves indices into positions, three at a time. Writing the bound as i + 2 < size avoids
// subtracting from an unsigned zero when a batch has no indices.
std::vector<Triangle> Triangles(const UiMesh& mesh) {
  std::vector<Triangle> out;
  for (const UiMesh::Batch& b : mesh.Batches())
    for (size_t i = 0; i + 2 < b.indices.size(); i += 3)
      out.push_back({b.corners[b.indices[i]].position, b.corners[b.indices[i + 1]].position,
                     b.corners[b.indices[i + 2]].position});
  return out;
}

// The distinct x (or y) values of the positions (or texture coordinates).
std::set<float> Distinct(const std::vector<UiMesh::Corner>& corners, bool uv, bool y) {
  std::set<float> out;
  for (const UiMesh::Corner& c : corners) {
    Vector2 p = uv ? c.uv : c.position;
    // Rounding to four decimals merges corners that neighbouring quads share but compute with
    // slightly different float errors; otherwise the set would hold near-duplicates.
    out.insert(std::round((y ? p.y : p.x) * 1e4f) / 1e4f);
  }
  return out;
}

// Puts expected values through the same rounding as Distinct, so two sets can be compared exactly.
// The order in which a case lists its values does not matter.
std::set<float> Rounded(const std::vector<float>& values) {
  std::set<float> out;
  for (float v : values) out.insert(std::round(v * 1e4f) / 1e4f);
  return out;
}

TEST(SpriteTest, RectsTurnIntoYUpFractionsOfTheTexture) {
  auto texture = std::make_shared<Texture>(64, 32);
  struct Case {
    Rect pixels;
    SpriteBorder border;
    Rect uv, innerUv;
  };
  // Pixel rects count y from the bottom. In the last case x is 16 / 64 and y is 8 / 32, both 0.25.
  // The border (left 4, bottom 2, right 8, top 6) moves the inner rect to pixel (20, 10) and
  // leaves 32 - 4 - 8 = 20 by 16 - 2 - 6 = 8 pixels.
  const Case cases[] = {
      {{0, 0, 64, 32}, {}, {0, 0, 1, 1}, {0, 0, 1, 1}},
      {{0, 16, 32, 16}, {}, {0, 0.5f, 0.5f, 0.5f}, {0, 0.5f, 0.5f, 0.5f}},
      {{16, 8, 32, 16},
       {4, 2, 8, 6},
       {0.25f, 0.25f, 0.5f, 0.5f},
       {20 / 64.0f, 10 / 32.0f, 20 / 64.0f, 8 / 32.0f}},
  };
  for (const Case& c : cases) {
    auto sprite = Sprite::Create(texture, c.pixels, {0.5f, 0.5f}, c.border);
    ASSERT_TRUE(sprite);
    ExpectRectNear(sprite->uvRect(), c.uv);
    ExpectRectNear(sprite->innerUvRect(), c.innerUv);
  }
  // A missing texture gives a null sprite, not an exception.
  EXPECT_EQ(Sprite::Create(nullptr, {0, 0, 1, 1}), nullptr);
}

TEST(SpriteTest, AtlasFindsSpritesByName) {
  auto texture = std::make_shared<Texture>(8, 8);
  auto make = [&](const char* name, float x) {
    auto s = Sprite::Create(texture, {x, 0, 4, 4});
    s->SetName(name);
    return s;
  };
  SpriteAtlas atlas;
  // Two different sprites share the name "dog", which is what makes the later Add a replacement.
  auto cat = make("cat", 0), dog = make("dog", 4), dog2 = make("dog", 0);
  atlas.Add(cat);
  atlas.Add(dog);
  EXPECT_EQ(atlas.GetSprite("cat"), cat);
  EXPECT_EQ(atlas.GetSprite("dog"), dog);
  EXPECT_EQ(atlas.GetSprite("cow"), nullptr);
  atlas.Add(dog2);  // replaces, keeping its place
  EXPECT_EQ(atlas.GetSprite("dog"), dog2);
  // The list keeps the order of adding, and the replaced sprite leaves no second entry behind.
  EXPECT_EQ(atlas.GetSprites(), (std::vector<std::shared_ptr<Sprite>>{cat, dog2}));
}

// An image of 200 x 100 canvas units, centred on its pivot.
class ImageTest : public EngineTest {
 protected:
  // The image hangs under a canvas, and its rect transform is added before the image component.
  // The raw pointers kept here are never deleted by this fixture.
  ImageTest() {
    canvas_ = GameObject::Create("CanvasRoot");
    canvas_->AddComponent<engine::Canvas>();
    GameObject* o = GameObject::Create("image", canvas_);
    o->AddRectTransform()->SetSizeDelta({200, 100});
    image_ = o->AddComponent<Image>();
  }

  // At 100 pixels per unit, the default here, one sprite pixel is one canvas unit; at 200 it is
  // half a unit.
  std::shared_ptr<Sprite> MakeSprite(Rect pixels, SpriteBorder border = {}, float ppu = 100) {
    return Sprite::Create(texture_, pixels, {0.5f, 0.5f}, border, ppu);
  }

  // Builds a new mesh on each call, so a test can change a property and measure again without
  // corners left from the previous state.
  UiMesh Mesh() {
    UiMesh mesh;
    image_->PopulateMesh(mesh);
    return mesh;
  }

  GameObject* canvas_;
  Image* image_;
  // Both sides are powers of two, so fractions such as 4 / 64 are exact floats. The fixture's
  // share keeps the texture alive while tests compare raw pointers to it.
  std::shared_ptr<Texture> texture_ = std::make_shared<Texture>(64, 32);
};

TEST_F(ImageTest, SimpleDrawsTheSpriteOverTheRectWithItsTopAtTheTopTextureRows) {
  image_->SetSprite(MakeSprite({0, 16, 32, 16}));  // the texture's upper-left quarter
  image_->SetColor({1, 0.5f, 0.25f, 0.8f});
  UiMesh mesh = Mesh();
  ASSERT_EQ(mesh.Batches().size(), 1u);
  EXPECT_EQ(mesh.Batches()[0].texture, texture_.get());
  ExpectRectNear(Bounds(mesh), {-100, -50, 200, 100});
  for (const UiMesh::Corner& c : Corners(mesh)) {
    EXPECT_EQ(c.color, (Color{1, 0.5f, 0.25f, 0.8f}));
    // Renderer uv: v = 0 is the texture's top row.
    EXPECT_NEAR(c.uv.x, c.position.x < 0 ? 0 : 0.5f, kEps);
    // Pixel rows 16 to 32 from the bottom are v 0.5 to 1 with y up, and 0 to 0.5 when counted from
    // the top. The upper corners therefore read 0 and the lower ones 0.5.
    EXPECT_NEAR(c.uv.y, c.position.y > 0 ? 0 : 0.5f, kEps);
  }
}

TEST_F(ImageTest, WithoutASpriteItIsPlainColour) {
  UiMesh mesh = Mesh();
  ASSERT_EQ(mesh.Batches().size(), 1u);
  // The quad is still emitted, in a batch with no texture.
  EXPECT_EQ(mesh.Batches()[0].texture, nullptr);
  ExpectRectNear(Bounds(mesh), {-100, -50, 200, 100});
}

TEST_F(ImageTest, OverrideSpriteIsDrawnInsteadOfTheSprite) {
  auto other = std::make_shared<Texture>(4, 4);
  image_->SetSprite(MakeSprite({0, 0, 64, 32}));
  image_->SetOverrideSprite(Sprite::Create(other, {0, 0, 4, 4}));
  // The mesh is a temporary, but the texture pointer taken from it stays valid because `other`
  // holds the texture.
  EXPECT_EQ(Mesh().Batches()[0].texture, other.get());
  EXPECT_EQ(image_->overrideSprite()->texture(), other);
  image_->SetOverrideSprite(nullptr);
  // Clearing the override brings back the sprite set earlier, so setting an override must not
  // discard it.
  EXPECT_EQ(Mesh().Batches()[0].texture, texture_.get());
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteAndPlacesItByThePivot) {
  struct Case {
    Rect sprite;
    Vector2 pivot;
    Rect drawn;
  };
  // The scale is the smaller of the two ratios. For 64 x 8 in 200 x 100 that is min(3.125, 12.5),
  // giving 200 x 25. Spare room is split by the pivot: with pivot (1, 1) the rect spans x -200 to
  // 0, and the 100 spare units go to the left, so drawing starts at -100.
  const Case cases[] = {
      {{0, 0, 32, 32}, {0.5f, 0.5f}, {-50, -50, 100, 100}},    // square in a wide rect
      {{0, 0, 64, 8}, {0.5f, 0.5f}, {-100, -12.5f, 200, 25}},  // wider than the rect
      {{0, 0, 32, 32}, {0, 0}, {0, 0, 100, 100}},
      {{0, 0, 32, 32}, {1, 1}, {-100, -100, 100, 100}},
  };
  image_->SetPreserveAspect(true);
  for (const Case& c : cases) {
    image_->rectTransform()->SetPivot(c.pivot);
    image_->SetSprite(MakeSprite(c.sprite));
    ExpectRectNear(Bounds(Mesh()), c.drawn);
  }
  image_->SetPreserveAspect(false);
  // The pivot is still (1, 1) from the last case, which is why the full rect lies left of and
  // below the origin.
  ExpectRectNear(Bounds(Mesh()), {-200, -100, 200, 100});
}

TEST_F(ImageTest, SetNativeSizeTakesTheSpritePixelsAtOneUnitPerPixelAt100) {
  struct Case {
    float ppu;
    bool stretched;
    Vector2 size;
  };
  // Size is pixels times 100 / ppu: 48 x 20 becomes 24 x 10 at 200 and 96 x 40 at 50.
  const Case cases[] = {{100, false, {48, 20}}, {200, false, {24, 10}}, {50, true, {96, 40}}};
  engine_.Frame();  // the canvas gets its size, which stretched anchors follow
  for (const Case& c : cases) {
    engine::RectTransform* rt = image_->rectTransform();
    // Stretched anchors add the canvas's size to the size delta, so reaching 96 x 40 takes more
    // than writing those numbers into the delta.
    rt->SetAnchors({0, 0}, c.stretched ? Vector2{1, 1} : Vector2{0, 0});
    image_->SetSprite(MakeSprite({0, 0, 48, 20}, {}, c.ppu));
    image_->SetNativeSize();
    EXPECT_NEAR(rt->size().x, c.size.x, kEps);
    EXPECT_NEAR(rt->size().y, c.size.y, kEps);
  }
  image_->SetSprite(nullptr);
  image_->SetNativeSize();
  // Without a sprite the call leaves the size alone, so the 96 of the last case remains.
  EXPECT_NEAR(image_->rectTransform()->size().x, 96, kEps);
}

TEST_F(ImageTest, SlicedKeepsTheBorderAtItsSizeAndShrinksItWhenTheRectIsSmaller) {
  struct Case {
    const char* what;
    Vector2 size;
    float ppu;
    std::vector<float> xs, ys;
  };
  // Border: left 4, bottom 2, right 8, top 6 pixels.
  const Case cases[] = {
      {"roomy", {200, 100}, 100, {-100, -96, 92, 100}, {-50, -48, 44, 50}},
      {"two pixels per unit", {200, 100}, 200, {-100, -98, 96, 100}, {-50, -49, 47, 50}},
      {"narrower than the borders", {6, 4}, 100, {-3, -1, 3}, {-2, -1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image_->rectTransform()->SetSizeDelta(c.size);
    image_->SetSprite(MakeSprite({0, 0, 64, 32}, {4, 2, 8, 6}, c.ppu));
    image_->SetType(Image::Type::Sliced);
    UiMesh mesh = Mesh();
    auto corners = Corners(mesh);
    EXPECT_EQ(Distinct(corners, false, false), Rounded(c.xs));
    EXPECT_EQ(Distinct(corners, false, true), Rounded(c.ys));
    // The border's texels stay at the edges, whatever the rect's size.
    EXPECT_EQ(Distinct(corners, true, false), Rounded({0, 4 / 64.0f, 56 / 64.0f, 1}));
    // Listed from the bottom up: v is 1 at the lower edge, 2 texels less above the bottom border,
    // 6 / 32 below the top border and 0 at the upper edge.
    EXPECT_EQ(Distinct(corners, true, true), Rounded({1, 1 - 2 / 32.0f, 6 / 32.0f, 0}));
  }
}

TEST_F(ImageTest, SlicedCornerQuadsKeepTheBorderSize) {
  image_->SetSprite(MakeSprite({0, 0, 64, 32}, {4, 2, 8, 6}));
  image_->SetType(Image::Type::Sliced);
  UiMesh mesh = Mesh();
  EXPECT_EQ(Triangles(mesh).size(), 18u);  // nine quads
  // The quad at the upper-right corner: 8 wide, 6 high, the sprite's corner texels.
  int found = 0;
  const auto& b = mesh.Batches()[0];
  // Relies on a quad being four consecutive corners, the first at its lower left and the third
  // diagonally opposite. Another corner order would give negative or zero sizes here.
  for (size_t q = 0; q < b.corners.size(); q += 4) {
    Rect r{b.corners[q].position.x, b.corners[q].position.y,
           b.corners[q + 2].position.x - b.corners[q].position.x,
           b.corners[q + 2].position.y - b.corners[q].position.y};
    // Picks the quad by its upper-right point, (100, 50), so the order in which the nine quads are
    // emitted does not matter.
    if (std::abs(r.xMax() - 100) > kEps || std::abs(r.yMax() - 50) > kEps) continue;
    ++found;
    ExpectRectNear(r, {92, 44, 8, 6});
  }
  // Without this count the test would pass when no quad matched and the check in the loop never
  // ran.
  EXPECT_EQ(found, 1);
}

TEST_F(ImageTest, LinearFillsCutTheRectAndTheSpriteAlike) {
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    Rect drawn, uv;  // uv as the renderer takes it: v = 0 at the top
  };
  using M = Image::FillMethod;
  // Origin 0 is left or bottom, 1 is right or top. Vertical from the top at 0.3 keeps 30 of the
  // 100 units, y 20 to 50, and the top 0.3 of the texture. The sprite is cut, not squeezed into
  // the smaller rect.
  const Case cases[] = {
      {M::Horizontal, 0, 0.25f, {-100, -50, 50, 100}, {0, 0, 0.25f, 1}},
      {M::Horizontal, 1, 0.25f, {50, -50, 50, 100}, {0.75f, 0, 0.25f, 1}},
      {M::Horizontal, 0, 1, {-100, -50, 200, 100}, {0, 0, 1, 1}},
      {M::Vertical, 0, 0.5f, {-100, -50, 200, 50}, {0, 0.5f, 1, 0.5f}},
      {M::Vertical, 1, 0.3f, {-100, 20, 200, 30}, {0, 0, 1, 0.3f}},
  };
  image_->SetSprite(MakeSprite({0, 0, 64, 32}));
  image_->SetType(Image::Type::Filled);
  for (const Case& c : cases) {
    image_->SetFillMethod(c.method);
    image_->SetFillOrigin(c.origin);
    image_->SetFillAmount(c.amount);
    UiMesh mesh = Mesh();
    ExpectRectNear(Bounds(mesh), c.drawn);
    ExpectRectNear(Bounds(mesh, true), c.uv);
  }
  // Zero must give an empty mesh, not a quad without area.
  image_->SetFillAmount(0);
  EXPECT_TRUE(Mesh().Empty());
}

// Radial fills: a point is covered exactly when its angle from the origin,
// turning the fill's way, is within the amount's share of a turn (angles
// taken as if the rect were square), so at each eighth the area is the
// amount's share of the rect; the triangles are wound like quads.
TEST_F(ImageTest, RadialFillIsAPieFromTheOriginTurningTheWayAsked) {
  // No sprite is set, so this also covers filling a plain-coloured image.
  image_->SetType(Image::Type::Filled);
  image_->SetFillMethod(Image::FillMethod::Radial360);
  const double kTurn = 2 * std::numbers::pi;
  const float rectArea = 200 * 100;
  // Five amounts are whole eighths and get the area check as well; 0.01, 0.3 and 0.9 are judged by
  // sample points alone.
  const float amounts[] = {0.01f, 0.125f, 0.25f, 0.3f, 0.5f, 0.625f, 0.9f, 1};
  for (int origin = 0; origin < 4; ++origin)
    for (bool clockwise : {true, false})
      for (float amount : amounts) {
        SCOPED_TRACE(testing::Message() << "origin " << origin << (clockwise ? " cw " : " ccw ") << amount);
        image_->SetFillOrigin(origin);
        image_->SetFillClockwise(clockwise);
        image_->SetFillAmount(amount);
        auto triangles = Triangles(Mesh());
        float area = 0;
        for (const Triangle& t : triangles) {
          EXPECT_LE(t.SignedArea(), 0) << "wound unlike a quad";
          // Quads wind clockwise, which makes the signed area negative, so subtracting gives a
          // positive total. Overlapping triangles would show up as too much area.
          area -= t.SignedArea();
        }
        // In between eighths the share of area differs from the amount, because a square's edge is
        // not equally far from the centre in every direction. An amount of 0.01 is 3.6 degrees,
        // which covers about 0.8 percent of the square.
        if (float eighths = amount * 8; eighths == std::round(eighths)) {
          EXPECT_NEAR(area, amount * rectArea, 0.5f);
        }

        // Origins step by a quarter turn from the bottom: 0 is -90 degrees, 1 (right) is 0, 2
        // (top) is 90 and 3 (left) is 180.
        const double start = (origin - 1) * kTurn / 4;
        for (int i = 0; i < 20; ++i)
          for (int j = 0; j < 20; ++j) {
            // Cell centres run from -0.95 to 0.95 in steps of 0.1, so no sample falls on the
            // centre or on an axis.
            double sx = (i + 0.5) / 10 - 1, sy = (j + 0.5) / 10 - 1;  // in the square
            // The angle turned from the start, in the fill's direction. Two added turns keep the
            // value positive for fmod. From the bottom clockwise, a point at the left has 180 -
            // (-90) = 270 degrees, negated to -270, plus 720 is 450, which wraps to 90.
            double offset = std::fmod((clockwise ? -1 : 1) * (std::atan2(sy, sx) - start) + 2 * kTurn, kTurn);
            double sweep = amount * kTurn;
            // Skips samples within 0.05 radians of either edge of the pie, where float rounding
            // could decide the answer.
            if (std::abs(offset - sweep) < 0.05 || offset < 0.05 || offset > kTurn - 0.05) continue;
            Vector2 p{static_cast<float>(sx * 100), static_cast<float>(sy * 50)};
            bool covered = std::any_of(triangles.begin(), triangles.end(),
                                       [&](const Triangle& t) { return t.Contains(p); });
            // Compares both ways: a gap inside the pie fails, and so does paint outside it.
            EXPECT_EQ(covered, offset < sweep) << "at " << p.x << ", " << p.y;
          }
      }
}

TEST_F(ImageTest, RadialQuarterFillsTheQuadrantAfterItsOrigin) {
  struct Case {
    int origin;
    bool clockwise;
    Rect quadrant;
  };
  const Rect lowerLeft{-100, -50, 100, 50}, lowerRight{0, -50, 100, 50}, upperLeft{-100, 0, 100, 50},
      upperRight{0, 0, 100, 50};
  // Clockwise from the bottom goes towards the left, hence the lower-left quadrant for origin 0.
  const Case cases[] = {
      {0, true, lowerLeft},  {0, false, lowerRight}, {1, true, lowerRight}, {1, false, upperRight},
      {2, true, upperRight}, {2, false, upperLeft},  {3, true, upperLeft},  {3, false, lowerLeft},
  };
  // The fill method is left at its starting value, so this test depends on that value too.
  image_->SetType(Image::Type::Filled);
  image_->SetFillAmount(0.25f);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "origin " << c.origin << (c.clockwise ? " cw" : " ccw"));
    image_->SetFillOrigin(c.origin);
    image_->SetFillClockwise(c.clockwise);
    ExpectRectNear(Bounds(Mesh()), c.quadrant);
  }
}

TEST_F(ImageTest, FillAmountIsClampedAndZeroDrawsNothing) {
  image_->SetType(Image::Type::Filled);
  image_->SetFillAmount(1.5f);
  // The amount reads back already limited to 0..1, so callers never see the 1.5 they passed.
  EXPECT_EQ(image_->fillAmount(), 1);
  ExpectRectNear(Bounds(Mesh()), {-100, -50, 200, 100});
  image_->SetFillAmount(-0.5f);
  EXPECT_EQ(image_->fillAmount(), 0);
  EXPECT_TRUE(Mesh().Empty());
}

TEST_F(ImageTest, PreferredSizeIsTheNativeSize) {
  EXPECT_EQ(image_->PreferredSize(), (Vector2{0, 0}));
  image_->SetSprite(MakeSprite({0, 0, 40, 30}, {}, 200));
  // 40 x 30 pixels at 200 per unit are 20 x 15 units, both exact in a float, so plain equality is
  // enough.
  EXPECT_EQ(image_->PreferredSize(), (Vector2{20, 15}));
}

// Packs red into the lowest byte and alpha into the highest: Rgba(100, 100, 10) is 0xFF0A6464. The
// casts come before the shifts because 255 << 24 does not fit a signed int.
uint32_t Rgba(int r, int g, int b, int a = 255) {
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
         static_cast<uint32_t>(a) << 24;
}

// Allows a difference of 2 in each of the four channels, alpha included, to absorb rounding in
// blending. The bytes become int before subtracting, since an unsigned difference below zero would
// wrap.
bool Near(uint32_t got, uint32_t want) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 2)
      return false;
  return true;
}

// On real pixels: a textured quarter pie in a 200 x 200 frame, the image
// 100 x 100 in the middle, filled from the bottom clockwise.
TEST_F(ImageTest, RadialQuarterShowsOnScreenTintedByTheColour) {
  auto renderer = engine::SdlRenderer::Offscreen(200, 200);
  ASSERT_TRUE(renderer);
  // The engine gets a plain pointer while this test keeps ownership, so it must be detached again
  // before the renderer goes away at the end of the scope.
  engine_.SetRenderer(renderer.get());
  engine_.clearColor = {0, 0, 0, 1};
  auto texture = std::make_shared<Texture>(2, 2);
  // The four texels are alike, so the sampled colour does not depend on filtering or position.
  std::fill(texture->Pixels(), texture->Pixels() + 4, Rgba(200, 100, 40));
  image_->rectTransform()->SetSizeDelta({100, 100});
  image_->SetSprite(Sprite::Create(texture, {0, 0, 2, 2}));
  // The tint multiplies per channel: 200 x 0.5 = 100, 100 x 1 = 100 and 40 x 0.25 = 10, the colour
  // expected below.
  image_->SetColor({0.5f, 1, 0.25f, 1});
  image_->SetType(Image::Type::Filled);
  image_->SetFillAmount(0.25f);
  engine_.Frame();
  // From the top left: the image spans 50..150; the lower-left quarter is x < 100, y > 100.
  EXPECT_TRUE(Near(renderer->PixelAt(70, 130), Rgba(100, 100, 10))) << std::hex << renderer->PixelAt(70, 130);
  // Three points lie in the image's unfilled quarters; the fourth, at x = 30, is left of the
  // image.
  for (auto [x, y] : {std::pair{130, 130}, {70, 70}, {130, 70}, {30, 130}})
    EXPECT_TRUE(Near(renderer->PixelAt(x, y), Rgba(0, 0, 0))) << x << "," << y;
  engine_.SetRenderer(nullptr);
}

}  // namespace
