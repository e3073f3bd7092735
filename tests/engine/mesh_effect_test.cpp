/*
 * Checks mesh effects at two depths. The first tests run an effect directly on a stream of
 * triangle corners and look at positions, colours and order; the drawing tests put a graphic and
 * its shadow on a canvas, run frames and read pixels back. Order in the stream matters in both:
 * corners that come earlier are drawn beneath later ones.
 */
#include "engine/ui/mesh_effect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/canvas.h"
#include "engine_fixture.h"

namespace {

using engine::Color;
using engine::UiMesh;

// One opaque quad of colour `c` over the rect.
class Quad : public engine::Graphic {
 public:
  void PopulateMesh(UiMesh& mesh) override { mesh.AddRect(rectTransform()->rect(), color()); }
};

// Exposes the stream step of an effect.
template <class E>
struct Probe : E {
  // The explicit `this->` is needed because the base is a template parameter, so a bare name would
  // not be looked up in it.
  void Apply(std::vector<UiMesh::Corner>& stream) { this->ModifyStream(stream); }
};

std::vector<UiMesh::Corner> QuadStream(Color c) {
  UiMesh mesh;
  mesh.AddRect({0, 0, 10, 10}, c);
  std::vector<UiMesh::Corner> stream;
  mesh.GetUIVertexStream(0, stream);
  return stream;
}

TEST(MeshEffectTest, TheStreamIsTheTrianglesAndGoesBackAsTriangles) {
  UiMesh mesh;
  mesh.AddRect({0, 0, 10, 10}, {1, 1, 1, 1});
  std::vector<UiMesh::Corner> stream;
  mesh.GetUIVertexStream(0, stream);
  // One rect is two triangles, so the two corners they share appear twice: 6 entries, not 4. Both
  // triangles start from the same corner, which is why entries 0 and 3 match. Going back, no
  // corners are merged, so the indices simply count from 0 to 5.
  ASSERT_EQ(stream.size(), 6u);
  EXPECT_EQ(stream[3].position, stream[0].position);
  mesh.AddUIVertexTriangleStream(0, stream);
  EXPECT_EQ(mesh.Batches()[0].corners.size(), 6u);
  EXPECT_EQ(mesh.Batches()[0].indices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(MeshEffectTest, AShadowCopiesEveryCornerOffsetAndTintedBeneathTheGraphic) {
  Probe<engine::Shadow> shadow;
  shadow.effectColor = {1, 0, 0, 1};
  shadow.effectDistance = {2, -3};
  const std::vector<UiMesh::Corner> original = QuadStream({0, 1, 0, 0.5f});
  std::vector<UiMesh::Corner> stream = original;
  shadow.Apply(stream);
  ASSERT_EQ(stream.size(), 12u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(stream[i].position.x, original[i].position.x + 2);
    EXPECT_EQ(stream[i].position.y, original[i].position.y - 3);
    // 0.5 alpha is 128 of 255 (127.5 to even), times 255 / 255.
    EXPECT_EQ(stream[i].color, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(stream[6 + i].position, original[i].position);
    EXPECT_EQ(stream[6 + i].color, original[i].color);
  }
  // With the graphic's alpha ignored, the shadow keeps the alpha of effectColor, 1, instead of
  // being halved by the quad's 0.5.
  shadow.useGraphicAlpha = false;
  stream = original;
  shadow.Apply(stream);
  EXPECT_EQ(stream[0].color.a, 1);
}

TEST(MeshEffectTest, AnOutlineDrawsFourShadowsThenTheGraphic) {
  Probe<engine::Outline> outline;
  outline.effectDistance = {1, 2};
  const std::vector<UiMesh::Corner> original = QuadStream({1, 1, 1, 1});
  std::vector<UiMesh::Corner> stream = original;
  outline.Apply(stream);
  ASSERT_EQ(stream.size(), 30u);
  // The four sign combinations of the distance, then the untouched graphic last so that it lies on
  // top. Five copies of 6 corners make 30, and copy * 6 is the first corner of each.
  const engine::Vector2 offsets[] = {{1, 2}, {1, -2}, {-1, 2}, {-1, -2}, {0, 0}};
  for (size_t copy = 0; copy < 5; ++copy) {
    SCOPED_TRACE(copy);
    const auto& corner = stream[copy * 6];
    EXPECT_EQ(corner.position.x, original[0].position.x + offsets[copy].x);
    EXPECT_EQ(corner.position.y, original[0].position.y + offsets[copy].y);
  }
}

TEST(MeshEffectTest, EightBitChannelsAreClampedAndRoundedHalfToEven) {
  // The two halves tell the rounding apart: 127.5 goes up to 128 but 2.5 goes down to 2, where
  // rounding halves up would give 3. The values -1 and 2 lie outside the range and are clamped.
  const engine::Color32 c = engine::Color32::From({0.5f, -1, 2, 2.5f / 255});
  EXPECT_EQ(c.r, 128);  // 127.5
  EXPECT_EQ(c.g, 0);
  EXPECT_EQ(c.b, 255);
  EXPECT_EQ(c.a, 2);  // 2.5
}

class MeshEffectDrawTest : public EngineTest {
 protected:
  MeshEffectDrawTest() {
    engine_.SetRenderer(screen_.get());
    engine_.clearColor = {0, 0, 0, 1};
    auto* root = engine::GameObject::Create("CanvasRoot");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>();
    box_ = engine::GameObject::Create("box", root);
    engine::RectTransform* rt = box_->AddRectTransform();
    // With anchors and pivot at the lower left, the position is the box's own lower left corner:
    // it covers 100 to 200 both ways.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({100, 100});
    rt->SetSizeDelta({100, 100});
    box_->AddComponent<Quad>()->SetColor({1, 0, 0, 1});
  }
  // The engine holds a plain pointer to the renderer. This body runs before the members are
  // destroyed, so the engine lets go of the screen while it still exists.
  ~MeshEffectDrawTest() override { engine_.SetRenderer(nullptr); }

  // A pixel by its place from the lower left, as the canvas counts.
  uint32_t At(int x, int y) const { return screen_->PixelAt(x, 1280 - 1 - y); }

  std::unique_ptr<engine::SdlRenderer> screen_ = engine::SdlRenderer::Offscreen(720, 1280);
  engine::GameObject* box_ = nullptr;
};

TEST_F(MeshEffectDrawTest, AnActiveShadowIsDrawnBeneathAndADisabledOneNotAtAll) {
  auto* shadow = box_->AddComponent<engine::Shadow>();
  shadow->effectColor = {0, 0, 1, 1};
  // The shadow covers 120 to 220 across and 80 to 180 up. So (210, 90) lies in the shadow alone,
  // (190, 110) in both and (90, 210) in neither.
  shadow->effectDistance = {20, -20};
  engine_.Frame();
  // Channels from the low byte: red, green, blue, alpha.
  const uint32_t red = 0xFF0000FFu, blue = 0xFFFF0000u, black = 0xFF000000u;
  EXPECT_EQ(At(150, 150), red);
  EXPECT_EQ(At(210, 90), blue);
  EXPECT_EQ(At(90, 210), black);
  EXPECT_EQ(At(190, 110), red) << "the graphic covers its shadow";
  EXPECT_EQ(At(210, 150), blue);
  EXPECT_EQ(At(150, 90), blue);
  shadow->SetEnabled(false);
  engine_.Frame();
  EXPECT_EQ(At(210, 90), black);
  EXPECT_EQ(At(150, 150), red);
}

}  // namespace
