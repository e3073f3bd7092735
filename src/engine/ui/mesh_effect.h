#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/graphic.h"

namespace engine {

// Changes the mesh of the graphic on its object each time it is built,
// while the effect is active and enabled.
class BaseMeshEffect : public Component {
 public:
  virtual void ModifyMesh(UiMesh& mesh);

 protected:
  // One batch's triangles as a stream of corners (three per triangle).
  virtual void ModifyStream(std::vector<UiMesh::Corner>& stream) = 0;

 private:
  std::vector<UiMesh::Corner> stream_;  // reused from build to build
};

// A copy of the graphic in the effect colour, offset by the distance and
// drawn beneath it.
class Shadow : public BaseMeshEffect {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
  // The outline's alpha is scaled by each corner's own.
  bool useGraphicAlpha = true;

 protected:
  void ModifyStream(std::vector<UiMesh::Corner>& stream) override;
  // Corners [start, end) move by (x, y) in the effect colour; unchanged
  // copies of them are appended, so they draw on top.
  void ApplyShadow(std::vector<UiMesh::Corner>& stream, size_t start, size_t end, float x, float y) const;
};

// Four shadows, one towards each diagonal: a full outline.
class Outline : public Shadow {
 protected:
  void ModifyStream(std::vector<UiMesh::Corner>& stream) override;
};

}  // namespace engine
