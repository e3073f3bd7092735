/*
 * Collects an element's triangles into per-texture batches and gives graphics their rect and
 * default hit test. Shapes go into the last batch, so UseTexture comes before the shapes it
 * applies to. Indices count from the start of their own batch.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/game_object.h"

namespace engine {

UiMesh::Batch& UiMesh::Current() {
  // Shapes added before UseTexture land in a batch with a null texture.
  if (batches_.empty()) batches_.emplace_back();
  return batches_.back();
}

void UiMesh::UseTexture(const Texture* texture) {
  // Only the last batch is compared: textures A, B, A make three batches, which keeps the order
  // shapes were added in.
  if (!batches_.empty() && batches_.back().texture == texture) return;
  // A batch without corners is retargeted, so switching textures repeatedly leaves no empty
  // batches behind.
  if (!batches_.empty() && batches_.back().corners.empty()) {
    batches_.back().texture = texture;
    return;
  }
  batches_.push_back({texture, {}, {}});
}

void UiMesh::AddTriangle(const Corner& a, const Corner& b, const Corner& c) {
  Batch& batch = Current();
  int base = static_cast<int>(batch.corners.size());
  batch.corners.insert(batch.corners.end(), {a, b, c});
  batch.indices.insert(batch.indices.end(), {base, base + 1, base + 2});
}

void UiMesh::AddQuad(const Corner& ll, const Corner& ul, const Corner& ur, const Corner& lr) {
  Batch& batch = Current();
  int base = static_cast<int>(batch.corners.size());
  batch.corners.insert(batch.corners.end(), {ll, ul, ur, lr});
  // Two triangles share the ll-ur diagonal; a second quad starts at base 4 and adds 4, 5, 6, 4, 6,
  // 7.
  batch.indices.insert(batch.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiMesh::GetUIVertexStream(size_t batch, std::vector<Corner>& stream) const {
  const Batch& from = batches_.at(batch);
  stream.reserve(stream.size() + from.indices.size());
  // Shared corners are written out once per use, so a quad's 4 corners become 6 in the stream.
  for (const int index : from.indices) stream.push_back(from.corners[static_cast<size_t>(index)]);
}

void UiMesh::AddUIVertexTriangleStream(size_t batch, const std::vector<Corner>& stream) {
  Batch& to = batches_.at(batch);
  to.corners = stream;
  to.indices.resize(stream.size());
  // Stream corners are unshared, so indices simply count up; the batch keeps its texture.
  for (size_t i = 0; i < stream.size(); ++i) to.indices[i] = static_cast<int>(i);
}

void UiMesh::AddRect(const Rect& r, Color color, const Rect& uv) {
  // uv has y up like the rect; textures are stored top row first.
  AddQuad({{r.x, r.y}, color, {uv.x, 1 - uv.y}}, {{r.x, r.yMax()}, color, {uv.x, 1 - uv.yMax()}},
          {{r.xMax(), r.yMax()}, color, {uv.xMax(), 1 - uv.yMax()}}, {{r.xMax(), r.y}, color, {uv.xMax(), 1 - uv.y}});
}

bool UiMesh::Empty() const {
  // True also when batches exist but hold no triangles, as after UseTexture alone.
  return std::all_of(batches_.begin(), batches_.end(), [](const Batch& b) { return b.indices.empty(); });
}

RectTransform* Graphic::rectTransform() const { return gameObject()->AddRectTransform(); }

bool Graphic::HitTest(Vector2 local) const { return rectTransform()->rect().Contains(local); }

}  // namespace engine
