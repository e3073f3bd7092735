/*
 * Lays out an interface object from a plain rectangle and compares rectangles, so a test can state
 * its layouts as literal Rect values.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

// Places an interface object over `r`, in units from its parent's lower-left
// corner.
inline engine::RectTransform* PlaceRect(engine::GameObject* o, const engine::Rect& r) {
  engine::RectTransform* rt = o->AddRectTransform();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetAnchoredPosition({r.x, r.y});
  rt->SetSizeDelta({r.width, r.height});
  return rt;
}

inline void ExpectRectNear(const engine::Rect& got, const engine::Rect& want, float eps = 1e-3f) {
  // Separate checks make a failure name the field that differs; `eps` is an absolute tolerance.
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.width, want.width, eps);
  EXPECT_NEAR(got.height, want.height, eps);
}
