#pragma once

#include <string>

#include "engine/component.h"
#include "engine/routine.h"

// Shows awaitable loads: at start a cube at once; Initialize, which nothing
// calls, awaits the interface root and the test panel.
class Demo_Await_Async : public engine::Component {
 public:
  std::string bundleRoot;
  std::string platform;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  engine::Routine Initialize();
};
