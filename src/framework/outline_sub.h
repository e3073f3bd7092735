#pragma once

#include <vector>

#include "engine/ui/mesh_effect.h"

// A one-sided outline: a single copy offset by the effect distance, where
// the full outline draws four. Enough for a drop edge under a label, at a
// fifth of the vertices.
class OutlineSub : public engine::Outline {
 protected:
  void ModifyStream(std::vector<engine::UiMesh::Corner>& stream) override;
};
