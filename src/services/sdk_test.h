#pragma once

#include "engine/component.h"
#include "engine/delegate.h"

// A test button of debug builds: asks for a rewarded video and logs when the
// reward arrives.
class SdkTest : public engine::Component {
 public:
  void Start() override;
  void OnClick();

 private:
  void OnReward();
  // One action serves every click.
  engine::Delegate<> rewardAction_;
};
