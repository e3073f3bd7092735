/*
 * Rewrites a mesh batch by batch: each batch is read into a reused corner stream, changed by the
 * subclass and handed back to the mesh. Shadow recolours and shifts the corners in place and
 * appends the originals; Outline repeats that step on the newest copies.
 */
#include "engine/ui/mesh_effect.h"

namespace engine {

void BaseMeshEffect::ModifyMesh(UiMesh& mesh) {
  for (size_t batch = 0; batch < mesh.Batches().size(); ++batch) {
    stream_.clear();
    mesh.GetUIVertexStream(batch, stream_);
    ModifyStream(stream_);
    mesh.AddUIVertexTriangleStream(batch, stream_);
  }
}

void Shadow::ModifyStream(std::vector<UiMesh::Corner>& stream) {
  ApplyShadow(stream, 0, stream.size(), effectDistance.x, effectDistance.y);
}

void Shadow::ApplyShadow(std::vector<UiMesh::Corner>& stream, size_t start, size_t end, float x,
                         float y) const {
  stream.reserve(stream.size() + (end - start));
  const Color32 colour = Color32::From(effectColor);
  for (size_t i = start; i < end; ++i) {
    stream.push_back(stream[i]);
    UiMesh::Corner& shadow = stream[i];
    Color32 tinted = colour;
    // Integer scaling of two 0 to 255 alphas: 128 and 128 give 64.
    if (useGraphicAlpha) tinted.a = static_cast<uint8_t>(tinted.a * Color32::From(shadow.color).a / 255);
    shadow.position = {shadow.position.x + x, shadow.position.y + y};
    shadow.color = tinted.ToColor();
  }
}

void Outline::ModifyStream(std::vector<UiMesh::Corner>& stream) {
  stream.reserve(stream.size() * 5);
  const float x = effectDistance.x, y = effectDistance.y;
  size_t start = 0, end = stream.size();
  ApplyShadow(stream, start, end, x, y);
  // The originals just appended become the next range, so four passes turn n corners into 5n with
  // the untouched ones last.
  start = end, end = stream.size();
  ApplyShadow(stream, start, end, x, -y);
  start = end, end = stream.size();
  ApplyShadow(stream, start, end, -x, y);
  start = end, end = stream.size();
  ApplyShadow(stream, start, end, -x, -y);
}

}  // namespace engine
