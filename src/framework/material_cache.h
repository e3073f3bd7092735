#pragma once

#include <memory>

#include "engine/render/material.h"
#include "framework/singleton.h"

// Keeps one material for the panels to share for the process's life;
// nothing in the game reads it yet.
class MaterialCache : public Singleton<MaterialCache> {
 public:
  std::shared_ptr<engine::Material> material;
};
