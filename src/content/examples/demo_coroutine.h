#pragma once

#include "content/examples/demo_platform.h"
#include "engine/routine.h"

// Shows routine loads: the routine waits on each resource until it is done.
class Demo_Coroutine : public PlatformDemo {
 public:
  void Start() override;

 private:
  engine::Routine Initialize();
};
