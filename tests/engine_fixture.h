#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

// A fresh engine on the virtual clock for each test, with the log kept off
// the console. `journal_` outlives the engine, so hooks that run while the
// engine tears down may still write to it.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { engine::Log::SetEchoToStderr(false); }
  ~EngineTest() override { engine::Log::SetEchoToStderr(true); }

  std::vector<std::string> journal_;
  engine::Engine engine_;
};
