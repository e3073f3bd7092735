/*
 * Checks that MaterialCache hands back the same material on repeated Instance() calls, and that
 * dropping the instance leaves an empty slot for the next caller.
 */
#include "framework/material_cache.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(MaterialCacheTest, KeepsItsOneMaterialUntilTheProcessForgetsIt) {
  auto material = std::make_shared<engine::Material>();
  material->SetFloat("_hit", 0.5f);
  MaterialCache::Instance().material = material;
  EXPECT_EQ(MaterialCache::Instance().material, material);
  EXPECT_FLOAT_EQ(MaterialCache::Instance().material->GetFloat("_hit"), 0.5f);
  // An unset float reads as zero.
  EXPECT_FLOAT_EQ(MaterialCache::Instance().material->GetFloat("_never"), 0.0f);
  MaterialCache::SetInstance(nullptr);
  EXPECT_EQ(MaterialCache::Instance().material, nullptr);
}

}  // namespace
