#pragma once

#include "engine/component.h"
#include "engine/object.h"

// Clones the test button through the game's own loader settings when it
// starts, and drives the resource framework's frame passes.
class Launch_Test : public engine::Component {
 public:
  // The last one created; null once it is gone.
  static Launch_Test* GetInstance() { return instance_.Get(); }

  void Awake() override { instance_ = this; }
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  static inline engine::Weak<Launch_Test> instance_;
};
