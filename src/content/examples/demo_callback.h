#pragma once

#include "content/examples/demo_platform.h"

// Shows callback loads: the interface root, then the test panel under its
// canvas, both over frames.
class Demo_Callback : public PlatformDemo {
 public:
  void Start() override;

 private:
  void Initialize();
};
