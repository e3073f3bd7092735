#pragma once

#include "framework/singleton.h"

// The way into the merge world's home screen, after the splash and on every
// return from the fight world.
class MainEntry : public Singleton<MainEntry> {
 public:
  // The merge world's music, then the home panel.
  void EnterMain();
};
