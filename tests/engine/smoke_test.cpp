/*
 * Runs a default engine for two frames and checks its count.
 */
#include <gtest/gtest.h>
#include "engine/engine.h"
TEST(Smoke, Runs) { engine::Engine e; e.RunFrames(2); EXPECT_EQ(e.TimeData().frameCount, 2); }
