#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Texture;

// Triangles of one interface element, in the element's own space (the
// space of its rect). One batch per texture.
class UiMesh {
 public:
  struct Corner {
    Vector2 position;
    Color color;
    Vector2 uv;
  };
  struct Batch {
    const Texture* texture = nullptr;  // null: plain colour
    std::vector<Corner> corners;
    std::vector<int> indices;
  };

  void Clear() { batches_.clear(); }
  // Later shapes go into a batch of this texture.
  void UseTexture(const Texture* texture);
  void AddTriangle(const Corner& a, const Corner& b, const Corner& c);
  // Corners from lower left, counter-clockwise.
  void AddQuad(const Corner& ll, const Corner& ul, const Corner& ur, const Corner& lr);
  // An axis-aligned quad with one colour and a uv rectangle.
  void AddRect(const Rect& r, Color color, const Rect& uv = {0, 0, 1, 1});
  const std::vector<Batch>& Batches() const { return batches_; }
  bool Empty() const;

  // The vertex stream of one batch: its triangles as a list of three
  // corners each, appended to `stream`.
  void GetUIVertexStream(size_t batch, std::vector<Corner>& stream) const;
  // Replaces the batch's shapes by the triangles of a stream.
  void AddUIVertexTriangleStream(size_t batch, const std::vector<Corner>& stream);

 private:
  Batch& Current();
  std::vector<Batch> batches_;
};

// Base of everything drawn in an interface: a colour, whether it catches
// pointer rays, and the mesh it makes of its rect.
class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // A multiplier over the colour that widgets own (a button's state tint),
  // so the colour the game sets stays as it set it.
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // The object's rect; made on first use, so every graphic has one.
  RectTransform* rectTransform() const;
  // Fills `mesh` in the object's own space. Called for each frame drawn.
  virtual void PopulateMesh(UiMesh& mesh) = 0;
  // Whether a point in the object's own space catches the ray; the rect by
  // default.
  virtual bool HitTest(Vector2 local) const;

 private:
  Color color_{1, 1, 1, 1};
  Color tint_{1, 1, 1, 1};
  bool raycastTarget_ = true;
};

}  // namespace engine
