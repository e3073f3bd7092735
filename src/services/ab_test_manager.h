#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/mono_singleton.h"

struct LevelTestData {
  std::string name;
  int32_t weight = 0;  // percent
  int32_t groupIndex = 0;
};

// Puts the player once into level-test group A or B, half and half, and
// keeps the choice in the preferences.
class ABTestManager : public MonoSingleton<ABTestManager> {
 public:
  static constexpr const char* kGroupKey = "levelTestGroup";

  std::string levelTestGroup;
  std::vector<LevelTestData> levelTestDatas;

  void Start() override { InitLevelTest(); }
  void InitTest() { InitLevelTest(); }
  void InitLevelTest();
  void SetDbtTestGroup() {}
};
