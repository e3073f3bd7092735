#include "framework/outline_sub.h"

void OutlineSub::ModifyStream(std::vector<engine::UiMesh::Corner>& stream) {
  // Room for the full outline, so switching the kind never reallocates.
  stream.reserve(stream.size() * 5);
  ApplyShadow(stream, 0, stream.size(), effectDistance.x, effectDistance.y);
}
