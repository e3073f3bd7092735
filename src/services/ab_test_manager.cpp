/*
 * Reads the saved level-test group and draws one by weight only when none is saved, so later runs
 * keep the first draw.
 */
#include "services/ab_test_manager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"

void ABTestManager::InitLevelTest() {
  levelTestDatas = {{"A", 50, 0}, {"B", 50, 1}};
  engine::Preferences& prefs = engine::Engine::Get().Prefs();
  levelTestGroup = prefs.GetString(kGroupKey, "");
  if (levelTestGroup.empty()) {
    int r = engine::Engine::Get().Rng().Range(0, 100);
    engine::Log::Info("【关卡测试】分组随机值:" + std::to_string(r));
    for (const LevelTestData& group : levelTestDatas) {
      // Each failed comparison takes that weight off r: 30 gives A at once, while 70 drops to 20
      // and gives B.
      if (r < group.weight) {
        levelTestGroup = group.name;
        prefs.SetString(kGroupKey, group.name);
        prefs.Save();
        engine::Log::Info("【关卡测试】分配测试分组：" + group.name);
        break;
      }
      r -= group.weight;
    }
  }
  engine::Log::Info("【关卡测试】当前测试分组：" + levelTestGroup);
}
